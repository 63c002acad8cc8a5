#pragma once

#include <thread>

// Loads the OpenGL driver on a worker thread while the UI thread builds the
// first screen. Making the window's first context loads and sets up the
// driver's libraries, which takes a good part of start-up; one throwaway
// context made here does that work in parallel, and the window's context then
// finds the driver loaded. Does nothing unless Qt Quick draws with OpenGL.
class GraphicsDriverLoader
{
public:
    GraphicsDriverLoader() = default;
    GraphicsDriverLoader(const GraphicsDriverLoader &) = delete;
    GraphicsDriverLoader &operator=(const GraphicsDriverLoader &) = delete;
    ~GraphicsDriverLoader() { wait(); }

    // Needs the QGuiApplication. Call once.
    void start();
    // Blocks until the worker is done; call before the first window is made,
    // so the window system's OpenGL is used by one thread at a time.
    void wait();
    // Whether the throwaway context was made (false before wait()).
    bool loaded() const { return m_loaded; }

private:
    std::thread m_thread;
    bool m_loaded = false;
};
