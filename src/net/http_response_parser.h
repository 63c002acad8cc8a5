#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

// Incremental parser of one HTTP/1.x response as a client reads it: the head
// (interim 1xx answers are skipped), then the body's framing — a length,
// chunks, or everything until the server closes. Chunked bodies are decoded;
// a body with a length can be read past the parser (see rawBodyLeft) so that
// large transfers are not copied twice. Every size the server controls is
// bounded.
class HttpResponseParser
{
public:
    enum class State { Head, Body, Done, Error };
    enum class Framing { None, Length, Chunked, UntilClose };

    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxHeaderCount = 200;

    // A response to a HEAD request, or one whose body is not wanted, has none.
    explicit HttpResponseParser(bool bodyExpected = true)
        : m_bodyExpected(bodyExpected)
    {
    }

    State state() const { return m_state; }
    QByteArray errorString() const { return m_error; }

    // Parses head bytes; returns how many of `bytes` were used. Stops right
    // after the head, so what follows can go to the body calls.
    qsizetype feedHead(QByteArrayView bytes);

    // Decodes body bytes, appending the body's own bytes to `out`; returns how
    // many of `bytes` were used (fewer than given once the body is complete).
    qsizetype feedBody(QByteArrayView bytes, QByteArray &out);

    // For a body with a length: how many raw bytes still belong to it. The
    // caller may move them itself and report them with takeRaw. -1 otherwise.
    qint64 rawBodyLeft() const;
    void takeRaw(qint64 n);

    // The server closed the connection: completes an until-close body; any
    // other unfinished response becomes an error.
    void connectionClosed();

    int status() const { return m_status; }
    QByteArray version() const { return m_version; }
    Framing framing() const { return m_framing; }
    qint64 contentLength() const { return m_contentLength; }
    const QList<std::pair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    // First value of a header (case-insensitive name); empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The connection may carry another request once this response is done.
    bool keepAlive() const;

private:
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    void fail(const char *why);
    bool parseStatusLine(QByteArrayView line);
    bool parseHeaderLine(QByteArrayView line);
    void finishHead();
    // One line from `bytes` into m_line; true once the line is complete.
    bool takeLine(QByteArrayView bytes, qsizetype &used, qsizetype limit);

    bool m_bodyExpected;
    State m_state = State::Head;
    QByteArray m_error;
    QByteArray m_line;          // the line being collected
    qsizetype m_headBytes = 0;
    bool m_haveStatusLine = false;

    int m_status = 0;
    QByteArray m_version;
    QList<std::pair<QByteArray, QByteArray>> m_headers;

    Framing m_framing = Framing::None;
    qint64 m_contentLength = -1;
    qint64 m_left = 0;          // bytes left of the body (Length) or of the chunk
    ChunkStep m_chunkStep = ChunkStep::Size;
    qsizetype m_trailerBytes = 0;
};
