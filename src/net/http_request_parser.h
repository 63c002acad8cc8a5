#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

// Incremental parser for the head of one HTTP/1.x request, written for a
// server that any local process can talk to: every size is bounded, anything
// outside the grammar is refused, and nothing beyond the bytes fed is read.
// Only the head is parsed; whatever follows it is left unconsumed.
class HttpRequestParser
{
public:
    struct Limits
    {
        int maxRequestLine = 16 * 1024; // method, target and version
        int maxHeaderBytes = 32 * 1024; // every header line together
        int maxHeaderCount = 100;
    };

    enum class State { Incomplete, Complete, Error };

    HttpRequestParser();
    explicit HttpRequestParser(const Limits &limits);

    // Adds bytes and parses as far as they go. Returns the new state; once
    // Complete or Error, further input is ignored.
    State feed(QByteArrayView bytes);
    State state() const { return m_state; }

    // The status to refuse with when state() is Error: 400, 414, 431 or 505.
    int errorStatus() const { return m_errorStatus; }
    // Bytes of the fed input that belonged to the head (valid when Complete).
    qsizetype headLength() const { return m_headLength; }
    // How many more bytes may be fed before the head counts as oversized.
    qsizetype remainingBudget() const;

    QByteArray method() const { return m_method; }
    QByteArray target() const { return m_target; } // raw, as sent
    QByteArray version() const { return m_version; }
    const QList<std::pair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    // First value of a header (case-insensitive name); empty when absent.
    QByteArray header(QByteArrayView name) const;
    int headerCount(QByteArrayView name) const;

private:
    State fail(int status);
    bool parseRequestLine(QByteArrayView line);
    bool parseHeaderLine(QByteArrayView line);

    Limits m_limits;
    State m_state = State::Incomplete;
    int m_errorStatus = 0;
    QByteArray m_buffer;      // the head so far (never more than the limits allow)
    qsizetype m_scanned = 0;  // bytes of m_buffer already split into lines
    bool m_haveRequestLine = false;
    qsizetype m_headerBytes = 0;
    qsizetype m_headLength = 0;

    QByteArray m_method;
    QByteArray m_target;
    QByteArray m_version;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
};
