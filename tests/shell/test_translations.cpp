/*
 * Checks the translations from two sides. Some tests install them for a locale and compare the
 * texts that C++, a QML screen and the count function then give; others read the .ts files as XML
 * and check each entry. Installing changes the whole application, so cleanup() returns to English
 * after each test. A text has to be looked up, or its QML created, after the installation to
 * appear in the new language.
 */
#include "core/count_text.h"
#include "shell/translations.h"

#include "screens/settings/setting_row_list_model.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

// One entry of a .ts file. An ordinary text has its translation and no forms; a count's text has
// its forms, and the translation then holds them joined together.
struct Message
{
    QString context, source, translation;
    bool unfinished = false;
    QStringList forms; // a count's text: one per plural form
};

// Lists the entries in file order. A file that cannot be opened or parsed gives an empty list and
// no error, so callers check the size before they loop.
QList<Message> readTs(const QString &name)
{
    QFile file(QStringLiteral(PELICORE_SOURCE_DIR "/translations/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument doc;
    if (!doc.setContent(&file))
        return {};
    QList<Message> out;
    const QDomNodeList contexts = doc.elementsByTagName(QStringLiteral("context"));
    for (int i = 0; i < contexts.size(); ++i) {
        const QDomElement context = contexts.at(i).toElement();
        // From here on the name is the context's; the file name in the parameter of the same name
        // has already been used.
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("message"))) {
            const QDomElement t = m.firstChildElement(QStringLiteral("translation"));
            QStringList forms;
            // text() of the whole translation element would run the plural forms together into one
            // string, so each form is read on its own.
            for (QDomElement f = t.firstChildElement(QStringLiteral("numerusform")); !f.isNull();
                 f = f.nextSiblingElement(QStringLiteral("numerusform")))
                forms << f.text();
            out << Message{name, m.firstChildElement(QStringLiteral("source")).text(), t.text(),
                           t.attribute(QStringLiteral("type")) == QLatin1String("unfinished"), forms};
        }
    }
    return out;
}

// The placeholders in sorted order, with repeats kept. "%1 of %2" and "%2: %1" give the same list,
// so a translation may change the word order, while a dropped or doubled placeholder makes the
// lists differ.
QStringList placeholders(const QString &text)
{
    QStringList found;
    for (const auto &m : QRegularExpression(QStringLiteral("%(\\d|n)")).globalMatch(text))
        found << m.captured(0);
    found.sort();
    return found;
}

// An item of the visual tree by its object name (delegates are not QObject children).
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    // Lets a caller pass the result of a failed qobject_cast; the search then just finds nothing.
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

