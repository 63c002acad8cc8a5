/*
 * Runs a scripted portal on top of FakeHttpServer: every request reaches answer(), which looks up
 * calls to scriptPath by type and action in one table, and other paths by exact match in another.
 * Script calls are parsed and recorded before their handler is looked up, so callsTo() and count()
 * include calls that ended in a 404. The two forms of on(), script() and loadRecorded() all write
 * to the same handler table, where the latest registration for a type and action wins.
 */
#include "support/fake_portal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace {
// The joined form, such as "itv.get_genres", is also how recordings name their plain answers, so
// loadRecorded() can compare the two directly.
QString key(const QString &type, const QString &action)
{
    return type + QLatin1Char('.') + action;
}
} // namespace

QString PortalCall::param(const QString &name) const
{
    // The first of several equal names wins. A parameter sent empty and one not sent both give an
    // empty string; hasParam() tells them apart.
    for (const auto &[n, v] : params) {
        if (n == name)
            return v;
    }
    return QString();
}

bool PortalCall::hasParam(const QString &name) const
{
    for (const auto &p : params) {
        if (p.first == name)
            return true;
    }
    return false;
}

QStringList PortalCall::paramNames() const
{
    // Repeated names stay in the list, so a test can check duplicates as well as order.
    QStringList out;
    for (const auto &p : params)
        out.append(p.first);
    return out;
}

QByteArray PortalCall::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool PortalCall::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

FakePortal::FakePortal(QObject *parent)
    : QObject(parent)
{
    // The token is read when the handshake arrives, so a test may change it at any time and the
    // next handshake hands out the new one. The fixed answers below are built once, here.
    on(QStringLiteral("stb"), QStringLiteral("handshake"), [this](const PortalCall &) {
        return js(QJsonObject{{QStringLiteral("token"), token}});
    });
    on(QStringLiteral("stb"), QStringLiteral("get_profile"),
       js(QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("box")}}));
    on(QStringLiteral("account_info"), QStringLiteral("get_main_info"),
       js(QJsonObject{{QStringLiteral("phone"), QString()}}));
    on(QStringLiteral("itv"), QStringLiteral("get_genres"),
       js(QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("*")}, {QStringLiteral("title"), QStringLiteral("All")}},
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("title"), QStringLiteral("News")}}}));
    server.setHandler([this](const FakeRequest &request) { return answer(request); });
}

QString FakePortal::hostPort() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(server.port());
}

QString FakePortal::baseUrl() const
{
    return QStringLiteral("http://") + hostPort();
}

void FakePortal::on(const QString &type, const QString &action, Handler handler)
{
    // insert() replaces an existing entry, which is how a test overrides the login answers set in
    // the constructor.
    m_handlers.insert(key(type, action), std::move(handler));
}

void FakePortal::on(const QString &type, const QString &action, const FakeResponse &response)
{
    on(type, action, [response](const PortalCall &) { return response; });
}

void FakePortal::script(const QString &type, const QString &action, const QList<FakeResponse> &responses)
{
    // The position is shared through a pointer because the lambda's call operator is const and
    // copies of the handler must advance together.
    auto next = std::make_shared<qsizetype>(0);
    on(type, action, [responses, next](const PortalCall &) {
        // The list must not be empty, since the index would become -1. With two responses,
        // successive calls use indexes 0, 1, 1 and so on.
        const FakeResponse r = responses.at(std::min(*next, responses.size() - 1));
        ++*next;
        return r;
    });
}

void FakePortal::redirect(const QByteArray &path, const QByteArray &location, int status)
{
    // Path routes are consulted just for paths other than scriptPath, so an entry for the script
    // path itself has no effect.
    m_pathRoutes.insert(path, FakeResponse::redirect(location, status));
}

FakeResponse FakePortal::js(const QJsonValue &value)
{
    return FakeResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("js"), value}}).toJson(QJsonDocument::Compact));
}

