#include "state/settings.h"

#include "state/save_then_announce.h"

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
    saveThenAnnounce(save, [&] {
        if (differs)
            emit(this->*notify)();
        emit changed();
    });
}

#define PELICORE_SET_SETTING(Type, name, Name, key, fallback)                                                         \
    void Settings::set##Name(const Type &value)                                                                        \
    {                                                                                                                  \
        assign(m_##name, value, &Settings::name##Changed, [&] { m_storage.save##Name(value); });                      \
    }
PELICORE_SETTINGS(PELICORE_SET_SETTING)
#undef PELICORE_SET_SETTING