// The program's texts in the user's language.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this after each test function and each data row, so a row does not start in the
    // language of the one before.
    void cleanup() { installTranslations(qApp, QLocale(QLocale::English)); }

    // The language column is what installTranslations() returns: the code of the translation in
    // use, or an empty string when the English source texts stay. Austrian German falls back to
    // "de"; French has no translation and so stays English.
    void followsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("classicLayout");
        QTest::newRow("German") << "de_DE" << "de" << "Einstellungen" << "Klassisches Layout";
        QTest::newRow("Austrian German") << "de_AT" << "de" << "Einstellungen" << "Klassisches Layout";
        QTest::newRow("Russian") << "ru_RU" << "ru" << "Настройки" << "Классический вид";
        QTest::newRow("English") << "en_GB" << "" << "Settings" << "Classic layout";
        QTest::newRow("no translation: English") << "fr_FR" << "" << "Settings" << "Classic layout";
    }
    void followsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, settings);
        QFETCH(QString, classicLayout);
        QCOMPARE(installTranslations(qApp, QLocale(locale)), language);
        // A QML text (its file is its context) and a C++ one, as a screen shows them.
        QCOMPARE(QCoreApplication::translate("SettingsDialog", "Settings"), settings);
        SettingRowListModel rows;
        QStringList titles;
        // All titles are collected because the row's place in the list is not part of the test.
        // They also make up the failure message.
        for (int i = 0; i < rows.rowCount(); ++i)
            titles << rows.data(rows.index(i), SettingRowListModel::TitleRole).toString();
        QVERIFY2(titles.contains(classicLayout), qPrintable(titles.join(", ")));
    }

    // A screen's own QML, drawn in German: the home's top bar names its tabs in German.
    void aGermanRunShowsGermanTexts()
    {
        // Installed before the component is created: its texts are translated when their bindings
        // are first evaluated, and a later change would not redraw them by itself.
        QCOMPARE(installTranslations(qApp, QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Home/TopBar.qml")));
        std::unique_ptr<QObject> bar(component.create());
        QVERIFY2(bar, qPrintable(component.errorString()));
        QStringList labels;
        // The tabs are named navTab0 to navTab3, and the labels are compared as a list, so their
        // order counts too.
        for (int i = 0; i < 4; ++i) {
            QQuickItem *tab = findItem(qobject_cast<QQuickItem *>(bar.get()), QStringLiteral("navTab%1").arg(i));
            QVERIFY(tab);
            labels << tab->property("label").toString();
        }
        QCOMPARE(labels, (QStringList{"Start", "Live-TV", "Filme", "Serien"}));
    }

    void everyTextIsTranslatedWithItsArguments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("German") << "pelicore_de.ts";
        QTest::newRow("Russian") << "pelicore_ru.ts";
        QTest::newRow("pseudo") << "pelicore_pseudo.ts";
    }
    void everyTextIsTranslatedWithItsArguments()
    {
        QFETCH(QString, file);
        const QList<Message> messages = readTs(file);
        // An unreadable file gives an empty list, and the loop below would then pass without
        // checking a single text.
        QVERIFY(messages.size() > 100);
        for (const Message &m : messages) {
            const QString where = m.context + QStringLiteral(": ") + m.source;
            QVERIFY2(!m.unfinished && !m.translation.isEmpty(), qPrintable(where));
            // A count's text is checked form by form, another text as a single one. For "%n
            // episode(s)" each plural form must therefore contain its own %n.
            for (const QString &text : m.forms.isEmpty() ? QStringList{m.translation} : m.forms)
                QVERIFY2(!text.isEmpty() && placeholders(text) == placeholders(m.source), qPrintable(where));
        }
    }

    // A count in the plural form its language asks for; English without a translation file.
    void countsTakeTheirPluralForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("episodes");
        QTest::newRow("English one") << "en_US" << 1 << "1 episode";
        QTest::newRow("English many") << "en_US" << 3 << "3 episodes";
        QTest::newRow("English none") << "en_US" << 0 << "0 episodes";
        QTest::newRow("no translation") << "fr_FR" << 2 << "2 episodes";
        QTest::newRow("German one") << "de_DE" << 1 << "1 Folge";
        QTest::newRow("German many") << "de_DE" << 7 << "7 Folgen";
        // Russian has three forms, chosen by the last digits and not by size: 21 goes with 1, and
        // 3 takes the second form. 5 and 12 share the third, although 12 ends in 2.
        QTest::newRow("Russian 1") << "ru_RU" << 1 << "1 серия";
        QTest::newRow("Russian 3") << "ru_RU" << 3 << "3 серии";
        QTest::newRow("Russian 5") << "ru_RU" << 5 << "5 серий";
        QTest::newRow("Russian 21") << "ru_RU" << 21 << "21 серия";
        QTest::newRow("Russian 12") << "ru_RU" << 12 << "12 серий";
    }
    void countsTakeTheirPluralForm()
    {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QFETCH(QString, episodes);
        installTranslations(qApp, QLocale(locale));
        // The macro marks the source text for the translation tools and passes it on unchanged.
        // The last two arguments are the English forms, used when no translation is installed, so
        // 3 gives "3 episodes" and not "3 episode(s)".
        QCOMPARE(countText("SeriesDetailScreen", QT_TRANSLATE_N_NOOP("SeriesDetailScreen", "%n episode(s)"), count,
                           "%n episode", "%n episodes"),
                 episodes);
    }

    // The pseudo-translation stands for a longer language: 40 % longer.
    void pseudoTextsAreFortyPercentLonger()
    {
        const QList<Message> messages = readTs(QStringLiteral("pelicore_pseudo.ts"));
        // Guards the loop below, which would pass on an empty list.
        QVERIFY(!messages.isEmpty());
        for (const Message &m : messages)
            QVERIFY2(m.translation.size() >= m.source.size() * 1.4, qPrintable(m.source + " -> " + m.translation));
        // The third argument asks for the pseudo-translation, whatever the locale is.
        QCOMPARE(installTranslations(qApp, QLocale(), true), QStringLiteral("pseudo"));
        const QString text = QCoreApplication::translate("SettingsDialog", "Settings");
        // "Settings" has 8 characters, and 8 * 1.4 is 11.2, so the longer text needs at least 12.
        // The opening bracket shows that it came from the pseudo file.
        QVERIFY2(text.startsWith('[') && text.size() >= 12, qPrintable(text));
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
