/*
 * Hands out the bytes of a source device, inflated when they begin with the gzip signature and
 * unchanged otherwise. The first read peeks at the source and settles which way holds for the
 * rest. Compressed input is taken in chunks by fill() and decoded straight into the caller's
 * buffer, and every path that ends the stream sets m_done.
 */
#include "providers/m3u/inflating_device.h"

namespace {
constexpr qint64 kChunk = 256 * 1024;
}

InflatingDevice::InflatingDevice(QIODevice *source, qint64 limit) : m_source(source), m_limit(limit)
{
    open(QIODevice::ReadOnly);
}

InflatingDevice::~InflatingDevice()
{
    if (m_gzip)
        inflateEnd(&m_z);
}

bool InflatingDevice::atEnd() const
{
    // QIODevice may still buffer bytes after the source has ended, so both must agree.
    return m_done && QIODevice::atEnd();
}

bool InflatingDevice::fill()
{
    m_in = m_source->read(kChunk);
    return !m_in.isEmpty();
}

qint64 InflatingDevice::readData(char *data, qint64 maxSize)
{
    if (m_done || maxSize <= 0)
        return m_done ? -1 : 0;
    if (!m_started) {
        m_started = true;
        const QByteArray head = m_source->peek(2);
        m_gzip = head.size() == 2 && uchar(head[0]) == 0x1f && uchar(head[1]) == 0x8b;
        // 16 + window bits: gzip wrapper; members that follow one another are read as one.
        if (m_gzip && inflateInit2(&m_z, 16 + MAX_WBITS) != Z_OK) {
            m_corrupt = true;
            m_done = true;
            return -1;
        }
    }
    // Asks for one byte more than the limit allows, to tell going over from ending exactly there:
    // with a limit of 10 and 8 bytes out, room is 3, and a third byte makes 11 and sets
    // m_tooLarge.
    const qint64 room = std::min(maxSize, m_limit - m_produced + 1);
    qint64 got = 0;
    if (!m_gzip) {
        got = m_source->read(data, room);
        if (got <= 0) {
            m_done = true;
            return -1;
        }
    } else {
        // inflate can use up input without giving output, so it runs again until bytes come out or
        // the stream ends.
        while (got == 0) {
            if (m_z.avail_in == 0) {
                if (!fill()) {
                    m_done = true;
                    return -1;
                }
                m_z.next_in = reinterpret_cast<Bytef *>(m_in.data());
                m_z.avail_in = uInt(m_in.size());
            }
            const uInt window = uInt(std::min<qint64>(room, 1 << 30));
            m_z.next_out = reinterpret_cast<Bytef *>(data);
            m_z.avail_out = window;
            const int result = inflate(&m_z, Z_NO_FLUSH);
            got = qint64(window - m_z.avail_out);
            if (result == Z_STREAM_END) {
                // Another gzip member may follow.
                if (m_z.avail_in > 0 || !m_source->atEnd())
                    inflateReset(&m_z);
                else if (got == 0) {
                    m_done = true;
                    return -1;
                }
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                m_corrupt = true;
                m_done = true;
                return got > 0 ? got : -1;
            }
        }
    }
    m_produced += got;
    if (m_produced > m_limit) {
        m_tooLarge = true;
        m_done = true;
        setErrorString(QStringLiteral("too large"));
        return -1;
    }
    return got;
}
