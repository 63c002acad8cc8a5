// What a service sends, drawn by the screens' parts as a hostile service
// would have it: a title carrying markup is drawn as the characters it is,
// with no request for the picture it names, and a poster or logo that is not
// a web address is never opened.

#include "ui/image_network_factory.h"

#include "support/fake_http_server.h"
#include "support/small_png.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "pelicore_qml_plugins.h"

namespace {

// Every item under `from` (controls' own parts too) of the given class.
void collect(QQuickItem *from, const char *className, QList<QQuickItem *> &out)
{
    // inherits() follows the whole chain of base classes, so a QML type built on Text or Image is
    // found too, although its own class name is a generated one.
    if (from->inherits(className))
        out.append(from);
    // Follows the visual children and not the QObject children: the delegates of a Repeater and
    // the content item of a control hang in the visual tree, whoever owns them.
    for (QQuickItem *child : from->childItems())
        collect(child, className, out);
}

// The parts that show a service's strings and pictures, each with the
// properties a service fills: TITLE and PICTURE stand for its title and its
// poster or logo address.
void partsTable()
{
    // The column names and types have to match the QFETCH lines of the test that uses the table.
    QTest::addColumn<QString>("part");
    QTest::addColumn<QVariantMap>("properties");
    // Placeholders, because the real values contain the address of a server that does not exist
    // until the test runs. show() swaps them in.
    const QString title = QStringLiteral("TITLE");
    const QString picture = QStringLiteral("PICTURE");
    QTest::newRow("poster tile") << QStringLiteral("Catalog/PosterTile.qml")
                                 << QVariantMap{{"index", 0}, {"title", title}, {"imageUrl", picture},
                                                {"badge", title}, {"favorite", false}, {"downloaded", false}, {"progress", 0.0}};
    QTest::newRow("logo tile") << QStringLiteral("Catalog/LogoTile.qml")
                               << QVariantMap{{"index", 0}, {"title", title}, {"imageUrl", picture}, {"badge", title}};
    // The same card twice, in its two modes. Both get a name and a logo address, so whichever the
    // card shows comes from the service.
    QTest::newRow("home rail logo") << QStringLiteral("Home/RailCard.qml")
                                    << QVariantMap{{"logoTile", true}, {"name", title}, {"logoUrl", picture}};
    QTest::newRow("home rail name") << QStringLiteral("Home/RailCard.qml")
                                    << QVariantMap{{"logoTile", false}, {"name", title}, {"logoUrl", picture}};
    QTest::newRow("continue watching") << QStringLiteral("Home/ContinueCard.qml")
                                       << QVariantMap{{"name", title}, {"note", title}, {"picture", picture}};
    QTest::newRow("saved download") << QStringLiteral("Downloads/DownloadCard.qml")
                                    << QVariantMap{{"index", 0}, {"title", title}, {"subtitle", title},
                                                   {"poster", picture}, {"detail", title}, {"saved", title}};
    // This part and the two after it are given no picture address; for them the check rests on the
    // text alone.
    QTest::newRow("channel name") << QStringLiteral("LiveTv/ChannelNameCard.qml")
                                  << QVariantMap{{"index", 0}, {"displayName", title}, {"number", 7},
                                                 {"favorite", true}};
    // "GUIDE" stands for a list model with one entry, which show() builds, since the title reaches
    // this part through a model role and not a property.
    QTest::newRow("guide entry") << QStringLiteral("LiveTv/EpgBlock.qml") << QVariantMap{{"model", "GUIDE"}};
    QTest::newRow("episode") << QStringLiteral("Series/EpisodeRow.qml")
                             << QVariantMap{{"index", 0}, {"numberLabel", title}, {"title", title},
                                            {"saved", false}, {"opening", false}, {"progress", 0.0}, {"watched", false}};
}

} // namespace

