/*
 * Plays streams and files through libmpv and reports what happens as Qt signals and state.
 * MpvPlayer owns the mpv handle, creates it at first need, and turns libmpv's events, drained on
 * its own thread, into signals. MpvEngine turns calls into properties and commands, and feeds the
 * player's signals into its state. An open passes beginOpen(), queueLoad() and flushPendingLoad()
 * before loadMedia() hands it to libmpv, and it can wait on the way for the library or for the
 * view. Settings made before the library has loaded are kept and applied in onLibraryLoaded().
 */
#include "player/mpv_engine.h"

#include <QCoreApplication>

#include "core/sound_output.h"

#include "player/mpv_library.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcMpv, "pelicore.mpv")

namespace {

// libmpv reads numbers with the C locale's decimal point.
void ensureNumericLocale()
{
    // The locale belongs to the whole process, so this also changes how other C code reads and
    // prints decimal numbers.
    std::setlocale(LC_NUMERIC, "C");
}

// Converts libmpv's seconds to milliseconds, rounded to the nearest: 12.3456 becomes 12346 ms.
std::chrono::milliseconds secondsToMs(double seconds)
{
    // NaN and infinity must be caught before llround(), whose result for them is unspecified.
    // Times slightly below 0 count as the start.
    if (!std::isfinite(seconds) || seconds < 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(qint64(std::llround(seconds * 1000.0)));
}

// A header line must stay one line: a CR or LF in a name or value would let a
// value add header lines of its own, so such a header is left out.
bool isSafeHeaderPart(const QString &text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

// The protocols libavformat may use for what a stream opens inside itself:
// the network ones behind http(s), rtsp, rtmp(s), rtp and udp, and crypto
// for encrypted HLS segments. Never file, pipe, fd, concat, subfile, data …
constexpr const char *kNetworkProtocols = "http,https,tls,tcp,udp,rtp,srtp,rtsp,rtmp,rtmps,rtmpt,rtmpts,rtmpe,"
                                          "rtmpte,ffrtmpcrypt,ffrtmphttp,httpproxy,crypto";

// Each id is handed to libmpv with its property in handle() and comes back as reply_userdata with
// every change. A new id therefore needs an observe call there and a case in drainEvents() or
// readInfo().
enum ObserveId : uint64_t {
    kPause = 1,
    kTimePos,
    kDuration,
    kPausedForCache,
    kWidth,
    kEofReached,
    kTrackList,
    kCacheState,
    // The information overlay's numbers.
    kHeight,
    kFps,
    kVideoCodec,
    kAudioCodec,
    kVideoBitrate,
    kAudioBitrate,
    kDropped,
    kDecoderDropped,
    kHwdec,
};

// Looks a key up in a node map and returns the first match, or null when the node is missing, is
// no map or lacks the key. The result points into the node and lives no longer than it does. As
// the node helpers below accept null, a lookup can be passed straight on to them.
const mpv_node *mapValue(const mpv_node *node, const char *key)
{
    if (!node || node->format != MPV_FORMAT_NODE_MAP || !node->u.list)
        return nullptr;
    for (int i = 0; i < node->u.list->num; ++i)
        if (node->u.list->keys[i] && qstrcmp(node->u.list->keys[i], key) == 0)
            return &node->u.list->values[i];
    return nullptr;
}

// Copies a string node; anything else gives an empty text. Line breaks are swapped one for one
// with spaces after the cut, so the length stays within kMaxTrackText.
QString nodeText(const mpv_node *node)
{
    if (!node || node->format != MPV_FORMAT_STRING || !node->u.string)
        return QString();
    // Service text: one line, and not longer than a label needs.
    QString text = QString::fromUtf8(node->u.string).left(kMaxTrackText);
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Reads whole and fractional numbers alike. The fallback also covers a missing key, so a caller
// can pass NaN or -1 to tell "not there" from a real 0.
double nodeNumber(const mpv_node *node, double fallback = 0)
{
    if (!node)
        return fallback;
    if (node->format == MPV_FORMAT_DOUBLE)
        return node->u.double_;
    if (node->format == MPV_FORMAT_INT64)
        return double(node->u.int64);
    return fallback;
}

// A missing or non-flag node counts as false.
bool nodeFlag(const mpv_node *node)
{
    return node && node->format == MPV_FORMAT_FLAG && node->u.flag;
}

} // namespace

// ---------------------------------------------------------------- MpvPlayer

MpvPlayer::MpvPlayer(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    // No mpv core is made here; handle() does that when something first needs one.
    MpvLibrary::preload();
}

// Picks the message by where the start failed: the library ended its loading without being usable,
// or it is there but handle() could not set up a player.
QString MpvPlayer::failure() const
{
    if (MpvLibrary::finished() && !MpvLibrary::available())
        return QCoreApplication::translate("Player", "Video cannot be played because the libmpv library could not be loaded.");
    return QCoreApplication::translate("Player", "Video cannot be played because the video player could not be started.");
}

MpvPlayer::~MpvPlayer()
{
    destroy();
}

// Returns the player's handle and builds it on the first call. A failure sets m_failed, so later
// calls return null at once instead of trying again; destroy() uses the same flag. Callers must
// expect null.
mpv_handle *MpvPlayer::handle()
{
    if (m_handle || m_failed)
        return m_handle;
    // Must come before mpv_create(), which returns null when LC_NUMERIC is not "C".
    ensureNumericLocale();
    mpv_handle *h = mpv_create();
    if (!h) {
        m_failed = true;
        qCWarning(lcMpv) << "libmpv could not be created";
        return nullptr;
    }
    // For options the player can do without: a libmpv build that does not know one only causes a
    // debug line. The ones it cannot do without are checked separately below.
    auto opt = [h](const char *name, const char *value) {
        if (mpv_set_option_string(h, name, value) < 0)
            qCDebug(lcMpv) << "option not accepted:" << name;
    };
    // These are set before mpv_initialize(), because libmpv reads some of them, such as config,
    // only while initialising.
    opt("config", "no");
    opt("terminal", "no");
    // Keeps the core running with no file loaded, so one handle serves one stream after another.
    opt("idle", "yes");
    opt("osc", "no");
    // Keys and the mouse stay with the application; libmpv binds nothing to them itself.
    opt("input-default-bindings", "no");
    opt("input-vo-keyboard", "no");
    opt("input-cursor", "no");
    opt("audio-display", "no");
    opt("vo", m_options.videoOutput.constData());
    if (!m_options.audioOutput.isEmpty())
        opt("ao", m_options.audioOutput.constData());
    else if (!soundOutputAvailable())
        opt("ao", "null"); // no audio system to try one after another

    // The look of the video surface: cheap scaling, subtitles in white on a
    // translucent black box, centred, with small side and bottom margins.
    opt("scale", "bilinear");
    opt("dscale", "bilinear");
    opt("cscale", "bilinear");
    opt("background", "#000000");
    opt("sub-color", "#FFFFFFFF");
    opt("sub-font-size", "32");
    opt("sub-bold", "no");
    // The alpha comes first in this colour: AA is 170 of 255, so the box is about two thirds
    // opaque.
    opt("sub-back-color", "#AA000000");
    opt("sub-border-size", "0");
    opt("sub-shadow-offset", "0");
    opt("sub-align-x", "center");
    opt("sub-margin-x", "16");
    opt("sub-margin-y", "24");

    // What a stream may make the player do beyond playing it. libmpv takes
    // loadfile as the user's own request, so these are not optional: a
    // player without them is not started. No scripts (no ytdl hook, which
    // runs a program for any address); entries of a playlist from the
    // network may not name local files or unsafe protocols; whatever a
    // stream opens inside itself uses network protocols only (the engine
    // adds its other demuxer options at the first open).
    const QByteArray nestedOnlyNetwork = "protocol_whitelist=[" + QByteArray(kNetworkProtocols) + "]";
    // The table holds bare pointers, so nestedOnlyNetwork has to live until the loop below is
    // done.
    const std::pair<const char *, const char *> required[] = {
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"load-unsafe-playlists", "no"},
        {"demuxer-lavf-o", nestedOnlyNetwork.constData()},
    };
    for (const auto &[name, value] : required) {
        if (mpv_set_option_string(h, name, value) < 0) {
            qCWarning(lcMpv) << "libmpv refused a required option:" << name;
            // m_handle is not set yet, so destroy() would not release this core; it has to be
            // given back here.
            mpv_destroy(h);
            m_failed = true;
            return nullptr;
        }
    }

    if (mpv_initialize(h) < 0) {
        qCWarning(lcMpv) << "libmpv could not be initialised";
        mpv_destroy(h);
        m_failed = true;
        return nullptr;
    }
    // libmpv sends a first change event for each observed property, so the starting values arrive
    // without being asked for. The event carries the format named here, or MPV_FORMAT_NONE while
    // the property has no value.
    mpv_observe_property(h, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(h, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(h, kWidth, "width", MPV_FORMAT_INT64);
    mpv_observe_property(h, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(h, kTrackList, "track-list", MPV_FORMAT_NODE);
    mpv_observe_property(h, kCacheState, "demuxer-cache-state", MPV_FORMAT_NODE);
    mpv_observe_property(h, kHeight, "height", MPV_FORMAT_INT64);
    mpv_observe_property(h, kFps, "container-fps", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kVideoCodec, "video-format", MPV_FORMAT_STRING);
    mpv_observe_property(h, kAudioCodec, "audio-codec-name", MPV_FORMAT_STRING);
    mpv_observe_property(h, kVideoBitrate, "video-bitrate", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kAudioBitrate, "audio-bitrate", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kDropped, "frame-drop-count", MPV_FORMAT_INT64);
    mpv_observe_property(h, kDecoderDropped, "decoder-frame-drop-count", MPV_FORMAT_INT64);
    mpv_observe_property(h, kHwdec, "hwdec-current", MPV_FORMAT_STRING);
    // Only a core that passed every step above gets into m_handle; drainEvents() reads nothing
    // while that is null.
    m_handle = h;
    mpv_set_wakeup_callback(h, &MpvPlayer::onWakeup, this);
    return m_handle;
}

// Runs on a libmpv thread: only queue the draining onto our thread.
void MpvPlayer::onWakeup(void *ctx)
{
    auto *self = static_cast<MpvPlayer *>(ctx);
    // Only the first wakeup of a burst queues a call: fifty wakeups before the next drain still
    // lead to one drainEvents().
    if (self->m_drainQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(self, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    // Cleared before the reading starts, so an event that arrives during the loop queues another
    // drain. Cleared afterwards, an event landing between the last read and the clearing could be
    // left waiting.
    m_drainQueued = false;
    // A slot connected to the signals below may delete this object or call destroy(). The loop
    // therefore tests the guard before it touches m_handle, which is a member and gone with the
    // object.
    const auto alive = m_lifetime.guard();
    // Bounded: a busy player cannot keep the UI thread here forever.
    for (int i = 0; i < 1000 && alive && m_handle; ++i) {
        // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty. The event
        // and its data stay valid only until the next mpv_wait_event() on this handle, so they are
        // used up within the same turn.
        mpv_event *event = mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            return;
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            // The end and picture flags belong to one file, so what the previous one left is wiped
            // before playing is worked out again.
            m_fileActive = true;
            m_eof = false;
            m_hadVideo = false;
            updatePlaying();
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            // Without a sound device libmpv plays the picture alone but still
            // ends the file with the audio output's error: that is a normal end.
            const bool silentEnd = end->reason == MPV_END_FILE_REASON_ERROR
                && end->error == MPV_ERROR_AO_INIT_FAILED && m_hadVideo;
            if (silentEnd)
                qCDebug(lcMpv) << "played without sound: no audio output";
            // Three outcomes: an error is reported, an ordinary end clears m_fileActive, and any
            // other reason does neither. A redirect is such a case: the file was a playlist and
            // its entries are played next, so playback is not over.
            if (end->reason == MPV_END_FILE_REASON_ERROR && !silentEnd) {
                // Playing and position keep their last values.
                emit errorReported(QString::fromUtf8(mpv_error_string(end->error)));
            } else if (silentEnd || end->reason == MPV_END_FILE_REASON_EOF || end->reason == MPV_END_FILE_REASON_STOP
                       || end->reason == MPV_END_FILE_REASON_QUIT) {
                m_fileActive = false;
                updatePlaying();
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *prop = static_cast<mpv_event_property *>(event->data);
            // False when the property has no value at present, as with the width while nothing is
            // open.
            const bool has = prop->format != MPV_FORMAT_NONE && prop->data;
            switch (event->reply_userdata) {
            case kPause:
                // libmpv stores a flag as an int, so it must be read as one and not as a bool.
                // Without a value the player counts as not paused.
                m_paused = has && *static_cast<int *>(prop->data);
                updatePlaying();
                break;
            case kEofReached:
                m_eof = has && *static_cast<int *>(prop->data);
                updatePlaying();
                break;
            case kTimePos:
                // Without a value nothing is sent, so listeners keep the last position instead of
                // jumping to 0.
                if (has)
                    emit positionChanged(secondsToMs(*static_cast<double *>(prop->data)));
                break;
            case kDuration:
                if (has)
                    emit durationChanged(secondsToMs(*static_cast<double *>(prop->data)));
                break;
            case kPausedForCache:
                // No value means no buffering, so a buffering sign cannot stay up after the file
                // is gone.
                emit bufferingChanged(has && *static_cast<int *>(prop->data));
                break;
            case kWidth:
                // A width above 0 shows that this file had a picture, which the end-of-file case
                // needs to recognise playing without sound.
                if (has && *static_cast<int64_t *>(prop->data) > 0)
                    m_hadVideo = true;
                emit videoWidthChanged(has ? *static_cast<int64_t *>(prop->data) : 0);
                readInfo(event->reply_userdata, prop);
                break;
            case kTrackList:
                // The format is checked before the cast. A null node still leads to a report, with
                // an empty list, so the old stream's tracks disappear.
                readTracks(has && prop->format == MPV_FORMAT_NODE ? static_cast<mpv_node *>(prop->data) : nullptr);
                break;
            case kCacheState:
                readCacheState(has && prop->format == MPV_FORMAT_NODE ? static_cast<mpv_node *>(prop->data) : nullptr);
                break;
            default:
                readInfo(event->reply_userdata, prop);
                break;
            }
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            return;
        default:
            break;
        }
    }
    // Reached with work left when the limit of 1000 events was used up. Queuing a new turn lets
    // the UI thread handle its own events in between: 2500 waiting events take three turns.
    if (alive && m_handle)
        onWakeup(this); // more may be waiting
}

// Builds the whole list anew from libmpv's array and reports it, even when empty; the receiver
// replaces its list and merges nothing.
void MpvPlayer::readTracks(const mpv_node *node)
{
    QList<MediaTrack> tracks;
    if (node && node->format == MPV_FORMAT_NODE_ARRAY && node->u.list) {
        // The limit counts accepted tracks, so entries skipped below do not use it up.
        for (int i = 0; i < node->u.list->num && tracks.size() < kMaxTracks; ++i) {
            const mpv_node *entry = &node->u.list->values[i];
            const QString type = nodeText(mapValue(entry, "type"));
            MediaTrack track;
            if (type == QLatin1String("audio"))
                track.kind = TrackKind::Audio;
            else if (type == QLatin1String("sub"))
                track.kind = TrackKind::Subtitle;
            else if (type == QLatin1String("video"))
                track.kind = TrackKind::Video;
            else
                continue;
            // A missing id becomes -1 and is dropped with 0 and other negatives. Listed ids are
            // thus above 0, which leaves 0 free to mean "no track" in selectTrack().
            track.id = int(nodeNumber(mapValue(entry, "id"), -1));
            if (track.id <= 0)
                continue;
            track.language = nodeText(mapValue(entry, "lang"));
            track.title = nodeText(mapValue(entry, "title"));
            track.codec = nodeText(mapValue(entry, "codec"));
            track.selected = nodeFlag(mapValue(entry, "selected"));
            track.isDefault = nodeFlag(mapValue(entry, "default"));
            tracks.append(track);
        }
    }
    emit tracksReported(tracks);
}

// Picks one cached span to show and takes the cache figures for the overlay. Without a map the
// range is reported as not valid, while the overlay's figures keep their last values.
void MpvPlayer::readCacheState(const mpv_node *node)
{
    BufferRange range;
    if (node && node->format == MPV_FORMAT_NODE_MAP) {
        range.forwardBytes = qint64(nodeNumber(mapValue(node, "fw-bytes")));
        range.totalBytes = qint64(nodeNumber(mapValue(node, "total-bytes")));
        const mpv_node *ranges = mapValue(node, "seekable-ranges");
        // A missing reading point becomes NaN. Every comparison with NaN is false, so no span
        // holds it and the first usable span is shown.
        const double reader = nodeNumber(mapValue(node, "reader-pts"), qQNaN());
        // The cached span that holds the reading point (after a seek there
        // may be several).
        if (ranges && ranges->format == MPV_FORMAT_NODE_ARRAY && ranges->u.list) {
            for (int i = 0; i < ranges->u.list->num; ++i) {
                const mpv_node *span = &ranges->u.list->values[i];
                const double start = nodeNumber(mapValue(span, "start"), qQNaN());
                const double end = nodeNumber(mapValue(span, "end"), qQNaN());
                // A stream may start a little before 0 (audio priming).
                if (!std::isfinite(start) || !std::isfinite(end) || end < start)
                    continue;
                // Half a second of slack keeps a reader at the very edge inside its span. With
                // spans 0 to 30 and 100 to 140 and the reader at 120, the first is taken for the
                // time being, then the second replaces it and ends the search. A reader at 30.4
                // still belongs to the first.
                const bool holdsReader = reader >= start - 0.5 && reader <= end + 0.5;
                if (holdsReader || !range.valid) {
                    range.start = start;
                    range.end = end;
                    range.valid = true;
                }
                if (holdsReader)
                    break;
            }
        }
        const double cached = nodeNumber(mapValue(node, "cache-duration"));
        m_info.cacheSeconds = std::isfinite(cached) && cached > 0 ? cached : 0;
        m_info.cacheBytes = range.forwardBytes;
        emit infoReported(m_info);
    }
    emit bufferReported(range);
}

// Updates one field of m_info and sends the whole structure, so listeners get a full set each
// time. A property without a value, or in another format, sets its field to 0 or empty.
void MpvPlayer::readInfo(uint64_t id, const mpv_event_property *prop)
{
    const bool has = prop->format != MPV_FORMAT_NONE && prop->data;
    const auto integer = [&] { return has && prop->format == MPV_FORMAT_INT64 ? *static_cast<int64_t *>(prop->data) : 0; };
    const auto number = [&] {
        // Zero, negative and non-finite values all become 0, the mark for "not known", before any
        // conversion to an integer.
        const double v = has && prop->format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(prop->data) : 0;
        return std::isfinite(v) && v > 0 ? v : 0.0;
    };
    const auto text = [&] {
        if (!has || prop->format != MPV_FORMAT_STRING)
            return QString();
        return QString::fromUtf8(*static_cast<char **>(prop->data)).left(kMaxTrackText);
    };
    switch (id) {
    // Limited to 65536 while still 64 bits wide, so the narrowing to int cannot overflow.
    case kWidth: m_info.width = int(std::clamp<int64_t>(integer(), 0, 1 << 16)); break;
    case kHeight: m_info.height = int(std::clamp<int64_t>(integer(), 0, 1 << 16)); break;
    case kFps: m_info.fps = number(); break;
    case kVideoCodec: m_info.videoCodec = text(); break;
    case kAudioCodec: m_info.audioCodec = text(); break;
    case kVideoBitrate: m_info.videoBitrate = qint64(number()); break;
    case kAudioBitrate: m_info.audioBitrate = qint64(number()); break;
    // The output and the decoder count their drops separately and report them in separate events.
    // Both last counts are kept so that either event can rebuild the sum: 3 and 2 give 5.
    case kDropped: m_dropped = integer(); m_info.droppedFrames = m_dropped + m_decoderDropped; break;
    case kDecoderDropped: m_decoderDropped = integer(); m_info.droppedFrames = m_dropped + m_decoderDropped; break;
    case kHwdec: m_info.hwdec = text(); break;
    // An id that is not an overlay number changes nothing and sends no signal.
    default: return;
    }
    emit infoReported(m_info);
}

// Playing is derived from three flags that change in separate events. The signal goes out only
// when the result changes: pausing a file that has already ended sends nothing.
void MpvPlayer::updatePlaying()
{
    const bool playing = m_fileActive && !m_paused && !m_eof;
    if (playing == m_playing)
        return;
    // Stored before the signal, so a slot that leads back here compares with the new value.
    m_playing = playing;
    emit playingChanged(playing);
}

// Like the other setters and command(), this goes through handle() and so creates the player if
// there is none yet. False means no player or a refused value.
bool MpvPlayer::setPropertyString(const char *name, const QByteArray &value)
{
    mpv_handle *h = handle();
    return h && mpv_set_property_string(h, name, value.constData()) >= 0;
}

bool MpvPlayer::setPropertyDouble(const char *name, double value)
{
    mpv_handle *h = handle();
    return h && mpv_set_property(h, name, MPV_FORMAT_DOUBLE, &value) >= 0;
}

bool MpvPlayer::setPropertyFlag(const char *name, bool value)
{
    mpv_handle *h = handle();
    int flag = value ? 1 : 0;
    return h && mpv_set_property(h, name, MPV_FORMAT_FLAG, &flag) >= 0;
}

// Sets a list property from separate strings, so commas inside a value need no quoting. An empty
// list is valid and clears the property, which loadMedia() relies on.
bool MpvPlayer::setPropertyStringList(const char *name, const QList<QByteArray> &values)
{
    mpv_handle *h = handle();
    if (!h)
        return false;
    std::vector<mpv_node> nodes(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        nodes[i].format = MPV_FORMAT_STRING;
        // The nodes borrow the bytes of values, which must stay alive until the call returns. The
        // cast is needed only because mpv_node declares its string as non-const.
        nodes[i].u.string = const_cast<char *>(values[i].constData());
    }
    mpv_node_list list{};
    list.num = int(nodes.size());
    list.values = nodes.data();
    mpv_node root{};
    root.format = MPV_FORMAT_NODE_ARRAY;
    root.u.list = &list;
    return mpv_set_property(h, name, MPV_FORMAT_NODE, &root) >= 0;
}

bool MpvPlayer::command(const QList<QByteArray> &args)
{
    mpv_handle *h = handle();
    if (!h)
        return false;
    // Arguments go in as separate strings, so spaces or quotes in an address or path are not
    // parsed. The array ends with a null pointer, which is how libmpv finds its end.
    std::vector<const char *> argv;
    argv.reserve(args.size() + 1);
    for (const QByteArray &arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    return mpv_command(h, argv.data()) >= 0;
}

std::optional<QByteArray> MpvPlayer::propertyString(const char *name)
{
    mpv_handle *h = handle();
    if (!h)
        return std::nullopt;
    // libmpv allocates this text and mpv_free() must release it, so it is copied first. Null means
    // the property has no value, which callers can tell from an empty text.
    char *value = mpv_get_property_string(h, name);
    if (!value)
        return std::nullopt;
    QByteArray result(value);
    mpv_free(value);
    return result;
}

// Lets go of the player for good; a second call finds no handle and returns.
void MpvPlayer::destroy()
{
    if (!m_handle)
        return;
    mpv_handle *h = m_handle;
    // Cleared first, so that from here on no other method reaches the handle being given up and a
    // drain still queued does nothing.
    m_handle = nullptr;
    m_failed = true; // never recreated
    // After this returns no wakeup runs any more.
    mpv_set_wakeup_callback(h, nullptr, nullptr);
    // mpv_destroy() alone need not end playback while another client keeps the core alive, so the
    // file is stopped explicitly first.
    const char *stopCmd[] = {"stop", nullptr};
    mpv_command(h, stopCmd);
    // A video item may still hold its own client of this player; the core then
    // lives until that one lets go.
    mpv_destroy(h);
}

// ---------------------------------------------------------------- MpvEngine

// Playlists that come through the stream proxy name every segment /p?u=…,
// without a media extension; libavformat would refuse them. The whitelist is
// in mpv's bracket quoting, as its value holds commas.
const QByteArray MpvEngine::kLavfOptions = "extension_picky=0,protocol_whitelist=[" + QByteArray(kNetworkProtocols) + "]";

MpvEngine::MpvEngine(QObject *parent)
    : MpvEngine(Options{}, parent)
{
}

MpvEngine::MpvEngine(const Options &options, QObject *parent)
    : VideoEngine(parent)
    , m_player(new MpvPlayer(options, this))
{
    if (!MpvLibrary::finished()) {
        m_waitingForLibrary = true;
        auto *watcher = new QFutureWatcher<bool>(this);
        // Connected before setFuture(), so the end of the loading cannot be missed. If it has
        // ended by then, the signal still comes through the event loop, after this constructor.
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            onLibraryLoaded();
        });
        watcher->setFuture(MpvLibrary::loaded());
    }
    // The connections are collected so that dispose() can cut them before the player goes. Each
    // slot passes only the field that changed.
    m_subscriptions << connect(m_player, &MpvPlayer::playingChanged, this,
                               [this](bool v) { updateState({.playing = v}); });
    m_subscriptions << connect(m_player, &MpvPlayer::positionChanged, this,
                               [this](std::chrono::milliseconds v) { updateState({.position = v}); });
    m_subscriptions << connect(m_player, &MpvPlayer::durationChanged, this,
                               [this](std::chrono::milliseconds v) { updateState({.duration = v}); });
    m_subscriptions << connect(m_player, &MpvPlayer::bufferingChanged, this,
                               [this](bool v) { updateState({.buffering = v}); });
    // This only switches hasVideo on. beginOpen() and stop() switch it off, so a width that is
    // briefly missing does not hide the picture.
    m_subscriptions << connect(m_player, &MpvPlayer::videoWidthChanged, this, [this](qint64 width) {
        if (width > 0)
            updateState({.hasVideo = true});
    });
    m_subscriptions << connect(m_player, &MpvPlayer::errorReported, this,
                               [this](const QString &error) { updateState({.error = error}); });
    m_subscriptions << connect(m_player, &MpvPlayer::tracksReported, this,
                               [this](const QList<MediaTrack> &tracks) { setTracks(tracks); });
    m_subscriptions << connect(m_player, &MpvPlayer::bufferReported, this,
                               [this](const BufferRange &buffer) { setBuffer(buffer); });
    m_subscriptions << connect(m_player, &MpvPlayer::infoReported, this,
                               [this](const StreamInfo &info) { setInfo(info); });
}

MpvEngine::~MpvEngine()
{
    if (!m_disposed)
        dispose();
}

// Null while the library is loading and after dispose(); playerReady tells when asking again is
// worthwhile. The call may create the player.
mpv_handle *MpvEngine::mpvHandle()
{
    return m_disposed || m_waitingForLibrary ? nullptr : m_player->handle();
}

void MpvEngine::onLibraryLoaded()
{
    if (m_disposed || !m_waitingForLibrary)
        return;
    // Cleared before the signal, so a slot of playerReady already gets a handle from mpvHandle().
    m_waitingForLibrary = false;
    // A slot may delete or dispose the engine; in either case nothing kept may be applied
    // afterwards.
    const auto alive = m_lifetime.guard();
    emit playerReady();
    if (!alive || m_disposed)
        return;
    // Picture, speed and volume come before the kept open, so the stream starts with them already
    // in place.
    if (m_fit || m_pictureMode)
        applyPicture();
    if (m_speed)
        setSpeed(*m_speed);
    if (m_volume)
        setVolume(*m_volume);
    // Taken out of its slot before opening. The open runs its full path again, now past the
    // waiting step in beginOpen(), and picks up a start position still held in m_nextStart.
    if (auto kept = std::exchange(m_openAfterLoad, std::nullopt)) {
        if (kept->localFile)
            openFile(kept->address);
        else
            openAddress(kept->address, kept->headers);
    }
}

bool MpvEngine::writeOption(const char *name, const QByteArray &value)
{
    return m_player->setPropertyString(name, value);
}

void MpvEngine::loadMedia(const QString &target, const QList<QByteArray> &headerLines)
{
    // The header property is global to the player: clear it for opens without
    // headers so they never inherit the previous stream's.
    m_player->setPropertyStringList("http-header-fields", headerLines);
    // Success here means only that the command was accepted. A stream that cannot be opened shows
    // up later as an end-of-file event with an error.
    m_player->command({"loadfile", target.toUtf8(), "replace"});
}

// Called before every open: the cache options are written once, the decoding mode whenever it has
// changed.
void MpvEngine::preparePlayer()
{
    if (!m_configured) {
        m_configured = true;
        // Allows seeking in streams that do not offer it themselves, as far as the cache reaches.
        writeOption("force-seekable", "yes");
        writeOption("cache", "yes");
        // Bounded both ways: a paused live stream keeps receiving into the
        // forward part until it is full; what played stays in the back part
        // for rewinding.
        writeOption("demuxer-max-bytes", QByteArray::number(kForwardCacheBytes));
        writeOption("demuxer-max-back-bytes", QByteArray::number(kBackCacheBytes));
        writeOption("demuxer-seekable-cache", "yes");
        // This replaces the value set in handle() as a whole, so kLavfOptions has to repeat the
        // protocol list.
        writeOption("demuxer-lavf-o", kLavfOptions);
    }
    const bool software = softwareDecoding();
    // The first open with hardware decoding allowed writes nothing and keeps the player's setting.
    // A first open with software decoding writes "no", and a later change back writes "auto-safe".
    // The mode is remembered only when accepted, so a refused one is tried again at the next open.
    if ((!m_appliedDecodeMode || *m_appliedDecodeMode != software) && (m_appliedDecodeMode || software)) {
        if (writeOption("hwdec", software ? "no" : "auto-safe"))
            m_appliedDecodeMode = software;
    }
}

// True means the caller may load now. While the library is loading the open is kept instead, a
// newer one replacing an older, and without a player the state gets the reason as its error.
bool MpvEngine::beginOpen(const KeptOpen &open)
{
    if (m_disposed)
        return false;
    if (m_waitingForLibrary) {
        m_openAfterLoad = open;
        updateState({.hasVideo = false, .clearError = true});
        return false;
    }
    if (!m_player->handle()) {
        updateState({.hasVideo = false, .error = m_player->failure()});
        return false;
    }
    preparePlayer();
    updateState({.hasVideo = false, .clearError = true});
    return true;
}

void MpvEngine::openAddress(const QString &address, const QHash<QString, QString> &headers)
{
    if (!beginOpen({address, headers, false}))
        return;
    const QString scheme = QUrl(address).scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // An address with headers is loaded directly and the headers go to libmpv. One without them
    // may be rewritten by m_wrapUrl, and other schemes are passed on unchanged.
    if (web && !headers.isEmpty()) {
        QList<QByteArray> lines;
        for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
            // An unfit header is left out alone; the stream is still opened with the rest. A key
            // Accept with the value text/plain becomes the line "Accept: text/plain".
            if (it.key().isEmpty() || !isSafeHeaderPart(it.key()) || !isSafeHeaderPart(it.value()))
                continue;
            lines << (it.key() + QStringLiteral(": ") + it.value()).toUtf8();
        }
        // The exchange empties m_nextStart, so a start position serves one open and does not carry
        // over to the next.
        queueLoad({address, lines, false, std::exchange(m_nextStart, std::nullopt)});
    } else if (web && m_wrapUrl) {
        queueLoad({m_wrapUrl(address), {}, false, std::exchange(m_nextStart, std::nullopt)});
    } else {
        queueLoad({address, {}, false, std::exchange(m_nextStart, std::nullopt)});
    }
}

void MpvEngine::openFile(const QString &path)
{
    if (!beginOpen({path, {}, true}))
        return;
    queueLoad({path, {}, true, std::exchange(m_nextStart, std::nullopt)});
}

// Holds for the next open only; 0 or less cancels an earlier request. A position of 90500 ms is
// later written as "90.500" seconds.
bool MpvEngine::startNextOpenAt(std::chrono::milliseconds position)
{
    m_nextStart = position.count() > 0 ? std::optional(position) : std::nullopt;
    return true;
}

// There is one slot, so a newer load replaces one still waiting. With a view attached the load
// waits for setViewReady(); without one there is nothing to wait for.
void MpvEngine::queueLoad(Load load)
{
    m_pendingLoad = std::move(load);
    if (!m_viewAttached || m_viewReady)
        flushPendingLoad();
}

void MpvEngine::flushPendingLoad()
{
    if (!m_pendingLoad || m_disposed)
        return;
    // The slot is emptied before loading, so another setViewReady() does not load the same stream
    // again.
    const Load load = *m_pendingLoad;
    m_pendingLoad.reset();
    // A saved file is played as the one file it is: nothing it names (a
    // playlist's entries, references to other files) is opened. Streams
    // need their nested opens (HLS), which kLavfOptions keeps to the network.
    writeOption("access-references", load.localFile ? "no" : "yes");
    // Every stream starts with the engine's own choice of tracks; the
    // player picks the preferred ones from the list once it arrives.
    writeOption("aid", "auto");
    writeOption("sid", "auto");
    // The option outlives the file: every open sets it, to none by default.
    writeOption("start", load.start ? QByteArray::number(double(load.start->count()) / 1000.0, 'f', 3) : QByteArray("none"));
    // Has to follow the options above, which libmpv applies when it opens the file.
    loadMedia(load.target, load.headerLines);
    // Pause is a property of the player and outlasts the file: without this, a stream opened while
    // paused would stand still.
    m_player->setPropertyFlag("pause", false);
}

// Any change of the view makes it not ready again, so a newly attached one must report through
// setViewReady(). Detaching releases a load that was waiting for the old view.
void MpvEngine::setViewAttached(bool attached)
{
    m_viewAttached = attached;
    m_viewReady = false;
    if (!attached)
        flushPendingLoad();
}

void MpvEngine::setViewReady()
{
    m_viewReady = true;
    flushPendingLoad();
}

void MpvEngine::play()
{
    // Dropped, not kept, while the library is loading; a kept open clears the pause itself when it
    // loads.
    if (!m_disposed && !m_waitingForLibrary)
        m_player->setPropertyFlag("pause", false);
}

void MpvEngine::playOrPause()
{
    // libmpv flips its own pause value, so the result does not depend on events not yet drained
    // here.
    if (!m_disposed && !m_waitingForLibrary)
        m_player->command({"cycle", "pause"});
}

void MpvEngine::seek(std::chrono::milliseconds position)
{
    // The target counts from the start of the stream, in seconds: 83250 ms is sent as "83.250".
    if (!m_disposed && !m_waitingForLibrary)
        m_player->command({"seek", QByteArray::number(double(position.count()) / 1000.0, 'f', 3), "absolute"});
}

// Takes 0 to 1 and sends libmpv percent: 0.35 becomes 35, and 1.5 is limited to 100. While the
// library is loading the level is kept as given and limited when it is applied.
void MpvEngine::setVolume(double level)
{
    if (m_disposed)
        return;
    if (m_waitingForLibrary)
        m_volume = level;
    else
        m_player->setPropertyDouble("volume", qBound(0.0, level, 1.0) * 100.0);
}

void MpvEngine::stop()
{
    if (m_disposed)
        return;
    // Opens that have not reached libmpv are dropped too, or they would start after the stop.
    m_pendingLoad.reset();
    m_openAfterLoad.reset();
    // command() would create a player merely to stop it, hence the check.
    if (m_player->created())
        m_player->command({"stop"});
    updateState({.playing = false, .hasVideo = false});
}

void MpvEngine::setFit(VideoFit fit)
{
    if (m_disposed)
        return;
    // Kept even when it is applied at once, because applyPicture() works from both stored choices
    // each time.
    m_fit = fit;
    if (!m_waitingForLibrary)
        applyPicture();
}

void MpvEngine::setPictureMode(PictureMode mode)
{
    if (m_disposed)
        return;
    m_pictureMode = mode;
    if (!m_waitingForLibrary)
        applyPicture();
}

// The surface's fit and the user's picture mode together: the mode wins
// once one was chosen.
void MpvEngine::applyPicture()
{
    const PictureMode mode = m_pictureMode.value_or(PictureMode::Fit);
    // The surface's Cover counts only while no mode was chosen. An explicit Fit therefore shows
    // the whole picture even on a Cover surface.
    const bool cover = mode == PictureMode::Fill
        || (!m_pictureMode && m_fit.value_or(VideoFit::Contain) == VideoFit::Cover);
    // All three properties are written every time, so leaving a mode undoes it. Full panscan fills
    // the surface by cropping, Stretch gives up the proportions, and "-1" returns to the stream's
    // own aspect ratio.
    m_player->setPropertyDouble("panscan", cover ? 1.0 : 0.0);
    m_player->setPropertyFlag("keepaspect", mode != PictureMode::Stretch);
    const char *aspect = mode == PictureMode::Wide ? "16:9" : mode == PictureMode::Classic ? "4:3" : "-1";
    m_player->setPropertyString("video-aspect-override", aspect);
}

void MpvEngine::setSpeed(double speed)
{
    if (m_disposed)
        return;
    // Stored already limited: 8 becomes 4 and 0.1 becomes 0.25, so onLibraryLoaded() can pass it
    // through here again unchanged.
    m_speed = std::clamp(speed, 0.25, 4.0);
    if (!m_waitingForLibrary)
        m_player->setPropertyDouble("speed", *m_speed);
}

// An id of 0 switches the kind off and a negative one is ignored. An audio or subtitle choice
// lasts until the next load, which sets both back to "auto".
void MpvEngine::selectTrack(TrackKind kind, int id)
{
    if (m_disposed || m_waitingForLibrary || id < 0)
        return;
    const char *property = kind == TrackKind::Audio ? "aid" : kind == TrackKind::Subtitle ? "sid" : "vid";
    m_player->setPropertyString(property, id == 0 ? QByteArray("no") : QByteArray::number(id));
}

void MpvEngine::dispose()
{
    if (m_disposed)
        return;
    // Set before the signal, so calls made from its slots find the engine closed and a nested
    // dispose() returns at once.
    m_disposed = true;
    // Sent while the player still exists, so whoever holds something of it can let go first.
    emit disposing();
    // Cut before destroy(), so nothing the player still sends changes the state of a closed
    // engine.
    for (const auto &subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
    m_player->destroy();
}
