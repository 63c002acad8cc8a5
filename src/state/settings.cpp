#include "state/settings.h"

Settings::Settings(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void Settings::load()
{
    const auto take = [this](auto &field, const auto &stored, void (Settings::*notify)()) {
        if (field == stored)
            return;
        field = stored;
        emit(this->*notify)();
    };
#define PELICORE_LOAD_SETTING(Type, name, Name, key, fallback)                                                        \
    take(m_##name, m_storage.load##Name(), &Settings::name##Changed);
    PELICORE_SETTINGS(PELICORE_LOAD_SETTING)
#undef PELICORE_LOAD_SETTING
}

template <typename T, typename Save>
void Settings::assign(T &field, const T &value, void (Settings::*notify)(), Save save)
{
    const bool differs = field != value;
    field = value;
    // Announced even when the save throws: the value holds until the next start.
    const auto announce = [&] {
        if (differs)
            emit(this->*notify)();
        emit changed();
    };
    try {
        save();
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

#define PELICORE_SET_SETTING(Type, name, Name, key, fallback)                                                         \
    void Settings::set##Name(const Type &value)                                                                        \
    {                                                                                                                  \
        assign(m_##name, value, &Settings::name##Changed, [&] { m_storage.save##Name(value); });                      \
    }
PELICORE_SETTINGS(PELICORE_SET_SETTING)
#undef PELICORE_SET_SETTING
