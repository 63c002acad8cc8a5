// The stream proxy as players meet it: the real `pelicore-cli proxy` process
// between plain blocking HTTP clients and the scripted upstream (in a thread
// of this process), all on 127.0.0.1.
//
//  - throughput of one 500 MB file, direct from the upstream, through the proxy,
//    and through a bare copying relay (blocking read/write, 1 MiB buffer) as
//    the reference for what any user-space relay can reach on this machine
//  - time to first byte of a 188-byte segment, direct and through the proxy
//  - load: 64 concurrent clients each fetching 20 segments of 2 MB through the
//    proxy; every body is checked, refused connections are counted and the
//    proxy's peak resident memory is read from /proc
//
// Goals: proxied throughput >= 70 % of direct and >= 300 MB/s; added time to
// first byte < 5 ms median; load: no errors, no refusals, bounded memory.
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Decimal megabytes, and a multiple of 4, because main() fills the buffer in 32-bit words.
constexpr qint64 kBigBytes = 500LL * 1000 * 1000;
constexpr int kLoadClients = 64;
constexpr int kLoadSegments = 20;
constexpr qint64 kSegmentBytes = 2LL * 1024 * 1024;

// A cheap 64-bit checksum over whole words plus the tail.
quint64 checksum(quint64 h, const char *data, size_t n)
{
    // Splitting the data over several calls gives the same sum only if each call but the last gets
    // a multiple of 8 bytes. 12 bytes in one call go in as one word plus 4 single bytes; split 5 +
    // 7 they would all go in singly and give another sum.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        // memcpy allows reading a word at an unaligned address. The word has the machine's byte
        // order, so sums compare only on the same kind of machine.
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        // Multiplying carries changes upward only; this shift brings the high bits back down.
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ quint8(data[i])) * 0x100000001b3ULL;
    return h;
}

// The result of one httpGet(). The defaults describe a fetch that failed before it could connect,
// so early returns need to set nothing.
struct GetResult
{
    bool connected = false;
    bool complete = false;
    int status = 0;
    qint64 bodyBytes = 0;
    // Zero also means that no byte has arrived yet; httpGet() tests for it to stamp the first read
    // only.
    double ttfbMs = 0;
    double totalMs = 0;
    quint64 sum = 0;
};

// Streaming order matters for the checksum, so bytes are summed in arrival
// order; the expected sums are computed the same way over 1 MiB slices.
GetResult httpGet(quint16 port, const std::string &target, bool sum)
{
    GetResult r;
    // The clock starts before the socket is made, so both times include the connect.
    const auto t0 = Clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return r;
    // Limits each recv() to 30 s. A stalled peer then ends the read loop, and the length check
    // decides whether the body was complete.
    timeval tv{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return r;
    }
    r.connected = true;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole process.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(fd);
        return r;
    }
    std::vector<char> buffer(1 << 20);
    std::string head;
    bool inBody = false;
    qint64 contentLength = -1;
    // Must equal the start value in expectedSum(), or no checksum would match.
    quint64 h = 1469598103934665603ULL;
    std::vector<char> carry; // body bytes not yet summed (kept to 8-byte words)
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        if (r.ttfbMs == 0)
            r.ttfbMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const char *p = buffer.data();
        size_t len = size_t(n);
        if (!inBody) {
            // The head may arrive in pieces, so it is gathered until the blank line shows up, even
            // when that line is split between two reads.
            head.append(p, len);
            const size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            // Skips the nine characters of "HTTP/1.1 "; atoi stops after the status digits.
            r.status = std::atoi(head.c_str() + 9);
            std::string lower = head.substr(0, end);
            // Header names may come in any case, so the search runs on a lower-case copy. The 15
            // below is the length of "content-length:", and atoll skips the space after it.
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            const size_t cl = lower.find("content-length:");
            if (cl != std::string::npos)
                contentLength = std::atoll(lower.c_str() + cl + 15);
            // The read that completes the head often holds the start of the body too. These bytes
            // must be counted and summed like later ones.
            const std::string rest = head.substr(end + 4);
            inBody = true;
            carry.assign(rest.begin(), rest.end());
            r.bodyBytes += qint64(rest.size());
        } else {
            r.bodyBytes += qint64(len);
            if (sum)
                carry.insert(carry.end(), p, p + len);
        }
        if (sum) {
            // Rounds down to a multiple of 8. With 13 bytes waiting, 8 are summed and 5 stay; 11
            // more make 16, and two whole words go in. This keeps the sum independent of how the
            // network cut the body.
            const size_t whole = carry.size() & ~size_t(7);
            h = checksum(h, carry.data(), whole);
            carry.erase(carry.begin(), carry.begin() + qsizetype(whole));
        }
        // The scripted upstream keeps connections open; the length ends the body.
        if (contentLength >= 0 && r.bodyBytes >= contentLength)
            break;
    }
    ::close(fd);
    // At most 7 bytes are left here, and they go in singly, as the tail does in expectedSum().
    if (sum)
        h = checksum(h, carry.data(), carry.size());
    r.sum = h;
    r.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // More bytes than announced fail just as fewer do. Without a length header, a received head is
    // enough.
    r.complete = inBody && (contentLength < 0 || contentLength == r.bodyBytes);
    return r;
}

