/*
 * Answers text commands about a live Qt Quick window over a local socket, one JSON object per
 * line. startFromEnvironment() builds the probe and listen() checks the socket's folder before
 * opening it; from then on serve() hands each complete line to answer() and writes back what it
 * returns. answer() keeps nothing between commands: it walks the item tree afresh each time, so a
 * reply describes the window at that moment. The helpers above it find objects by name, read
 * properties and turn values into JSON. Failures travel as an "error" member and do not close the
 * connection.
 */
#include "shell/test_probe.h"

#include "ui/back_chain.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Objects without an accessibility interface give an empty name, not an error, so callers can put
// the result straight into a reply.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// Whether the object is shown: an item that is visible, or a plain object
// (a controller) held by one.
bool shown(QObject *object)
{
    // Climbs the object parents to the nearest item, the object itself included, and lets that
    // item decide. isVisible() already counts hidden ancestors, so no further climb is needed.
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item->isVisible();
    }
    // No item on the whole chain: nothing can hide the object, so it counts as shown.
    return true;
}

// Walks items and their plain objects, newest child first, so that a screen
// opened over another is searched before the one it covers.
QObject *findShown(QQuickItem *root, const QString &name)
{
    // The first match that is not shown, returned only when no shown one exists. "get" can then
    // still read it and report visible as false.
    QObject *hidden = nullptr;
    // An object can be reached twice, as a visual child of one item and as an object child of
    // another. The set stops a second walk and any endless loop.
    QSet<QObject *> seen;
    std::function<QObject *(QObject *)> walk = [&](QObject *object) -> QObject * {
        if (!object || seen.contains(object))
            return nullptr;
        seen.insert(object);
        if (object->objectName() == name) {
            if (shown(object))
                return object;
            if (!hidden)
                hidden = object;
        }
        // Visual children go in before object children, both in reverse order. For children [A, B]
        // the walk enters B and everything below it before A.
        QObjectList next;
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            const QList<QQuickItem *> items = item->childItems();
            for (auto it = items.crbegin(); it != items.crend(); ++it)
                next.append(*it);
        }
        const QObjectList children = object->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            next.append(*it);
        // Depth first: the first shown match ends the search at every level, while a hidden match
        // only gets noted and the walk goes on below it.
        for (QObject *child : next) {
            if (QObject *found = walk(child))
                return found;
        }
        return nullptr;
    };
    QObject *found = walk(root);
    return found ? found : hidden;
}

// The item's address in hexadecimal. "focus" and "controls" both use it, so a caller can find the
// focused item in the list of controls. It identifies the item only while that item lives; a later
// one may get the same address.
QString itemId(const QQuickItem *item)
{
    return QString::number(quintptr(item), 16);
}

// Hidden by a clipping parent (a list's rows scrolled out of its view).
bool clippedAway(const QQuickItem *item, const QRectF &box)
{
    // Every clipping ancestor is tested, not just the nearest, because any of them can cut the
    // item off. Both rectangles are in scene coordinates. A view covering y 0 to 300 hides a row
    // at y 340, but a row from 290 to 330 still counts as reachable.
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip()) {
            const QRectF clip = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
            if (!clip.intersects(box))
                return true;
        }
    }
    return false;
}

// "Focusable_QMLTYPE_12" reads "Focusable".
QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    // Types declared in QML carry this marker and a number in their class name. A name without the
    // marker gives -1 and is returned whole.
    const int cut = name.indexOf(QLatin1String("_QMLTYPE_"));
    return cut > 0 ? name.left(cut) : name;
}

// The order of the tests matters: objects, lists and enumerations are picked out before the
// general conversion. An object becomes its objectName; a null object pointer fails the first test
// and falls through.
QJsonValue toJson(const QVariant &value)
{
    if (auto *object = value.value<QObject *>())
        return object->objectName();
    // Strings and byte arrays are kept out of the list branch and go to the general conversion
    // below.
    if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString
        && value.typeId() != QMetaType::QByteArray)
        return QJsonValue::fromVariant(value);
    // An enumeration is sent as its key, which reads better in a test than a number; the number is
    // sent when no key is known.
    if (value.metaType().flags() & QMetaType::IsEnumeration) {
        const QString key = value.toString();
        return key.isEmpty() ? QJsonValue(value.toInt()) : QJsonValue(key);
    }
    if (value.typeId() == QMetaType::QUrl)
        return value.toUrl().toString();
    const QJsonValue json = QJsonValue::fromVariant(value);
    // A valid value with no JSON form is sent as its text, so that it does not look like a missing
    // one.
    if (json.isNull() && value.isValid())
        return value.toString();
    return json;
}

