#pragma once

#include "core/lifetime.h"
#include "domain/stream_source.h"

#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

class IptvBackend;

// Goes on with the next file of a recording a service keeps in several: when
// one part ends, the service is asked once for the part after it.
class NextPart
{
public:
    // `onNext` gets the following part; nothing happens when there is none,
    // when the question failed, or when `ended` was asked about already.
    void ask(IptvBackend *client, const StreamSource &ended, std::function<void(StreamSource)> onNext);
    // A link handed out here: a later part, not the programme's own link.
    bool isLaterPart(const QString &url) const { return m_parts.contains(url); }

    // A recording is not followed through more files than this.
    static constexpr int kMaxParts = 48;

private:
    QCoro::Task<void> fetch(IptvBackend *client, StreamSource ended, std::function<void(StreamSource)> onNext);

    Lifetime m_lifetime;
    QStringList m_asked;
    QStringList m_parts;
};
