#pragma once

#include <QString>

// Every setting of the settings screen, declared once:
//
//     X(type, name, Name, store key, default)
//
// From this line come the store's loadName() and saveName(), and the
// Settings property `name` with its setter setName() and its own signal
// nameChanged(). A new setting is one line here, its row on the settings
// screen and the code that reads it. The parental lock is not a plain
// setting (turning it off needs the PIN): ParentalControl keeps it.
#define PELICORE_SETTINGS(X)                                                                                           \
    X(QString, playerPref, PlayerPref, "pelicore_player_pref", QStringLiteral("auto"))                                \
    X(bool, homePreview, HomePreview, "pelicore_home_preview", true)                                                   \
    X(bool, readableChips, ReadableChips, "readable_chips", true)                                                      \
    X(bool, classicUi, ClassicUi, "pelicore_classic_ui", true)                                                         \
    X(bool, channelsAsList, ChannelsAsList, "pelicore_channels_as_list", true)                                         \
    X(bool, previewInWindow, PreviewInWindow, "pelicore_preview_in_window", false)                                     \
    X(bool, softwareDecode, SoftwareDecode, "pelicore_software_decode", false)                                         \
    X(int, downloadsAtOnce, DownloadsAtOnce, "pelicore_downloads_at_once", 1)                                          \
    X(int, connectionLimit, ConnectionLimit, "pelicore_connection_limit", 0)                                           \
    X(QString, audioLanguage, AudioLanguage, "pelicore_audio_language", QString())                                     \
    X(QString, subtitleLanguage, SubtitleLanguage, "pelicore_subtitle_language", QString())
