/*
 * Generates test media by running the ffmpeg program found on the path, blocking until it ends.
 * Both makers combine a synthetic picture and a sine tone, so no source files are needed, and both
 * go through runFfmpeg(), which reduces a run to success or failure. Tests can call haveFfmpeg()
 * first to find out whether the program is there.
 */
#pragma once

// Small media files made by ffmpeg for the engine tests.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace media_clips {

inline bool haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

inline bool runFfmpeg(const QStringList &args, const QString &workDir = QString())
{
    QProcess ffmpeg;
    if (!workDir.isEmpty())
        ffmpeg.setWorkingDirectory(workDir);
    // These options go ahead of the caller's. With -y an existing output file is overwritten
    // instead of ffmpeg asking about it.
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y")};
    all << args;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    // This is false both when ffmpeg could not be started and when it is still running after two
    // minutes; destroying the QProcess then kills it.
    if (!ffmpeg.waitForFinished(120'000))
        return false;
    // The exit code means something only after a normal exit, so a crash is checked first.
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A colourful test pattern with a tone, `seconds` long, as MP4 (H.264 + AAC).
inline QString makeClip(const QString &dir, const QString &name, int seconds, int width = 320, int height = 240)
{
    const QString path = QDir(dir).filePath(name);
    // Both sources are endless, so -t is what ends the clip. The yuv420p format halves the colour
    // planes in both directions, so width and height must be even.
    const bool ok = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(width).arg(height),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=440:sample_rate=44100"),
                               QStringLiteral("-t"), QString::number(seconds),
                               QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                               QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-movflags"),
                               QStringLiteral("+faststart"), path});
    // An empty path tells the caller that the clip was not made.
    return ok ? path : QString();
}

// An AES-128 HLS stream (index.m3u8, segments, key "enc.key") in `dir`.
inline bool makeEncryptedHls(const QString &dir, const QString &keyUri, int seconds)
{
    QFile key(QDir(dir).filePath(QStringLiteral("enc.key")));
    if (!key.open(QIODevice::WriteOnly))
        return false;
    // The 32 hex digits become the 16 raw bytes that an AES-128 key has. Closing the file flushes
    // it before ffmpeg reads it.
    key.write(QByteArray::fromHex("00112233445566778899aabbccddeeff"));
    key.close();
    QFile info(QDir(dir).filePath(QStringLiteral("enc.keyinfo")));
    if (!info.open(QIODevice::WriteOnly))
        return false;
    // ffmpeg expects three lines here: the key address to write into the playlist, the local file
    // to read the key from, and the initialisation vector in hex. The first is what a player will
    // request, so it may differ from the second.
    info.write(keyUri.toUtf8() + '\n' + key.fileName().toUtf8() + "\n0123456789abcdef0123456789abcdef\n");
    info.close();
    // Segments can only start at a keyframe. At 25 frames a second, -g 25 gives one every second,
    // which lets -hls_time 1 cut segments of about a second.
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=320x240:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100"),
                      QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"),
                      QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"),
                      QStringLiteral("25"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"),
                      QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("1"),
                      QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"), QStringLiteral("-hls_key_info_file"),
                      info.fileName(), QStringLiteral("-hls_segment_filename"),
                      QDir(dir).filePath(QStringLiteral("seg%03d.ts")), QDir(dir).filePath(QStringLiteral("index.m3u8"))});
}

} // namespace media_clips
