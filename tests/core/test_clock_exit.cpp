// A wait on the program's clock still running when the program ends is
// completed as the application object goes, so its coroutine finishes and
// is freed (the sanitizer build reports a leak otherwise).

#include "core/clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<void> waitAnHour(bool &finished, int &steps)
{
    ++steps;
    co_await Clock::current().sleep(std::chrono::hours(1));
    finished = true;
}

} // namespace

int main(int argc, char **argv)
{
    bool finished = false;
    int steps = 0;
    {
        QCoreApplication app(argc, argv);
        waitAnHour(finished, steps);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
        if (finished) {
            std::fprintf(stderr, "FAIL: the wait ended before the program did\n");
            return 1;
        }
    }
    if (steps != 1 || !finished) {
        std::fprintf(stderr, "FAIL: the wait was still running after the application object went\n");
        return 1;
    }
    std::printf("PASS: a running wait completes when the program ends\n");
    return 0;
}
