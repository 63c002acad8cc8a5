// The benchmarks' download media: 20 s of 720p MPEG-2 at 8 Mbit/s looped to
// 300 s and cut into 2-second AES-128 parts (about 300 MB in 150 parts),
// made once with ffmpeg under `dir`.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <openssl/rand.h>

// Blocks for up to 30 minutes. A tool that cannot be started, runs out of time, crashes or returns
// a non-zero code gives false; its error output goes to the benchmark's own.
inline bool runTool(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("ffmpeg"), args);
    return p.waitForFinished(30 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Only the presence of the playlist is tested, so after a change to the settings below the old
// directory has to be deleted by hand.
inline bool ensureHlsMedia(const QString &dir)
{
    if (QFileInfo::exists(dir + QStringLiteral("/hls/index.m3u8")))
        return true;
    QDir().mkpath(dir + QStringLiteral("/hls"));
    const QString base = dir + QStringLiteral("/base.ts");
    // A key frame every 50 frames at 25 fps falls every 2 s, which lets the copy below cut
    // 2-second parts without encoding again.
    if (!runTool({"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i",
                  "sine=frequency=440", "-t", "20", "-c:v", "mpeg2video", "-b:v", "8M", "-minrate", "8M", "-maxrate",
                  "8M", "-bufsize", "4M", "-g", "50", "-c:a", "mp2", "-f", "mpegts", base}))
        return false;
    QByteArray key(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), 16);
    QFile keyFile(dir + QStringLiteral("/hls/key.bin"));
    if (!keyFile.open(QIODevice::WriteOnly) || keyFile.write(key) != 16)
        return false;
    keyFile.close();
    QFile info(dir + QStringLiteral("/keyinfo"));
    if (!info.open(QIODevice::WriteOnly))
        return false;
    // The first line is the key's address as written in the playlist, relative to it; the second
    // is where ffmpeg reads the key.
    info.write("key.bin\n" + (dir + QStringLiteral("/hls/key.bin")).toUtf8() + "\n");
    info.close();
    // 14 repeats after the first play make 15 × 20 s = 300 s, or seg000 to seg149.
    return runTool({"-v", "error", "-y", "-stream_loop", "14", "-i", base, "-c", "copy", "-f", "hls", "-hls_time", "2",
                    "-hls_playlist_type", "vod", "-hls_key_info_file", dir + QStringLiteral("/keyinfo"),
                    "-hls_segment_filename", dir + QStringLiteral("/hls/seg%03d.ts"),
                    dir + QStringLiteral("/hls/index.m3u8")});
}
