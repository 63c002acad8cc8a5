#pragma once

#include <QString>

// Whether this computer can play sound at all: a sound server of the user's
// session or a sound card. Without either, the player asks for no audio
// output, so the audio libraries do not fill the terminal with their errors
// one after another.
struct SoundProbe
{
    QString runtimeDir;  // XDG_RUNTIME_DIR
    QString homeDir;
    QString devSnd = QStringLiteral("/dev/snd");
    QString etcAsound = QStringLiteral("/etc/asound.conf");
    bool pulseServerSet = false;   // PULSE_SERVER
    bool alsaConfigSet = false;    // ALSA_CONFIG_PATH: the user chose a device
    bool pipewireRemoteSet = false; // PIPEWIRE_REMOTE

    // What this process sees.
    static SoundProbe fromSystem();
};

bool soundOutputAvailable(const SoundProbe &probe);
// soundOutputAvailable(SoundProbe::fromSystem()), asked once per process; the
// first answer of "none" logs one line.
bool soundOutputAvailable();
