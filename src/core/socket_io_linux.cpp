/*
 * Wraps the Linux socket calls so that they return at once. sendNow and receiveNow share one
 * pattern: a call interrupted by a signal is repeated, a full or empty socket gives 0, and other
 * errors give -1.
 */
#include "core/socket_io.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace socket_io {

qint64 sendNow(qintptr descriptor, const char *data, qint64 size)
{
    if (descriptor < 0 || size <= 0)
        return 0;
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // by default end the process.
        const ssize_t sent = ::send(int(descriptor), data, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1;
    }
}

qint64 receiveNow(qintptr descriptor, char *data, qint64 size, bool *closed)
{
    *closed = false;
    if (descriptor < 0 || size <= 0)
        return 0;
    for (;;) {
        const ssize_t got = ::recv(int(descriptor), data, size_t(size), MSG_DONTWAIT);
        if (got > 0)
            return got;
        // The size is above 0 here, so a result of 0 can only mean the end of the stream.
        if (got == 0) {
            *closed = true;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1;
    }
}

qint64 pendingBytes(qintptr descriptor)
{
    int n = 0;
    if (descriptor < 0 || ::ioctl(int(descriptor), FIONREAD, &n) != 0 || n < 0)
        return 0;
    return n;
}

qintptr duplicate(qintptr descriptor)
{
    if (descriptor < 0)
        return -1;
    // Close-on-exec keeps started child programs from inheriting the descriptor and holding the
    // connection open.
    return ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
}

void closeDescriptor(qintptr descriptor)
{
    if (descriptor >= 0)
        ::close(int(descriptor));
}

} // namespace socket_io
