#pragma once

#include "storage/settings_list.h"
#include "storage/storage.h"

#include <QObject>
#include <QString>

#define PELICORE_SETTING_PROPERTY(Type, name, Name, key, fallback) Q_PROPERTY(Type name READ name NOTIFY name##Changed)
#define PELICORE_SETTING_ACCESS(Type, name, Name, key, fallback)                                                      \
    Type name() const { return m_##name; }                                                                             \
    void set##Name(const Type &value);
#define PELICORE_SETTING_SIGNAL(Type, name, Name, key, fallback) void name##Changed();
#define PELICORE_SETTING_MEMBER(Type, name, Name, key, fallback) Type m_##name = fallback;

// The settings declared in storage/settings_list.h, as typed properties QML
// reads, each with its own notification. They are changed from C++ (the
// settings screen's controller) through the setters, which throw
// StorageError when the save fails; the new value holds and is announced
// either way. Every change ends with exactly one changed().
class Settings : public QObject
{
    Q_OBJECT
    PELICORE_SETTINGS(PELICORE_SETTING_PROPERTY)

public:
    explicit Settings(const Storage &storage, QObject *parent = nullptr);

    PELICORE_SETTINGS(PELICORE_SETTING_ACCESS)

signals:
    // Once at the end of every change, after the setting's own signal.
    void changed();
    PELICORE_SETTINGS(PELICORE_SETTING_SIGNAL)

private:
    friend class AppState;
    // Reads every setting from the store and announces each that differs;
    // AppState ends its start-up with changed().
    void load();

    // Sets the field, saves it with `save`, and announces it.
    template <typename T, typename Save>
    void assign(T &field, const T &value, void (Settings::*notify)(), Save save);

    Storage m_storage;
    PELICORE_SETTINGS(PELICORE_SETTING_MEMBER)
};

#undef PELICORE_SETTING_PROPERTY
#undef PELICORE_SETTING_ACCESS
#undef PELICORE_SETTING_SIGNAL
#undef PELICORE_SETTING_MEMBER
