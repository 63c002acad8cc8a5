#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A small PNG, as a picture host would send it.
inline QByteArray smallPngBytes()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
