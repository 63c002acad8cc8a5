/*
 * Stands in for the real window in tests: each command appends a word to calls, and those that
 * change state also update a public field that tests can preset or inspect. The changes happen at
 * once, with no event loop involved.
 */
#pragma once

#include "core/desktop_window.h"

#include <QStringList>

// A window manager that only records what it is asked to do.
class FakeWindowHost : public WindowHost
{
public:
    bool fullScreen = false;
    bool maximized = false;
    // Nothing in this class sets it back to false; a test that needs that does so itself.
    bool minimized = false;
    QRect rect{100, 100, 1180, 680};
    QStringList calls;

    bool isFullScreen() const override { return fullScreen; }
    bool isMaximized() const override { return maximized; }
    void setFullScreen(bool on) override
    {
        calls << (on ? QStringLiteral("fullScreen") : QStringLiteral("leaveFullScreen"));
        fullScreen = on;
    }
    void maximize() override
    {
        calls << QStringLiteral("maximize");
        maximized = true;
    }
    void unmaximize() override
    {
        calls << QStringLiteral("unmaximize");
        maximized = false;
    }
    void minimize() override
    {
        calls << QStringLiteral("minimize");
        minimized = true;
    }
    QRect bounds() const override { return rect; }
    void move(const QPoint &topLeft) override
    {
        calls << QStringLiteral("move");
        // Only the position changes: the default rectangle moved to 0,0 is still 1180 by 680.
        rect.moveTopLeft(topLeft);
    }
    void destroy() override { calls << QStringLiteral("destroy"); }
    void startDrag() override { calls << QStringLiteral("drag"); }
    void showSystemMenu(const QPoint &) override { calls << QStringLiteral("menu"); }
};