quint64 expectedSum(const QByteArray &body)
{
    // One call over the whole body. It matches httpGet(), which passes whole words until its last
    // call.
    return checksum(1469598103934665603ULL, body.constData(), size_t(body.size()));
}

// The upstream: a FakeHttpServer living in its own thread and event loop.
class UpstreamThread : public QThread
{
public:
    // Fulfilled once by run(), so the thread can be started only once per object.
    std::promise<quint16> port;
    // The bodies must be filled before start(), since run() builds its routes from them. After
    // that they are only read, also by the load test.
    QByteArray big;
    QByteArray tiny;
    std::vector<QByteArray> segments;

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread and is served by the exec()
        // below.
        FakeHttpServer server;
        FakeResponse bigResponse = FakeResponse::text(big, 200, "video/mp4");
        bigResponse.chunkBytes = 1 << 20;
        server.route("/big.mp4", bigResponse);
        server.route("/tiny.ts", FakeResponse::text(tiny, 200, "video/mp2t"));
        for (size_t i = 0; i < segments.size(); ++i) {
            FakeResponse seg = FakeResponse::text(segments[i], 200, "video/mp2t");
            seg.chunkBytes = 256 * 1024;
            server.route("/seg/" + QByteArray::number(qulonglong(i)) + ".ts", seg);
        }
        // The port goes out only when every route is in place, so whoever waits for it can send
        // requests at once.
        port.set_value(server.port());
        exec();
        server.requests.clear();
    }
};

struct Setup
{
    UpstreamThread upstream;
    quint16 upstreamPort = 0;
    QProcess proxy;
    quint16 proxyPort = 0;
    QByteArray token;

    // Builds the proxy's request target: the full upstream URL in base64, then the token. The
    // URL-safe alphabet keeps '+' and '/' out of the query. Needs upstreamPort and token to be
    // set; the load clients call it from many threads, so it must stay free of writes.
    std::string proxied(const std::string &upstreamPath) const
    {
        const QByteArray url = "http://127.0.0.1:" + QByteArray::number(upstreamPort) + upstreamPath.c_str();
        return "/p?u=" + url.toBase64(QByteArray::Base64UrlEncoding).toStdString() + "&t=" + token.toStdString();
    }

