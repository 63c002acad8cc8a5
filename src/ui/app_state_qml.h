#pragma once

#include "state/app_state.h"

#include <QtQml/qqml.h>

// `AppState` as a QML type: screens take the one state as a required
// property, typed, and read its enum values as AppState.LoggedIn and so on.
struct AppStateQml
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_UNCREATABLE("The application object owns the one AppState.")
};

// Its parts, read as appState.favorites, appState.parental and appState.settings.
struct FavoritesQml
{
    Q_GADGET
    QML_FOREIGN(Favorites)
    QML_ANONYMOUS
};

struct ParentalControlQml
{
    Q_GADGET
    QML_FOREIGN(ParentalControl)
    QML_ANONYMOUS
};

struct SettingsQml
{
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_ANONYMOUS
};

struct WatchProgressQml
{
    Q_GADGET
    QML_FOREIGN(WatchProgress)
    QML_ANONYMOUS
};

struct RecentChannelsQml
{
    Q_GADGET
    QML_FOREIGN(RecentChannels)
    QML_ANONYMOUS
};