// Follows a dotted path of properties: "controller.items.count".
QVariant readPath(QObject *object, const QString &path, QString *error)
{
    QVariant value;
    for (const QString &step : path.split(u'.')) {
        // Checked at the start of each step, so only a null in the middle is an error. For
        // "controller.items.count" with items null, the step "count" fails; for "controller.items"
        // the null itself is the result. A plain value in the middle, such as a number, ends here
        // too.
        if (!object) {
            *error = QStringLiteral("null on the way to %1").arg(path);
            return {};
        }
        value = object->property(step.toUtf8().constData());
        if (!value.isValid()) {
            *error = QStringLiteral("no property %1").arg(step);
            return {};
        }
        // Null when the value is not an object, which matters only if another step follows.
        object = value.value<QObject *>();
    }
    return value;
}

// Compact JSON has no line breaks of its own, and those inside strings are escaped, so the newline
// added here marks the end of the answer.
QByteArray reply(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray failure(const QString &text)
{
    return reply({{QStringLiteral("error"), text}});
}

} // namespace

TestProbe *TestProbe::startFromEnvironment(QQuickWindow *window, QObject *parent)
{
    const QString path = qEnvironmentVariable("PELICORE_TEST_PROBE");
    if (path.isEmpty() || !window)
        return nullptr;
    auto *probe = new TestProbe(window, parent);
    if (!probe->listen(path)) {
        // The probe may already own a server by now; as its child, the server goes with it.
        delete probe;
        return nullptr;
    }
    return probe;
}

TestProbe::TestProbe(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
}

bool TestProbe::listen(const QString &path)
{
    // The socket's folder must be ours alone: whoever reaches the socket can
    // read the screen.
    const QFileInfo folder(QFileInfo(path).absolutePath());
#ifdef Q_OS_UNIX
    // Compared with the effective user, the one whose rights the process runs with.
    const bool mine = folder.ownerId() == uint(geteuid());
#else
    const bool mine = true;
#endif
    // Any single permission for group or others is enough to refuse: a folder with mode 0700
    // passes, one with 0750 does not. The folder must exist already; it is not created here.
    if (!folder.isDir() || !mine
        || (folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::WriteOther | QFile::ExeOther))) {
        qWarning("The test probe needs a folder only this user can open; %s is not.",
                 qPrintable(folder.absoluteFilePath()));
        return false;
    }
    m_server = new QLocalServer(this);
    // Must be set before listen(), which applies it when it creates the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("The test probe cannot listen on %s: %s", qPrintable(path), qPrintable(m_server->errorString()));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Takes all waiting connections, so none is left behind if several came in before this
        // ran.
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void TestProbe::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // One signal may bring several commands or only part of one. The loop answers each full line
    // in order; an unfinished line stays in the socket's buffer until its newline arrives.
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine())
            socket->write(answer(socket->readLine().trimmed()));
    });
}

