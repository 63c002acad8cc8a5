#pragma once

#include <QtGlobal>

// Small native socket calls for the proxy's hot path, beside Qt's sockets.
namespace socket_io {

// Sends what the connected socket `descriptor` takes right now without
// waiting. Returns the bytes sent (0 when it would block), or -1 on an error.
// Only to be used while the Qt socket on the same descriptor has nothing
// queued, so the order of bytes on the connection stays right.
qint64 sendNow(qintptr descriptor, const char *data, qint64 size);

// Reads what the connected socket `descriptor` holds right now without
// waiting. Returns the bytes read (0 when none are there), or -1 on an error;
// `closed` is set when the peer has ended the connection. Only to be used
// once the Qt socket on the same descriptor has handed out all it buffered.
qint64 receiveNow(qintptr descriptor, char *data, qint64 size, bool *closed);

// Bytes waiting to be read on the socket, 0 when unknown.
qint64 pendingBytes(qintptr descriptor);

// A second descriptor for the same connection, or -1. The connection stays
// open until every descriptor of it is closed.
qintptr duplicate(qintptr descriptor);
void closeDescriptor(qintptr descriptor);

} // namespace socket_io
