#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

// libmpv is opened at run time instead of being linked: it drags in some two
// hundred libraries (FFmpeg, audio, video output), which cost a start that shows
// no video a tenth of a second and tens of megabytes. This file defines the
// libmpv functions the program calls as forwarders to the library's own, so the
// code keeps calling mpv_create() and friends with the types from <mpv/client.h>.
//
// The first call of any of them loads the library (or waits for a load in
// progress). Engines call preload() when they are made, so the loading runs on
// a worker thread while their screen is built. When the library cannot be
// loaded, every forwarder fails the way libmpv reports failures (nullptr,
// a negative error code, an empty event) and error() says why.
class MpvLibrary
{
public:
    // The file to open instead of the default; effective only before the first
    // load (tests use a name that does not exist).
    static void setFileName(const QByteArray &fileName);
    static QByteArray fileName();

    // Starts loading on a worker thread (once per process) and returns at once.
    static void preload();
    // Finishes when loading has finished (true: usable). Starts the preload.
    static QFuture<bool> loaded();
    // Loads now, or waits for the load in progress; true when usable.
    static bool load();
    // True once loading has finished, successfully or not: calls no longer wait.
    static bool finished();
    // True when finished and usable.
    static bool available();
    // Why the library is not usable; empty while loading or when it is.
    static QString error();
};
