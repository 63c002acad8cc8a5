// Stalker portal session: box identity, portal address discovery, handshake,
// profile, account information and the one request path every call uses.
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_shared_wait.h"

#include <QCoreApplication>

#include "core/clock.h"
#include "core/release_on_worker.h"
#include "domain/coerce.h"
#include "net/json_decode.h"
#include "net/record_lists.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcStalker, "pelicore.stalker")

namespace {

const char kUserAgent[] = "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) "
                          "MAG200 stbapp ver: 4 rev: 2721 Mobile Safari/533.3";
const char kBoxVersion[] = "ImageDescription: 0.2.18-r23; ImageDate: Tue Jan 15 00:00:00 2019; "
                           "PORTAL version: 5.6.9; API Version: JS API version: 343; "
                           "STB API version: 146; Player Engine version: 0x58c";
const QStringList kScriptPaths = {
    QStringLiteral("/server/load.php"),
    QStringLiteral("/portal.php"),
    QStringLiteral("/stalker_portal/server/load.php"),
    QStringLiteral("/stalker_portal/portal.php"),
};
constexpr int kMaxProbeRequests = 6;
constexpr int kLoginAttempts = 3;
constexpr int kMaxRetries = 2;
// Never reserve more than this up front, whatever Content-Length claims.
constexpr qint64 kMaxReserve = 64 * 1024 * 1024;
constexpr qint64 kReadBuffer = 512 * 1024;

QString removeAll(QString text, const QStringList &patterns)
{
    for (const QString &p : patterns)
        text.remove(QRegularExpression(p));
    return text;
}

QString otherScheme(const QString &scheme)
{
    return scheme == QLatin1String("https") ? QStringLiteral("http") : QStringLiteral("https");
}

QString stripTrailingSlashes(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Result of awaiting one reply with a time-out of our own.
struct ReplyOutcome
{
    bool timedOut = false;
    bool cancelled = false;
    bool tooLarge = false;
    int status = 0; // 0: no HTTP answer
    QString errorText;
    QByteArray body;
    QByteArray location;
    QByteArray retryAfter;
};

} // namespace

StalkerApi::StalkerApi(std::shared_ptr<const StalkerProfile> profile, Timing timing)
    : m_profile(std::move(profile)), m_timing(timing), m_http(new QNetworkAccessManager)
{
    m_http->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

StalkerApi::~StalkerApi()
{
    dispose();
    // Replies were aborted above; their coroutines have resumed and seen the
    // client gone. Anything still parented to the manager goes with it.
    delete m_http;
}

void StalkerApi::dispose()
{
    if (m_lifetime.ended())
        return;
    m_lifetime.end();
    const auto replies = m_inFlight;
    m_inFlight.clear();
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
    // The cached lists and pages (up to hundreds of thousands of rows) are
    // freed off the interface thread; a closed client never reads them again.
    releaseOnWorker(std::exchange(m_channels, std::nullopt));
    releaseOnWorker(std::exchange(m_liveCategories, std::nullopt));
    releaseOnWorker(std::exchange(m_pages, {}));
    releaseOnWorker(std::exchange(m_seriesRows, {}));
    releaseOnWorker(std::exchange(m_movieRows, {}));
    releaseOnWorker(std::exchange(m_listFacts, {}));
    releaseOnWorker(std::exchange(m_guideAhead->byChannel, {}));
}

void StalkerApi::_checkAlive() const
{
    if (m_lifetime.ended())
        throw StalkerClosed();
}

// ---- identity ----

void StalkerApi::_ensureIdentity() const
{
    if (m_identity)
        return;
    Identity id;
    id.mac = m_profile->normalisedMac();
    const QByteArray macBytes = id.mac.toUtf8();
    if (!m_profile->serial.isEmpty()) {
        id.serial = m_profile->serial;
    } else {
        const QByteArray md5 = QCryptographicHash::hash(macBytes, QCryptographicHash::Md5).toHex();
        id.serial = QString::fromLatin1(md5.left(13)).toUpper();
    }
    id.deviceId = !m_profile->deviceId.isEmpty()
        ? m_profile->deviceId
        : QString::fromLatin1(QCryptographicHash::hash(macBytes, QCryptographicHash::Sha256).toHex()).toUpper();
    id.deviceId2 = !m_profile->deviceId2.isEmpty()
        ? m_profile->deviceId2
        : QString::fromLatin1(QCryptographicHash::hash(id.serial.toUtf8(), QCryptographicHash::Sha256).toHex()).toUpper();
    id.signature = m_profile->signature;
    m_identity = id;
}

QString StalkerApi::mac() const { _ensureIdentity(); return m_identity->mac; }
QString StalkerApi::serial() const { _ensureIdentity(); return m_identity->serial; }
QString StalkerApi::deviceId() const { _ensureIdentity(); return m_identity->deviceId; }
QString StalkerApi::deviceId2() const { _ensureIdentity(); return m_identity->deviceId2; }
QString StalkerApi::signature() const { _ensureIdentity(); return m_identity->signature; }

// ---- addresses ----

QString StalkerApi::typedBaseOf(const QString &portal)
{
    // A page name the user copied from the browser ("/c/index.html") goes first.
    return removeAll(portal.trimmed(), {QStringLiteral("^https?://"), QStringLiteral("/(index|main)\\.(html?|php)$"),
                                        QStringLiteral("/+$"), QStringLiteral("/c$"),
                                        QStringLiteral("/c/portal\\.php$"), QStringLiteral("/portal\\.php$"),
                                        QStringLiteral("/server/load\\.php$")});
}

QString StalkerApi::typedBase() const
{
    return typedBaseOf(m_profile->portal);
}

QStringList StalkerApi::endpointCandidates() const
{
    const QString base = m_resolvedBase.value_or(typedBase());
    const QString first = m_resolvedScheme.value_or(QStringLiteral("http"));
    QStringList out;
    for (const QString &scheme : {first, otherScheme(first)}) {
        for (const QString &path : kScriptPaths)
            out.append(scheme + QLatin1String("://") + base + path);
    }
    return out;
}

QString StalkerApi::referer() const
{
    return m_resolvedScheme.value_or(QStringLiteral("http")) + QLatin1String("://")
        + m_resolvedBase.value_or(typedBase()) + QLatin1String("/c/");
}

QString StalkerApi::portalOrigin() const
{
    QUrl url(m_endpoint.isEmpty()
                 ? QStringLiteral("http://") + m_resolvedBase.value_or(typedBase())
                 : m_endpoint);
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

QString StalkerApi::_cookie() const
{
    return QStringLiteral("mac=") + mac() + QStringLiteral("; stb_lang=en; timezone=Europe/London");
}

QList<std::pair<QByteArray, QByteArray>> StalkerApi::_portalHeaders() const
{
    QList<std::pair<QByteArray, QByteArray>> headers = {
        {"User-Agent", kUserAgent},
        {"Accept", "*/*"},
        {"X-User-Agent", "Model: MAG250; Link: WiFi"},
        {"Referer", referer().toUtf8()},
        {"Cookie", _cookie().toUtf8()},
    };
    if (m_token)
        headers.append({"Authorization", "Bearer " + m_token->toUtf8()});
    return headers;
}

QMap<QString, QString> StalkerApi::streamHeaders() const
{
    return {
        {QStringLiteral("User-Agent"), QString::fromLatin1(kUserAgent)},
        {QStringLiteral("Cookie"), _cookie()},
        {QStringLiteral("Referer"), referer()},
    };
}

// ---- one HTTP exchange ----

namespace {

// Sends one GET and waits for the whole answer. `headTimeout` limits only the
// wait for the response head (forwarding probes); `timeout` the whole answer.
QCoro::Task<ReplyOutcome> exchange(QNetworkAccessManager *http, QList<QPointer<QNetworkReply>> *inFlight,
                                   Lifetime::Guard alive, QNetworkRequest request,
                                   std::chrono::milliseconds timeout, bool headOnlyTimeout)
{
    ReplyOutcome out;
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply *reply = http->get(request);
    // Bounded buffering: the network thread waits for us instead of queueing
    // a whole big answer as one long burst of events on the UI thread.
    reply->setReadBufferSize(kReadBuffer);
    inFlight->append(reply);
    // Take the body as it arrives: one readAll of a 10 MB answer at the end
    // would hold the UI thread for tens of milliseconds.
    auto body = std::make_shared<QByteArray>();
    // An answer beyond the size any list can reach is dropped as it arrives,
    // before it can take all the memory.
    auto tooLarge = std::make_shared<bool>(false);
    const auto refuse = [reply, body, tooLarge]() {
        *tooLarge = true;
        *body = QByteArray();
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body, refuse]() {
        bool ok = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && length > recordlists::kMaxBodyBytes)
            refuse();
        else if (ok && length > 0)
            body->reserve(qsizetype(std::min<qint64>(length, kMaxReserve)));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge, refuse]() {
        if (*tooLarge) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        body->append(reply->readAll());
        if (body->size() > recordlists::kMaxBodyBytes)
            refuse();
    });
    auto timedOut = std::make_shared<bool>(false);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [reply, timedOut]() {
        *timedOut = true;
        reply->abort();
    });
    if (headOnlyTimeout)
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer, &QTimer::stop);
    timer.start(timeout);
    if (!reply->isFinished())
        co_await reply;
    timer.stop();
    if (!alive) {
        reply->deleteLater();
        throw StalkerClosed();
    }
    inFlight->removeAll(QPointer<QNetworkReply>(reply));
    out.timedOut = *timedOut;
    out.tooLarge = *tooLarge;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!out.timedOut && status.isValid())
        out.status = status.toInt();
    out.cancelled = reply->error() == QNetworkReply::OperationCanceledError && !out.timedOut;
    out.errorText = reply->errorString();
    if (reply->isOpen() && !*tooLarge)
        body->append(reply->readAll());
    out.body = std::move(*body);
    out.location = reply->rawHeader("Location");
    out.retryAfter = reply->rawHeader("Retry-After");
    reply->deleteLater();
    co_return out;
}

} // namespace