QByteArray TestProbe::answer(const QByteArray &line) const
{
    // The pointer clears itself when the window is destroyed, and the socket may outlive the
    // window.
    if (!m_window)
        return failure(QStringLiteral("no window"));
    const QString text = QString::fromUtf8(line);
    const int space = text.indexOf(u' ');
    // Only the first space separates: "get list count" gives the command "get" and the rest "list
    // count". That is why a file name after "shot" may contain spaces.
    const QString command = space < 0 ? text : text.left(space);
    const QString rest = space < 0 ? QString() : text.mid(space + 1);

    if (command == QLatin1String("focus")) {
        QQuickItem *item = m_window->activeFocusItem();
        if (!item)
            return reply({{QStringLiteral("type"), QString()}, {QStringLiteral("windowActive"), m_window->isActive()}});
        // Ordered from the nearest ancestor outwards; ancestors without a name are left out.
        QJsonArray path;
        // Up the visual parents: a view's delegates have no object parent.
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->objectName().isEmpty())
                path.append(up->objectName());
        }
        return reply({{QStringLiteral("type"), typeName(item)},
                      {QStringLiteral("id"), itemId(item)},
                      {QStringLiteral("objectName"), item->objectName()},
                      {QStringLiteral("name"), accessibleName(item)},
                      {QStringLiteral("text"), item->property("text").toString()},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("windowActive"), m_window->isActive()}});
    }
    if (command == QLatin1String("get")) {
        const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
        // Exactly two words, so an object whose name contains a space cannot be asked for.
        if (parts.size() != 2)
            return failure(QStringLiteral("usage: get NAME PATH"));
        QObject *object = findShown(m_window->contentItem(), parts.at(0));
        // A missing object is an ordinary answer, found false, which lets a test ask again until a
        // screen appears. A wrong property path is an error.
        if (!object)
            return reply({{QStringLiteral("found"), false}});
        const bool visible = shown(object);
        QString error;
        const QVariant value = readPath(object, parts.at(1), &error);
        if (!error.isEmpty())
            return failure(error);
        return reply({{QStringLiteral("found"), true}, {QStringLiteral("visible"), visible},
                      {QStringLiteral("value"), toJson(value)}});
    }
    if (command == QLatin1String("top")) {
        // The root is the one item that knows the screen on show.
        QObject *root = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (root)
                return;
            // Recognised by its two properties, not by its type. Parents are tested before their
            // children, and the first match ends the walk.
            if (item->metaObject()->indexOfProperty("current") >= 0
                && item->metaObject()->indexOfProperty("screenName") >= 0) {
                root = item;
                return;
            }
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(m_window->contentItem());
        if (!root)
            return failure(QStringLiteral("no root"));
        auto *current = root->property("current").value<QObject *>();
        QJsonObject answer{{QStringLiteral("screen"), current ? current->objectName() : QString()},
                           {QStringLiteral("type"), current ? typeName(current) : QString()},
                           {QStringLiteral("base"), root->property("screenName").toString()}};
        if (current && !rest.isEmpty()) {
            QString error;
            // An unreadable path does not spoil the answer: the screen's name and type are still
            // sent, with the error beside them.
            answer.insert(QStringLiteral("value"), toJson(readPath(current, rest, &error)));
            if (!error.isEmpty())
                answer.insert(QStringLiteral("error"), error);
        }
        return reply(answer);
    }
    if (command == QLatin1String("controls")) {
        // What the keys can reach now: the open dialog or sheet on top
        // (BackChain), else the whole window; shown, enabled controls that
        // take the focus, at least partly inside the window.
        QQuickItem *layer = BackChain::instance().topItem();
        // The top of the back chain may belong to another window, in which case it says nothing
        // about this one.
        if (!layer || layer->window() != m_window) {
            // The screen on show: the root is the item that knows it.
            layer = nullptr;
            std::function<void(QQuickItem *)> findRoot = [&](QQuickItem *item) {
                if (layer)
                    return;
                if (item->metaObject()->indexOfProperty("current") >= 0
                    && item->metaObject()->indexOfProperty("screenName") >= 0) {
                    layer = item->property("current").value<QQuickItem *>();
                    return;
                }
                for (QQuickItem *child : item->childItems())
                    findRoot(child);
            };
            findRoot(m_window->contentItem());
            // Without a root, or with a root that shows no screen, the whole window is searched.
            if (!layer)
                layer = m_window->contentItem();
        }
        const QRectF window(0, 0, m_window->width(), m_window->height());
        QJsonArray list;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // Returning here skips the children as well: hidden, disabled or fully transparent
            // parents take everything below them out of reach.
            if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0.01)
                return;
            // The layer itself is only the container being searched, so it is not listed even if
            // it takes the focus.
            if (item->activeFocusOnTab() && item != layer) {
                const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                // Part of the control inside the window is enough. In a window 720 high, a button
                // from y 700 to 740 is listed with "whole" false; one starting at 730 is not
                // listed.
                if (box.intersects(window) && box.width() > 0 && box.height() > 0 && !clippedAway(item, box))
                    list.append(QJsonObject{{QStringLiteral("id"), itemId(item)},
                                            {QStringLiteral("type"), typeName(item)},
                                            {QStringLiteral("objectName"), item->objectName()},
                                            {QStringLiteral("name"), accessibleName(item)},
                                            {QStringLiteral("whole"), window.contains(box)}});
            }
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(layer);
        return reply({{QStringLiteral("controls"), list}});
    }
    if (command == QLatin1String("window")) {
        return reply({{QStringLiteral("id"), QString::number(m_window->winId())},
                      {QStringLiteral("active"), m_window->isActive()}});
    }
    if (command == QLatin1String("shot")) {
        if (rest.isEmpty())
            return failure(QStringLiteral("usage: shot FILE"));
        // Creates the missing folders first, since save() does not. A failed save is reported as
        // saved false.
        QDir().mkpath(QFileInfo(rest).absolutePath());
        const bool saved = m_window->grabWindow().save(rest);
        return reply({{QStringLiteral("saved"), saved}});
    }
    return failure(QStringLiteral("unknown command"));
}
