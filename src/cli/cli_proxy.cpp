#include "cli/cli.h"

#include "proxy/stream_proxy.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <cstdio>

// pelicore-cli proxy [URL]: runs the stream proxy until interrupted, so that
// any player can be pointed at a stream through it.
QCoro::Task<int> runProxyCommand(CliContext &context)
{
    const QStringList args = context.args.mid(1);
    if (args.size() > 1) {
        cliPrintError(QStringLiteral("Usage: pelicore-cli proxy [URL]."));
        co_return 1;
    }
    QString upstream;
    if (!args.isEmpty()) {
        upstream = args.first();
        if (!StreamProxy::isAllowedUpstream(QUrl(upstream, QUrl::TolerantMode))) {
            cliPrintError(QStringLiteral("The proxy only carries http and https addresses."));
            co_return 1;
        }
    }

    StreamProxy &proxy = StreamProxy::instance();
    co_await proxy.start();

    cliPrintJson(QJsonDocument(QJsonObject{{QStringLiteral("port"), int(proxy.port())}})
                     .toJson(QJsonDocument::Compact));
    // The proxy URL goes to the user who asked for it, on a line of its own.
    if (!upstream.isEmpty()) {
        const QByteArray wrapped = proxy.wrap(upstream).toUtf8();
        fwrite(wrapped.constData(), 1, size_t(wrapped.size()), stdout);
        fputc('\n', stdout);
        fflush(stdout);
    }

    // Serve until the process is interrupted.
    co_await qCoro(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    proxy.stop();
    co_return 0;
}