// ---- forwarding discovery ----

QCoro::Task<void> StalkerApi::_discoverForwarding()
{
    if (m_resolvedBase)
        co_return;
    const auto alive = m_lifetime.guard();
    const QString typed = typedBase();
    const QString probeScheme = m_profile->portal.trimmed().toLower().startsWith(QLatin1String("https://"))
        ? QStringLiteral("https") : QStringLiteral("http");
    const QString root = probeScheme + QLatin1String("://") + typed;
    for (const QString &probe : {root + QLatin1Char('/'), root + QLatin1String("/c/")}) {
        const QUrl probeUrl(probe);
        if (!probeUrl.isValid() || probeUrl.host().isEmpty())
            continue;
        QUrl current = probeUrl;
        QUrl landing;
        bool failed = false;
        for (int i = 0; i < kMaxProbeRequests; ++i) {
            QNetworkRequest request(current);
            request.setRawHeader("User-Agent", kUserAgent);
            request.setRawHeader("Accept", "*/*");
            const ReplyOutcome r = co_await exchange(m_http, &m_inFlight, alive, request, m_timing.probeTimeout, true);
            if (r.timedOut || r.status == 0) {
                failed = true;
                break;
            }
            const QByteArray location = r.location.trimmed();
            if (r.status >= 300 && r.status <= 399 && !location.isEmpty()) {
                const QUrl next = current.resolved(QUrl::fromEncoded(location));
                if (!next.isValid() || next.host().isEmpty()
                    || (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))) {
                    failed = true;
                    break;
                }
                current = next;
                landing = current; // after six requests the last Location counts unrequested
                continue;
            }
            landing = current;
            break;
        }
        if (failed) {
            qCDebug(lcStalker) << "forwarding probe failed";
            continue;
        }
        const int defaultPort = landing.scheme() == QLatin1String("https") ? 443 : 80;
        const int probeDefault = probeUrl.scheme() == QLatin1String("https") ? 443 : 80;
        const bool elsewhere = landing.host().compare(probeUrl.host(), Qt::CaseInsensitive) != 0
            || landing.port(defaultPort) != probeUrl.port(probeDefault)
            || landing.scheme() != probeUrl.scheme()
            || stripTrailingSlashes(landing.path()) != stripTrailingSlashes(probeUrl.path());
        if (!elsewhere)
            continue;
        const QString scheme = landing.scheme() == QLatin1String("https") ? QStringLiteral("https") : QStringLiteral("http");
        QString base = landing.host().toLower();
        if (landing.port() != -1 && landing.port() != defaultPort)
            base += QLatin1Char(':') + QString::number(landing.port());
        base += removeAll(landing.path(), {QStringLiteral("/+$"), QStringLiteral("/(index\\.html|portal\\.php)$"),
                                           QStringLiteral("/c$"), QStringLiteral("/+$")});
        if (!base.isEmpty() && base != typed) {
            m_resolvedBase = base;
            m_resolvedScheme = scheme;
            co_return;
        }
    }
}