// Each test loads its QML into a fresh engine whose network access comes from ImageNetworkFactory,
// and puts it in a window that is really shown. The outcome is read from the finished items'
// properties and, where a server is running, from the number of requests it got.
class TestServiceText : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ImageNetworkFactory> images;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> object;
    std::unique_ptr<QStandardItemModel> guide;

    // Builds the part with the placeholders filled in and puts it in the window. `properties` is a
    // copy, so the caller's map keeps its placeholders. The item belongs to `object` and is valid
    // until the next show() or cleanup(). On failure the QML error is logged and nullptr returned,
    // which the callers check.
    QQuickItem *show(const QString &part, QVariantMap properties, const QString &title, const QString &picture)
    {
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            // The whole value must equal the placeholder; one inside a longer string would be left
            // as it is.
            if (it.value() == QStringLiteral("TITLE"))
                it.value() = title;
            else if (it.value() == QStringLiteral("PICTURE"))
                it.value() = picture;
        }
        if (properties.value(QStringLiteral("model")) == QStringLiteral("GUIDE")) {
            // One guide entry, as the guide's list model gives it.
            guide = std::make_unique<QStandardItemModel>();
            // QML finds a role by its name, so these names are what the part's delegate looks up;
            // the numbers only have to agree with the setData() calls below.
            guide->setItemRoleNames({{Qt::UserRole, "start"}, {Qt::UserRole + 1, "title"}, {Qt::UserRole + 2, "onAir"}});
            auto *entry = new QStandardItem;
            entry->setData(QStringLiteral("20:00"), Qt::UserRole);
            entry->setData(title, Qt::UserRole + 1);
            entry->setData(true, Qt::UserRole + 2);
            guide->appendRow(entry);
            properties[QStringLiteral("model")] = QVariant::fromValue(static_cast<QObject *>(guide.get()));
        }
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Pelicore/Screens/") + part));
        // A qrc address is loaded at once, so there is no loading state to wait for. A part that
        // is missing or does not compile ends up here.
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // The values are set before the component is completed, so required properties are met and
        // the part is not seen half filled.
        object.reset(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // Sets the visual parent only, which brings the part into the window's scene; ownership
        // stays with `object`.
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(300, 200));
        return item;
    }

    // The natural width of `text` drawn as plain characters in `like`'s font.
    qreal plainWidth(QQuickItem *like, const QString &text)
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl());
        // The font is taken from the text under test, so that family, size and weight agree and
        // tags read as markup show up as a difference in width.
        std::unique_ptr<QObject> reference(component.createWithInitialProperties(
            {{"text", text}, {"font", like->property("font")}}));
        // -1 when the reference could not be made, which fails the callers' comparison for any
        // text wider than one pixel.
        return reference ? reference->property("implicitWidth").toReal() : -1;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        images = std::make_unique<ImageNetworkFactory>(dir->filePath(QStringLiteral("images")));
        engine = std::make_unique<QQmlEngine>();
        // Lets `import Pelicore.Ui` and the screens' own imports be found among the resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Has to be set before the engine loads anything over the network. The engine does not
        // take ownership, so `images` must outlive it.
        engine->setNetworkAccessManagerFactory(images.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        window->show();
        // Parts are added only once the window is on screen, so that they are laid out and drawn
        // as in use.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The order matters: the object reads the guide model and sits in the window, the engine
        // must outlive the objects it made, the factory must outlive the engine, and the directory
        // holds the factory's folder.
        object.reset();
        guide.reset();
        window.reset();
        engine.reset();
        images.reset();
        dir.reset();
    }

    // A title with tags is shown as the tags themselves: every text showing
    // it is as wide as its characters, and the picture its <img> names is
    // never asked for. The part's own picture loads (the page was drawn).
    void titleMarkupIsDrawnAsWritten_data() { partsTable(); }
    void titleMarkupIsDrawnAsWritten()
    {
        QFETCH(QString, part);
        QFETCH(QVariantMap, properties);
        FakeHttpServer server;
        // The probe would be answered with a real picture, so a request for it would succeed and
        // be counted like any other.
        server.route("/probe.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        server.route("/poster.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        // Read as markup this is an x, a y and a small picture; as written it is more than fifty
        // characters. The two widths are far more than the allowed two pixels apart.
        const QString title = QStringLiteral("<b>x</b><font color=\"red\">y</font><img src=\"%1\">")
                                  .arg(server.url(QStringLiteral("/probe.png")).toString());
        QQuickItem *item = show(part, properties, title, server.url(QStringLiteral("/poster.png")).toString());
        QVERIFY(item);
        QList<QQuickItem *> pictures;
        collect(item, "QQuickImage", pictures);
        for (QQuickItem *picture : std::as_const(pictures)) {
            // A hidden picture without a source stays at Image.Null and would never become ready,
            // so it is skipped. A visible one must load.
            if (picture->isVisible() || !picture->property("source").toUrl().isEmpty())
                QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
        }
        // A picture a styled text names is fetched as it is laid out; give a
        // fetch that was asked for the time to arrive.
        QTest::qWait(300);
        QCOMPARE(server.requestCount("/probe.png"), 0);
        QList<QQuickItem *> texts;
        collect(item, "QQuickText", texts);
        int showing = 0;
        for (QQuickItem *text : std::as_const(texts)) {
            // Passes over the part's other texts, which do not carry the title.
            if (!text->property("text").toString().contains(u"<img"))
                continue;
            ++showing;
            const QString shown = text->property("text").toString();
            // The implicit width is the natural width of the text, so the comparison holds even
            // where the part gives it less room.
            const qreal drawn = text->property("implicitWidth").toReal();
            const qreal plain = plainWidth(text, shown);
            // Two pixels leave room for rounding between the two layouts.
            QVERIFY2(qAbs(drawn - plain) <= 2.0, qPrintable(QStringLiteral("%1 drawn %2 wide, %3 as written")
                                                               .arg(shown).arg(drawn).arg(plain)));
        }
        // Without this, a part that does not show the title at all would pass with nothing
        // compared.
        QVERIFY(showing > 0);
    }

    // The project's menu entry and tooltip (the style's own read markup)
    // show a service's string as written, and fetch nothing it names.
    void controlsDrawTextAsWritten()
    {
        FakeHttpServer server;
        server.route("/probe.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        const QString title = QStringLiteral("<b>x</b><img src=\"%1\">")
                                  .arg(server.url(QStringLiteral("/probe.png")).toString());
        QQmlComponent component(engine.get());
        // The two aliases make the inner controls reachable from C++ through property(), which
        // cannot see QML ids.
        component.setData("import QtQuick\n"
                          "import Pelicore.Ui\n"
                          "Item {\n"
                          "    id: root\n"
                          "    width: 200; height: 40\n"
                          "    property string shown\n"
                          "    property alias entry: entry\n"
                          "    property alias tip: tip\n"
                          "    PlainMenuItem { id: entry; text: root.shown }\n"
                          "    PlainToolTip { id: tip; target: root; shown: true; text: root.shown }\n"
                          "}\n",
                          QUrl());
        object.reset(component.createWithInitialProperties({{"shown", title}}));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        // The tooltip needs a window to open in, and it gets one through its target, the root
        // item.
        item->setParentItem(window->contentItem());
        auto *entry = object->property("entry").value<QObject *>();
        auto *tips = object->property("tip").value<QObject *>();
        QVERIFY(entry && tips);
        // `object` may still be empty right after creation. It holds the popup itself, which has
        // the `visible` and `contentItem` read below.
        QTRY_VERIFY(tips->property("object").value<QObject *>());
        auto *tip = tips->property("object").value<QObject *>();
        QTRY_VERIFY(tip->property("visible").toBool());
        // Taken straight from the two controls: a popup is drawn in the window's overlay, so
        // collect() starting from `item` would not come across the tooltip's text.
        const QList<QQuickItem *> texts = {entry->property("contentItem").value<QQuickItem *>(),
                                           tip->property("contentItem").value<QQuickItem *>()};
        QTest::qWait(300);
        QCOMPARE(server.requestCount("/probe.png"), 0);
        for (QQuickItem *text : texts) {
            QVERIFY(text);
            // Together with the width below this rules out both ways of going wrong: a string
            // changed on its way to the text, and an unchanged string drawn as markup.
            QCOMPARE(text->property("text").toString(), title);
            QVERIFY(qAbs(text->property("implicitWidth").toReal() - plainWidth(text, title)) <= 2.0);
        }
    }

    // A tooltip that was shown and is gone again, hidden or with the item it
    // belongs to, leaves the keys alone: Escape still reaches the focused item.
    void tooltipGoneLeavesEscape_data()
    {
        // The name of the root property that the test sets to false. "tipShown" hides the tooltip
        // but leaves its item; "buttonThere" makes the Loader destroy the item together with its
        // tooltip.
        QTest::addColumn<QString>("gone");
        QTest::newRow("hidden") << QStringLiteral("tipShown");
        QTest::newRow("its item removed") << QStringLiteral("buttonThere");
    }
    void tooltipGoneLeavesEscape()
    {
        QFETCH(QString, gone);
        QQmlComponent component(engine.get());
        // `escapes` counts the calls of handleBack(), which shows where the key ended up. The
        // root's `tip` follows the Loader and becomes null once the button is unloaded.
        component.setData("import QtQuick\n"
                          "import Pelicore.Ui\n"
                          "Item {\n"
                          "    id: root\n"
                          "    width: 200; height: 40\n"
                          "    focus: true\n"
                          "    property bool tipShown: true\n"
                          "    property bool buttonThere: true\n"
                          "    property int escapes: 0\n"
                          "    property QtObject tip: button.item ? button.item.tip : null\n"
                          "    function handleBack(): bool { escapes++; return true }\n"
                          "    Loader {\n"
                          "        id: button\n"
                          "        active: root.buttonThere\n"
                          "        sourceComponent: Item {\n"
                          "            id: face\n"
                          "            width: 40; height: 40\n"
                          "            property alias tip: tip\n"
                          "            PlainToolTip { id: tip; target: face; shown: root.tipShown; delay: 400; text: \"Delete\" }\n"
                          "        }\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        object.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window->contentItem());
        // The root has the focus before the tooltip opens, so the check further down can tell
        // whether it has it again afterwards.
        item->forceActiveFocus();
        auto *tips = object->property("tip").value<QObject *>();
        QVERIFY(tips);
        QTRY_VERIFY(tips->property("object").value<QObject *>());
        // `opened` becomes true only when the popup is fully open, so a tooltip that was really
        // there is taken away. The wait also covers its delay of 400 ms.
        QTRY_VERIFY(tips->property("object").value<QObject *>()->property("opened").toBool());
        // `tips` must not be used from here on: in the second case it has been destroyed along
        // with the button.
        object->setProperty(gone.toLatin1(), false);
        // The key goes to whatever item holds the window's focus, so wait for the root to have it
        // before pressing Escape.
        QTRY_VERIFY(window->activeFocusItem() == item);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QCOMPARE(object->property("escapes").toInt(), 1);
    }

    // A picture address that is not a web address never reaches the
    // picture: nothing is opened, the part shows its empty look.
    void pictureOffTheWebIsNeverOpened_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("address");
        // Only parts that take a picture address. Their titles are fixed here, so the test passes
        // show() an empty title.
        const QList<std::pair<const char *, QVariantMap>> parts = {
            {"poster tile", {{"index", 0}, {"title", "Film"}, {"imageUrl", "PICTURE"}, {"badge", ""},
                             {"favorite", false}, {"downloaded", false}, {"progress", 0.0}}},
            {"logo tile", {{"index", 0}, {"title", "News"}, {"imageUrl", "PICTURE"}, {"badge", ""}}},
            {"home rail logo", {{"logoTile", true}, {"name", "News"}, {"logoUrl", "PICTURE"}}},
            {"saved download", {{"index", 0}, {"title", "Film"}, {"subtitle", ""}, {"poster", "PICTURE"},
                                {"detail", ""}, {"saved", ""}}},
        };
        // The keys must match the names in `parts`; a name without an entry would give an empty
        // path, and show() would fail on it.
        const QHash<QString, QString> files = {{"poster tile", "Catalog/PosterTile.qml"},
                                               {"logo tile", "Catalog/LogoTile.qml"},
                                               {"home rail logo", "Home/RailCard.qml"},
                                               {"saved download", "Downloads/DownloadCard.qml"}};
        // LOCAL stands for a path that is not known yet, as this table is built before init()
        // makes the directory. The file forms lead to a picture that exists when the test runs,
        // and the data address carries one in itself, so being unreadable is not what keeps them
        // out.
        const QStringList addresses = {QStringLiteral("file://LOCAL"), QStringLiteral("FILE://LOCAL"),
                                       QStringLiteral("LOCAL"), QStringLiteral("qrc:/img/home-bg.jpg"),
                                       QStringLiteral("data:image/png;base64,")
                                           + QString::fromLatin1(smallPngBytes().toBase64())};
        for (const auto &[name, properties] : parts) {
            for (const QString &address : addresses)
                QTest::addRow("%s, %s", name, qPrintable(address.left(12)))
                    << files.value(QString::fromLatin1(name)) << properties << address;
        }
    }
    void pictureOffTheWebIsNeverOpened()
    {
        QFETCH(QString, part);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, address);
        const QString local = dir->filePath(QStringLiteral("poster.png"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(smallPngBytes());
        file.close();
        address.replace(QStringLiteral("LOCAL"), local);
        QQuickItem *item = show(part, properties, QString(), address);
        QVERIFY(item);
        QList<QQuickItem *> pictures;
        collect(item, "QQuickImage", pictures);
        // With no picture item in the part, the loop below would check nothing and still pass.
        QVERIFY(!pictures.isEmpty());
        for (QQuickItem *picture : std::as_const(pictures)) {
            QCOMPARE(picture->property("source").toUrl(), QUrl());
            // Null and not Error: a picture that had tried an address and failed would report
            // Error, so this shows that no attempt was made.
            QCOMPARE(picture->property("status").toInt(), 0 /* Image.Null */);
        }
    }
};

QTEST_MAIN(TestServiceText)
#include "test_service_text.moc"
