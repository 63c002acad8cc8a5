/*
 * Decides whether sound can be played from environment variables and the presence of files alone;
 * no device is opened and no server is contacted. The probe carries each path and flag the check
 * uses, so a caller can aim it elsewhere, while the overload without arguments fills it from the
 * process.
 */
#include "core/sound_output.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSound, "pelicore.sound", QtInfoMsg)

SoundProbe SoundProbe::fromSystem()
{
    SoundProbe probe;
    probe.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    probe.homeDir = QDir::homePath();
    probe.pulseServerSet = !qEnvironmentVariableIsEmpty("PULSE_SERVER");
    probe.alsaConfigSet = !qEnvironmentVariableIsEmpty("ALSA_CONFIG_PATH");
    probe.pipewireRemoteSet = !qEnvironmentVariableIsEmpty("PIPEWIRE_REMOTE");
    return probe;
}

bool soundOutputAvailable(const SoundProbe &probe)
{
    if (probe.pulseServerSet || probe.alsaConfigSet || probe.pipewireRemoteSet)
        return true;
    if (!probe.runtimeDir.isEmpty()) {
        const QDir runtime(probe.runtimeDir);
        if (QFileInfo::exists(runtime.filePath(QStringLiteral("pulse/native")))
            || QFileInfo::exists(runtime.filePath(QStringLiteral("pipewire-0"))))
            return true;
    }
    // ALSA set up by hand (a network sink, a plug device) counts as sound.
    if (QFileInfo::exists(probe.etcAsound)
        || (!probe.homeDir.isEmpty() && QFileInfo::exists(QDir(probe.homeDir).filePath(QStringLiteral(".asoundrc")))))
        return true;
    // A sound card: one playback device of ALSA.
    const QStringList devices = QDir(probe.devSnd).entryList({QStringLiteral("pcmC*p")}, QDir::System | QDir::Files);
    // QDir::System admits device nodes, which are not regular files. The final p of the pattern
    // stands for playback, so pcmC0D0c, a capture device, does not count.
    return !devices.isEmpty();
}

bool soundOutputAvailable()
{
    // Initialised once, so a card added later changes nothing.
    static const bool available = [] {
        const bool found = soundOutputAvailable(SoundProbe::fromSystem());
        if (!found)
            qCInfo(lcSound, "No sound device or sound server was found: videos play without sound.");
        return found;
    }();
    return available;
}