// ---- request path ----

QByteArray stalker::formEncode(const StalkerApi::Params &params)
{
    QByteArray out;
    for (const auto &[name, value] : params) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name).replace("%20", "+");
        out += '=';
        out += QUrl::toPercentEncoding(value).replace("%20", "+");
    }
    return out;
}

QCoro::Task<QJsonValue> StalkerApi::_get(Params params)
{
    _checkAlive();
    if (m_endpoint.isEmpty())
        throw StalkerException(QCoreApplication::translate("Service", "Portal not initialised."));
    const auto alive = m_lifetime.guard();
    const quint64 session = m_session;
    bool renew = false;
    try {
        co_return co_await _rawGet(m_endpoint, params);
    } catch (const StalkerException &e) {
        if (!e.reauth() || !m_connected || !alive)
            throw;
        renew = true;
    }
    if (renew)
        co_await _renewSession(session);
    if (!alive)
        throw StalkerClosed();
    // One retry with the new token; a second refusal is no longer about this call.
    try {
        co_return co_await _rawGet(m_endpoint, std::move(params));
    } catch (const StalkerException &e) {
        if (!e.reauth())
            throw;
    }
    throw StalkerException(signedOutText(), false, true);
}

QString StalkerApi::signedOutText()
{
    return QCoreApplication::translate("Service", "The portal signed this device out (another device may be using this MAC). "
                                                  "Try again in a moment, or stop the other device.");
}