QList<std::pair<QString, QString>> FakePortal::parseQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> out;
    // Splitting an empty query would yield one empty part, and so a pair with an empty name.
    if (rawQuery.isEmpty())
        return out;
    for (QByteArray part : rawQuery.split('&')) {
        // The plus signs are replaced before percent-decoding so that an encoded plus survives:
        // "a+b%2Bc" becomes "a b+c".
        part.replace('+', ' ');
        // Only the first '=' separates, so "cmd=a=b" gives the value "a=b"; a part without '='
        // becomes a name with an empty value.
        const qsizetype eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return out;
}

QList<PortalCall> FakePortal::callsTo(const QString &type, const QString &action) const
{
    QList<PortalCall> out;
    for (const PortalCall &c : calls) {
        if (c.type() == type && c.action() == action)
            out.append(c);
    }
    return out;
}

int FakePortal::count(const QString &type, const QString &action) const
{
    return int(callsTo(type, action).size());
}

FakeResponse FakePortal::answer(const FakeRequest &request)
{
    FakeResponse response;
    const QByteArray path = request.path();
    if (path != scriptPath) {
        auto it = m_pathRoutes.constFind(path);
        response = it != m_pathRoutes.constEnd() ? *it : FakeResponse::text("Not Found", 404);
    } else {
        PortalCall call;
        call.path = path;
        call.rawQuery = request.rawQuery();
        call.params = parseQuery(call.rawQuery);
        call.headers = request.headers;
        // Recording comes before the handler runs, so a handler that calls count() already sees
        // the current request included.
        calls.append(call);
        auto it = m_handlers.constFind(key(call.type(), call.action()));
        response = it != m_handlers.constEnd() ? (*it)(call) : FakeResponse::text("Not Found", 404);
    }
    // Zero means no delay was chosen, so latencyMs also applies to redirects and 404 answers, and
    // a response cannot opt out by setting 0.
    if (response.delayMs == 0)
        response.delayMs = latencyMs;
    return response;
}

bool FakePortal::loadRecorded(const QString &jsonlPath, QString *error)
{
    QFile file(jsonlPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The set covers this load alone, so the first recording of a call replaces a handler
    // registered earlier, including the constructor's.
    QSet<QString> recordedCalls;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // A line that is not a JSON object gives an empty entry, which ends up without a type and
        // is skipped below.
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        const QString request = entry.value(QLatin1String("request")).toString();
        // "GET /path?query"
        const QString target = request.section(QLatin1Char(' '), 1, 1);
        const QByteArray rawQuery = target.section(QLatin1Char('?'), 1).toUtf8();
        QString type, action;
        for (const auto &[n, v] : parseQuery(rawQuery)) {
            if (n == QLatin1String("type"))
                type = v;
            else if (n == QLatin1String("action"))
                action = v;
        }
        if (type.isEmpty())
            continue;
        // Each usable entry overwrites scriptPath, so after loading the portal answers at the path
        // of the last one.
        scriptPath = target.section(QLatin1Char('?'), 0, 0).toUtf8();
        const QString name = entry.value(QLatin1String("name")).toString();
        FakeResponse response = FakeResponse::text(entry.value(QLatin1String("body")).toString().toUtf8(),
                                                   entry.value(QLatin1String("http_status")).toInt(200),
                                                   entry.value(QLatin1String("content_type")).toString(QStringLiteral("text/html")).toUtf8());
        // The recording holds alternatives for some calls ("itv.create_link.ok",
        // "itv.get_genres.bad_token"): the plain name, else the first one
        // recorded, answers the call; recorded() gives any of them by name.
        m_recorded.insert(name, response);
        // If "itv.create_link.ok" comes before "itv.create_link", the first is installed and then
        // replaced by the plain name. In the opposite order the second is only stored, because its
        // key is already in the set.
        if (name == key(type, action) || !recordedCalls.contains(key(type, action))) {
            on(type, action, response);
            recordedCalls.insert(key(type, action));
        }
    }
    // A file that opened counts as loaded even when no line in it was usable.
    return true;
}

FakeResponse FakePortal::recorded(const QString &name) const
{
    return m_recorded.value(name, FakeResponse::text("Not Found", 404));
}
