#pragma once

#include <QObject>

#include <exception>

// One piece of work several calls wait for (a silent re-login, the channel
// list): the first caller runs it, the others await `done` and read the
// outcome here.
class StalkerSharedWait : public QObject
{
    Q_OBJECT
public:
    bool finished = false;
    std::exception_ptr failure;

    void finish(std::exception_ptr error)
    {
        finished = true;
        failure = error;
        emit done();
    }

signals:
    void done();
};