    qint64 proxyStatusKb(const char *field) const
    {
        // The file is opened anew on each call to get current figures. It is gone once the process
        // has been reaped, which gives -1, as an unknown field does.
        QFile f(QStringLiteral("/proc/%1/status").arg(proxy.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // For "VmRSS:   10240 kB" the name is cut off, the rest trimmed to "10240 kB", and the
            // first word gives 10240.
            if (line.startsWith(field))
                return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }
};

// Points to a local of main(), which sets it before the benchmarks run and keeps it alive until
// they are done.
Setup *g_setup = nullptr;

// The reference relay: accepts one connection at a time, forwards the
// request to the upstream and copies the answer until the client leaves.
struct PlainRelay
{
    int listener = -1;
    quint16 port = 0;
    std::thread thread;

    // The thread captures this, so the relay must stay in place until stop() has joined it.
    void start(quint16 upstreamPort)
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still zero, so the kernel picks a free one; getsockname() then reads
        // it back.
        if (::bind(listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(listener, 16) != 0)
            return;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread = std::thread([this, upstreamPort] {
            std::vector<char> buffer(1 << 20);
            for (;;) {
                const int client = ::accept(listener, nullptr, nullptr);
                if (client < 0)
                    return; // listener shut down
                const int up = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(upstreamPort);
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (::connect(up, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) {
                    // A single read is taken as the whole request, which fits httpGet(): it sends
                    // its short request in one piece.
                    const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
                    if (n > 0 && ::send(up, buffer.data(), size_t(n), MSG_NOSIGNAL) == n) {
                        for (;;) {
                            // Both sides are watched because the upstream keeps its connection
                            // open after the body. Waiting on it alone would hold up the next
                            // accept() after the client has left.
                            pollfd fds[2] = {{up, POLLIN, 0}, {client, POLLIN, 0}};
                            if (::poll(fds, 2, 30000) <= 0)
                                break;
                            if (fds[1].revents)
                                break; // the client closed (it sends nothing more)
                            const ssize_t got = ::recv(up, buffer.data(), buffer.size(), 0);
                            // On a blocking socket send() returns once everything is taken, so a
                            // short count means failure.
                            if (got <= 0 || ::send(client, buffer.data(), size_t(got), MSG_NOSIGNAL) != got)
                                break;
                        }
                    }
                }
                ::close(up);
                ::close(client);
            }
        });
    }
    void stop()
    {
        // Wakes the thread out of its blocking accept(). The descriptor is closed only after the
        // join, so the thread cannot use a number that has been given to another file.
        if (listener >= 0)
            ::shutdown(listener, SHUT_RDWR);
        if (thread.joinable())
            thread.join();
        if (listener >= 0)
            ::close(listener);
    }
};
PlainRelay *g_relay = nullptr;

enum class Path { Direct, Proxy, PlainRelay };

void BM_Throughput500MB(benchmark::State &state, Path path)
{
    const bool throughProxy = path == Path::Proxy;
    const std::string target = throughProxy ? g_setup->proxied("/big.mp4") : std::string("/big.mp4");
    const quint16 port = throughProxy ? g_setup->proxyPort
        : path == Path::PlainRelay    ? g_relay->port
                                      : g_setup->upstreamPort;
    qint64 bytes = 0;
    for (auto _ : state) {
        // No checksum here, so that summing does not count as transfer time.
        const GetResult r = httpGet(port, target, false);
        if (!r.complete || r.status != 200 || r.bodyBytes != kBigBytes) {
            state.SkipWithError("incomplete transfer");
            return;
        }
        bytes += r.bodyBytes;
        state.SetIterationTime(r.totalMs / 1000.0);
    }
    state.SetBytesProcessed(bytes);
    // VmHWM is the peak since the proxy started, not just of this benchmark.
    if (throughProxy)
        state.counters["proxy_rss_peak_MB"] = double(g_setup->proxyStatusKb("VmHWM:")) / 1024.0;
}

void BM_FirstByte188(benchmark::State &state, bool throughProxy)
{
    const std::string target = throughProxy ? g_setup->proxied("/tiny.ts") : std::string("/tiny.ts");
    const quint16 port = throughProxy ? g_setup->proxyPort : g_setup->upstreamPort;
    std::vector<double> ttfb;
    for (auto _ : state) {
        const GetResult r = httpGet(port, target, false);
        if (!r.complete || r.bodyBytes != 188) {
            state.SkipWithError("incomplete transfer");
            return;
        }
        // The library reports a mean, so the samples are kept for the median and the 90th
        // percentile. With 300 sorted values these are at index 150 and 270.
        ttfb.push_back(r.ttfbMs);
        state.SetIterationTime(r.ttfbMs / 1000.0);
    }
    std::sort(ttfb.begin(), ttfb.end());
    state.counters["ttfb_median_ms"] = ttfb[ttfb.size() / 2];
    state.counters["ttfb_p90_ms"] = ttfb[ttfb.size() * 9 / 10];
}

void BM_Load64Clients(benchmark::State &state)
{
    // Computed before the timed part, so the clients only compare.
    std::vector<quint64> expected;
    for (const QByteArray &s : g_setup->upstream.segments)
        expected.push_back(expectedSum(s));
    for (auto _ : state) {
        // Each fetch raises exactly one of these, so together they come to 64 x 20 = 1280.
        std::atomic<int> refused{0}, broken{0}, wrongSum{0}, ok{0};
        std::atomic<bool> running{true};
        std::atomic<qint64> rssPeakKb{0};
        // Samples the proxy's resident memory while the clients run.
        std::thread sampler([&] {
            while (running) {
                // Only this thread writes the peak, so the separate load and store lose nothing. A
                // failed read gives -1 and cannot lower it.
                rssPeakKb = std::max<qint64>(rssPeakKb, g_setup->proxyStatusKb("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const auto t0 = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kLoadClients; ++c) {
            // The client number is captured by value because the loop changes it while threads
            // start. The references stay valid because all threads are joined within this
            // iteration.
            clients.emplace_back([&, c] {
                for (int s = 0; s < kLoadSegments; ++s) {
                    // Spreads the clients over the segments: client 3 fetches 3 to 19, then 0 to
                    // 2. Each client still gets every segment once.
                    const int index = (c + s) % kLoadSegments;
                    const GetResult r = httpGet(g_setup->proxyPort,
                                                g_setup->proxied("/seg/" + std::to_string(index) + ".ts"), true);
                    if (!r.connected)
                        ++refused;
                    else if (!r.complete || r.status != 200 || r.bodyBytes != kSegmentBytes)
                        ++broken;
                    else if (r.sum != expected[size_t(index)])
                        ++wrongSum;
                    else
                        ++ok;
                }
            });
        }
        for (std::thread &t : clients)
            t.join();
        // Taken before the sampler is joined, whose sleep could add up to 20 ms.
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        running = false;
        sampler.join();
        state.SetIterationTime(seconds);
        state.counters["ok"] = ok.load();
        state.counters["refused"] = refused.load();
        state.counters["broken"] = broken.load();
        state.counters["bad_checksum"] = wrongSum.load();
        state.counters["proxy_rss_peak_MB"] = double(rssPeakKb.load()) / 1024.0;
        // The bytes are those of a full run, about 2684 MB; in 2 s that makes 1342 MB/s.
        state.counters["MB_per_s"] = double(kLoadClients) * kLoadSegments * kSegmentBytes / 1e6 / seconds;
        if (refused || broken || wrongSum)
            state.SkipWithError("load test saw failures");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Setup setup;
    g_setup = &setup;
    // The fixed seed gives the same bodies on every run, and the random content lets the checksum
    // tell one segment from another.
    QRandomGenerator rng(7);
    setup.upstream.big.resize(kBigBytes);
    // The count is in 32-bit words: 125,000,000 of them fill the 500,000,000 bytes.
    rng.fillRange(reinterpret_cast<quint32 *>(setup.upstream.big.data()), kBigBytes / 4);
    setup.upstream.tiny = QByteArray(188, 'G');
    for (int i = 0; i < kLoadSegments; ++i) {
        QByteArray seg(kSegmentBytes, Qt::Uninitialized);
        rng.fillRange(reinterpret_cast<quint32 *>(seg.data()), kSegmentBytes / 4);
        setup.upstream.segments.push_back(seg);
    }
    auto portFuture = setup.upstream.port.get_future();
    setup.upstream.start();
    // Blocks until the upstream has its port, which the proxy's command line needs.
    setup.upstreamPort = portFuture.get();

    setup.proxy.start(QStringLiteral(PELICORE_CLI_PATH),
                      {QStringLiteral("proxy"), QStringLiteral("http://127.0.0.1:%1/tiny.ts").arg(setup.upstreamPort)});
    // Peeking leaves the output in the buffer, so both lines can be read below once they are
    // complete. The loop also ends if the process exits early.
    while (setup.proxy.state() != QProcess::NotRunning && QByteArray(setup.proxy.peek(4096)).count('\n') < 2)
        setup.proxy.waitForReadyRead(10000);
    setup.proxy.readLine(); // {"port":N}
    const QUrl wrapped(QString::fromUtf8(setup.proxy.readLine()).trimmed());
    setup.proxyPort = quint16(wrapped.port());
    // From "u=...&t=TOKEN" this takes the part after the first '&' and drops "t=".
    setup.token = wrapped.query().section(u'&', 1).mid(2).toLatin1();
    if (setup.proxyPort == 0 || setup.token.size() != 32) {
        fprintf(stderr, "the proxy did not start: %s\n", setup.proxy.readAllStandardError().constData());
        return 1;
    }
    fprintf(stderr, "proxy pid %lld, RSS at start %lld kB\n", qint64(setup.proxy.processId()),
            setup.proxyStatusKb("VmRSS:"));

    PlainRelay relay;
    relay.start(setup.upstreamPort);
    g_relay = &relay;

    // Benchmarks run in the order registered. The proxy's throughput run comes before the load
    // test, so its peak memory figure does not include that load. Manual time makes the library
    // use the times httpGet() measured.
    benchmark::RegisterBenchmark("Throughput500MB/direct", BM_Throughput500MB, Path::Direct)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Throughput500MB/proxy", BM_Throughput500MB, Path::Proxy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Throughput500MB/plain_relay", BM_Throughput500MB, Path::PlainRelay)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstByte188/direct", BM_FirstByte188, false)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FirstByte188/proxy", BM_FirstByte188, true)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Load64Clients20x2MB", BM_Load64Clients)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Must come before terminate(), because the figures vanish with the process.
    fprintf(stderr, "proxy RSS peak over the run (VmHWM) %lld kB\n", setup.proxyStatusKb("VmHWM:"));
    // The relay and the proxy, which both use the upstream, are stopped before it.
    relay.stop();
    setup.proxy.terminate();
    setup.proxy.waitForFinished(5000);
    setup.upstream.quit();
    // The thread must have finished before setup is destroyed; Qt aborts when a running QThread is
    // deleted.
    setup.upstream.wait();
    return 0;
}
