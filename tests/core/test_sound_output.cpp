/*
 * Builds a temporary folder tree for each data row, points a SoundProbe at it and checks the
 * answer of soundOutputAvailable. The row lists the files that exist and names at most one
 * environment setting, so it describes a whole machine. Paths and flags reach the code only
 * through the probe's fields, and no real environment variable is set.
 */
#include "core/sound_output.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Whether the player asks for an audio output at all.
class TestSoundOutput : public QObject
{
    Q_OBJECT
private slots:
    void decides_data();
    void decides();
};

void TestSoundOutput::decides_data()
{
    QTest::addColumn<QStringList>("files"); // made under the fake root
    QTest::addColumn<QString>("env");        // pulse, alsa, pipewire or empty
    QTest::addColumn<bool>("available");

    QTest::newRow("nothing at all") << QStringList{} << "" << false;
    // Control and timer nodes exist here, but no PCM node to play through.
    QTest::newRow("empty /dev/snd") << QStringList{"dev/snd/controlC0", "dev/snd/timer"} << "" << false;
    // ALSA ends a PCM node's name in c for capture and p for playback; that letter alone separates
    // this row from the next.
    QTest::newRow("capture device only") << QStringList{"dev/snd/pcmC0D0c"} << "" << false;
    QTest::newRow("playback device") << QStringList{"dev/snd/pcmC0D0p"} << "" << true;
    QTest::newRow("pulse socket") << QStringList{"run/pulse/native"} << "" << true;
    QTest::newRow("pipewire socket") << QStringList{"run/pipewire-0"} << "" << true;
    QTest::newRow("user's asoundrc") << QStringList{"home/.asoundrc"} << "" << true;
    QTest::newRow("system asound.conf") << QStringList{"etc/asound.conf"} << "" << true;
    QTest::newRow("PULSE_SERVER") << QStringList{} << "pulse" << true;
    QTest::newRow("ALSA_CONFIG_PATH") << QStringList{} << "alsa" << true;
    QTest::newRow("PIPEWIRE_REMOTE") << QStringList{} << "pipewire" << true;
}

void TestSoundOutput::decides()
{
    QFETCH(QStringList, files);
    QFETCH(QString, env);
    QFETCH(bool, available);

    QTemporaryDir root;
    for (const QString &name : {"run", "home", "etc", "dev"})
        QVERIFY(QDir(root.path()).mkpath(name));
    // Empty regular files stand in for sockets and device nodes.
    for (const QString &file : files) {
        const QString path = root.filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    SoundProbe probe;
    probe.runtimeDir = root.filePath("run");
    probe.homeDir = root.filePath("home");
    probe.devSnd = root.filePath("dev/snd");
    probe.etcAsound = root.filePath("etc/asound.conf");
    // An env that matches none of the three names leaves all flags false.
    probe.pulseServerSet = env == "pulse";
    probe.alsaConfigSet = env == "alsa";
    probe.pipewireRemoteSet = env == "pipewire";
    QCOMPARE(soundOutputAvailable(probe), available);
}

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "test_sound_output.moc"
