#pragma once

#include <QIODevice>

#include <zlib.h>

// Reads another device, inflating it on the fly when it starts with the gzip
// signature and passing it through otherwise. Stops with an error once more
// than `limit` bytes came out, so a small file cannot expand without bound.
class InflatingDevice : public QIODevice
{
public:
    InflatingDevice(QIODevice *source, qint64 limit);
    ~InflatingDevice() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;

    bool tooLarge() const { return m_tooLarge; }
    bool corrupt() const { return m_corrupt; }
    qint64 produced() const { return m_produced; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool fill();

    QIODevice *m_source;
    qint64 m_limit;
    qint64 m_produced = 0;
    bool m_started = false;
    bool m_gzip = false;
    bool m_done = false;
    bool m_tooLarge = false;
    bool m_corrupt = false;
    z_stream m_z{};
    QByteArray m_in;
};
