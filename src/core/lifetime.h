#pragma once

#include <QString>

#include <exception>
#include <memory>

// The one way a coroutine learns, after a wait, that the object it runs for
// is gone. The owner holds a Lifetime (declared last, or ended first in its
// destructor, so that nothing resumed while it is being torn down sees it
// alive); the coroutine takes a guard before its first wait:
//
//     const auto alive = m_lifetime.guard();
//     co_await something();
//     if (!alive)
//         co_return;
class Lifetime
{
public:
    class Guard
    {
    public:
        explicit operator bool() const { return *m_alive; }

    private:
        friend class Lifetime;
        explicit Guard(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
        std::shared_ptr<const bool> m_alive;
    };

    Lifetime() = default;
    ~Lifetime() { end(); }
    Lifetime(const Lifetime &) = delete;
    Lifetime &operator=(const Lifetime &) = delete;

    Guard guard() const { return Guard(m_alive); }
    // Every guard taken so far reads false from now on.
    void end() { *m_alive = false; }
    bool ended() const { return !*m_alive; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The sentence a user sees for a failed operation: the exception's own text
// (every service and download failure is one sentence), or a plain
// fallback for anything else.
QString failureText(std::exception_ptr failure);