QCoro::Task<void> StalkerApi::_renewSession(quint64 session)
{
    const auto alive = m_lifetime.guard();
    if (session != m_session)
        co_return; // renewed meanwhile by another call
    if (const std::shared_ptr<StalkerSharedWait> running = m_renewal) {
        if (!running->finished)
            co_await qCoro(running.get(), &StalkerSharedWait::done);
        if (!alive)
            throw StalkerClosed();
        if (running->failure)
            std::rethrow_exception(running->failure);
        co_return;
    }
    const auto renewal = std::make_shared<StalkerSharedWait>();
    m_renewal = renewal;
    std::exception_ptr failure;
    try {
        co_await _relogin();
    } catch (const StalkerException &e) {
        failure = std::make_exception_ptr(e.reauth() ? StalkerException(signedOutText(), false, true) : e);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) {
        renewal->finish(std::make_exception_ptr(StalkerClosed()));
        throw StalkerClosed();
    }
    m_renewal.reset();
    if (!failure)
        ++m_session;
    qCInfo(lcStalker) << "token renewed:" << !failure;
    renewal->finish(failure);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> StalkerApi::_relogin()
{
    const auto alive = m_lifetime.guard();
    // The endpoint that worked first; the whole candidate list only when it fails.
    const QString endpoint = m_endpoint;
    m_token.reset();
    QString token;
    try {
        const QJsonValue answer = co_await _rawGet(endpoint, stalker::query("type", "stb", "action", "handshake", "token", QString()),
                                                   false, m_timing.handshakeTimeout);
        if (answer.isObject())
            token = coerce::detail::_asString(answer.toObject().value(QLatin1String("token")));
    } catch (const StalkerClosed &) {
        throw;
    } catch (const StalkerException &) {
    }
    if (!alive)
        throw StalkerClosed();
    if (!token.isEmpty())
        m_token = token;
    else
        co_await _handshake();
    co_await _profile();
}

QCoro::Task<QByteArray> StalkerApi::_rawBody(QString url, Params params, bool retry, std::chrono::milliseconds timeout)
{
    _checkAlive();
    const auto alive = m_lifetime.guard();
    params.append({QStringLiteral("JsHttpRequest"), QStringLiteral("1-xml")});
    const QByteArray query = stalker::formEncode(params);
    const QUrl requestUrl = QUrl::fromEncoded(QUrl(url).toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?' + query);
    int retries = 0;
    for (;;) {
        QNetworkRequest request(requestUrl);
        for (const auto &[name, value] : _portalHeaders())
            request.setRawHeader(name, value);
        ReplyOutcome r = co_await exchange(m_http, &m_inFlight, alive, request, timeout, false);
        if (r.timedOut)
            throw StalkerUnreachable(QCoreApplication::translate("Service", "Portal did not respond. Check the URL."), true);
        if (r.tooLarge)
            throw StalkerException(QCoreApplication::translate("Service", "The portal's answer is too large to load."));
        if (r.cancelled)
            throw StalkerClosed();
        if (r.status == 0)
            throw StalkerUnreachable(QCoreApplication::translate("Service", "Network error: %1").arg(r.errorText), true);
        const int status = r.status;
        if ((status == 429 || status == 502 || status == 503) && retry && retries < kMaxRetries) {
            qint64 seconds = 0;
            if (coerce::parseInteger(QString::fromLatin1(r.retryAfter), &seconds))
                seconds = std::clamp<qint64>(seconds, 1, 6);
            else
                seconds = retries == 0 ? 2 : 4;
            ++retries;
            co_await Clock::current().sleep(std::chrono::seconds(seconds));
            if (!alive)
                throw StalkerClosed();
            continue;
        }
        if (status == 200) {
            QByteArray body = std::move(r.body).trimmed();
            if (body.isEmpty())
                throw StalkerException(QCoreApplication::translate("Service", "Empty response from portal."), true);
            // Case-insensitive search in place: a channel list can be tens of megabytes.
            if (QLatin1StringView(body.constData(), body.size()).contains(QLatin1StringView("authorization failed"), Qt::CaseInsensitive))
                throw StalkerException(QCoreApplication::translate("Service", "This MAC is not activated on the portal.\nAsk your provider to activate:  %1").arg(mac()),
                                       false, true);
            co_return body;
        }
        if (status == 401 || status == 403)
            throw StalkerHttpStatus(QCoreApplication::translate("Service", "Portal rejected this MAC (HTTP %1).").arg(status));
        if (status == 429)
            throw StalkerHttpStatus(QCoreApplication::translate("Service", "The portal is busy right now (too many requests). "
                                                  "Please wait a minute and press Connect again."), true);
        throw StalkerHttpStatus(QCoreApplication::translate("Service", "Portal returned HTTP %1.").arg(status), status >= 500);
    }
}

void StalkerApi::_throwNotJson(const QByteArray &body) const
{
    // White-space runs become one space; stop as soon as the text is too long
    // to quote, so a huge broken answer costs no more than its decoding.
    const QString raw = QString::fromUtf8(body);
    QString text;
    bool space = false;
    for (const QChar c : raw) {
        if (c.isSpace()) {
            space = !text.isEmpty();
            continue;
        }
        if (space)
            text += QLatin1Char(' ');
        space = false;
        text += c;
        if (text.size() > 120)
            break;
    }
    if (text.startsWith(QLatin1Char('<')) || text.size() > 120)
        throw StalkerException(QCoreApplication::translate("Service", "Unexpected response from portal."), true);
    throw StalkerException(QCoreApplication::translate("Service", "Portal answered: \"%1\"").arg(text), true);
}

QJsonValue StalkerApi::_unwrap(const QByteArray &, const QJsonValue &decoded) const
{
    if (decoded.isObject()) {
        const QJsonObject object = decoded.toObject();
        if (object.contains(QLatin1String("js")))
            return object.value(QLatin1String("js"));
    }
    return decoded;
}

QCoro::Task<QJsonValue> StalkerApi::_rawGet(QString url, Params params, bool retry,
                                            std::optional<std::chrono::milliseconds> timeout)
{
    const auto alive = m_lifetime.guard();
    const QByteArray body = co_await _rawBody(std::move(url), std::move(params), retry,
                                              timeout.value_or(m_timing.requestTimeout));
    QJsonValue decoded;
    bool notJson = false;
    try {
        decoded = co_await decodeJsonOffUi(body);
    } catch (const JsonDecodeError &) {
        notJson = true;
    }
    if (!alive)
        throw StalkerClosed();
    if (notJson)
        _throwNotJson(body);
    co_return _unwrap(body, decoded);
}

// ---- handshake, profile, account ----

namespace {

// How much a failed handshake candidate tells the user: an answer that is not
// a portal's (a web page, text) most, an HTTP status next, no answer least.
int telling(const StalkerException &e)
{
    if (dynamic_cast<const StalkerUnreachable *>(&e))
        return 0;
    if (dynamic_cast<const StalkerHttpStatus *>(&e))
        return 1;
    return 2;
}

} // namespace

QCoro::Task<void> StalkerApi::_handshake()
{
    const auto alive = m_lifetime.guard();
    co_await _discoverForwarding();
    const qint64 deadline = Clock::current().monotonicMs() + m_timing.handshakeDeadline.count();
    // The scheme the user typed or was forwarded to; its failures are the ones
    // to tell (not the TLS error of an https guess at a plain http site).
    const QString preferredScheme = m_resolvedScheme.value_or(
        m_profile->portal.trimmed().toLower().startsWith(QLatin1String("https://")) ? QStringLiteral("https")
                                                                                   : QStringLiteral("http"));
    std::optional<StalkerException> best;
    int bestRank = -1;
    for (const QString &candidate : endpointCandidates()) {
        if (Clock::current().monotonicMs() > deadline)
            break;
        QJsonValue answer;
        try {
            answer = co_await _rawGet(candidate,
                                      stalker::query("type", "stb", "action", "handshake", "token", QString()),
                                      false, m_timing.handshakeTimeout);
        } catch (const StalkerException &e) {
            const int rank = telling(e) * 2 + (candidate.startsWith(preferredScheme + QLatin1String("://")) ? 1 : 0);
            if (rank > bestRank) {
                best = e;
                bestRank = rank;
            }
            continue;
        }
        if (!alive)
            throw StalkerClosed();
        if (!answer.isObject())
            continue;
        const QString token = coerce::detail::_asString(answer.toObject().value(QLatin1String("token")));
        if (!token.isEmpty()) {
            m_token = token;
            m_endpoint = candidate;
            co_return;
        }
    }
    if (best)
        throw *best;
    throw StalkerException(QCoreApplication::translate("Service", "Could not reach the portal. Check the URL format."));
}

// Parses the portal's expiry text: epoch seconds or an ISO date and time;
// else a count of days left ("07.01.2027 (198 days)": the date alone could
// be read day or month first).
std::optional<QDateTime> StalkerApi::parseExpiry(const QString &text)
{
    qint64 seconds = 0;
    if (coerce::parseInteger(text, &seconds)) {
        if (seconds > 1'000'000'000)
            return QDateTime::fromSecsSinceEpoch(coerce::clampedUnixSeconds(seconds)).toLocalTime();
        return std::nullopt;
    }
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (parsed.isValid())
        return parsed.toLocalTime();
    static const QRegularExpression daysLeft(QStringLiteral("\\b(\\d{1,5})\\s*days?\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch days = daysLeft.match(text);
    if (days.hasMatch())
        return Clock::current().now().addDays(days.captured(1).toLongLong()).toLocalTime();
    return std::nullopt;
}

QCoro::Task<void> StalkerApi::_profile()
{
    _checkAlive();
    if (m_endpoint.isEmpty())
        throw StalkerException(QCoreApplication::translate("Service", "Portal not initialised."));
    // Parameters in the order a MAG250 sends them. Not through _get: a refusal
    // here is the login's own, never one to renew the session for.
    const QJsonValue answer = co_await _rawGet(m_endpoint, stalker::query(
        "type", "stb", "action", "get_profile", "hd", "1", "ver", QString::fromLatin1(kBoxVersion),
        "num_banks", "2", "sn", serial(), "stb_type", "MAG250", "client_type", "STB", "image_version", "218",
        "video_out", "hdmi", "device_id", deviceId(), "device_id2", deviceId2(), "signature", signature(),
        "auth_second_step", "0", "hw_version", "1.7-BD-00", "not_valid_token", "0", "hd_max", "1"));
    if (answer.isNull() || answer.isUndefined() || (answer.isBool() && !answer.toBool()))
        throw StalkerException(QCoreApplication::translate("Service", "This MAC is not authorised on the portal."));
    if (answer.isObject()) {
        const QJsonObject object = answer.toObject();
        const auto present = [&object](const char *key) {
            const QJsonValue v = object.value(QLatin1String(key));
            return !v.isUndefined() && !v.isNull();
        };
        if (!present("id") && !present("name")) {
            QString text = coerce::detail::_asString(object.value(QLatin1String("msg"))).trimmed();
            if (text.isEmpty())
                text = coerce::detail::_asString(object.value(QLatin1String("block_msg"))).trimmed();
            if (text.isEmpty())
                throw StalkerException(QCoreApplication::translate("Service", "Portal did not accept this device."));
            static const QRegularExpression reauthText(QStringLiteral("authentication request|authorization failed"),
                                                       QRegularExpression::CaseInsensitiveOption);
            throw StalkerException(text, false, reauthText.match(text).hasMatch());
        }
        // Portals with billing keep the paid-up date in the profile.
        m_billingExpiry = parseExpiry(coerce::detail::_asString(object.value(QLatin1String("expire_billing_date"))).trimmed());
    }
}

QCoro::Task<std::optional<QDateTime>> StalkerApi::_accountExpiry()
{
    QJsonValue answer;
    try {
        answer = co_await _get(stalker::query("type", "account_info", "action", "get_main_info"));
    } catch (const StalkerClosed &) {
        throw;
    } catch (const std::exception &e) {
        qCDebug(lcStalker) << "account information unavailable:" << e.what();
        co_return std::nullopt;
    }
    if (!answer.isObject())
        co_return std::nullopt;
    const QJsonObject object = answer.toObject();
    for (const char *key : {"end_date", "phone"}) {
        const QString text = coerce::detail::_asString(object.value(QLatin1String(key))).trimmed();
        if (!text.isEmpty())
            co_return parseExpiry(text);
    }
    co_return std::nullopt;
}

QCoro::Task<AccountInfo> StalkerApi::login()
{
    // The MAC goes into the cookie and the identity of every request: a
    // mistyped one is told here rather than as the portal's refusal.
    static const QRegularExpression sixPairs(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$"));
    if (!sixPairs.match(mac()).hasMatch())
        throw StalkerException(QCoreApplication::translate("Service", "The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56."));
    const auto alive = m_lifetime.guard();
    std::optional<StalkerException> last;
    for (int attempt = 1; attempt <= kLoginAttempts; ++attempt) {
        if (attempt > 1) {
            m_token.reset();
            m_endpoint.clear();
            co_await Clock::current().sleep(std::chrono::milliseconds(1200));
            if (!alive)
                throw StalkerClosed();
        }
        try {
            co_await _handshake();
            co_await _profile();
            // The profile's billing date is exact; the account's text may only count days.
            std::optional<QDateTime> expiry = co_await _accountExpiry();
            if (m_billingExpiry)
                expiry = m_billingExpiry;
            co_await liveCategories();
            AccountInfo info;
            info.username = mac();
            info.status = QStringLiteral("Active");
            info.isTrial = false;
            info.activeConnections = 0;
            info.maxConnections = 1;
            info.expiresAt = expiry;
            info.outputFormats = {QStringLiteral("ts"), QStringLiteral("m3u8")};
            m_connected = true;
            co_return info;
        } catch (const StalkerException &e) {
            if (!e.reauth())
                throw;
            last = e;
            qCInfo(lcStalker) << "portal asked for a new authorisation, attempt" << attempt;
        }
    }
    throw *last;
}
