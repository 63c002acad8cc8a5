#pragma once

// Runs `save`, then `announce`, which runs as well when `save` throws: a
// change the store refused still holds in memory and is shown as it is.
template <typename Save, typename Announce>
void saveThenAnnounce(Save &&save, Announce &&announce)
{
    try {
        save();
    } catch (...) {
        announce();
        throw;
    }
    announce();
}
