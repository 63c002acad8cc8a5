#include "core/connection_budget.h"

#include <QPointer>

class ConnectionBudget::Ticket
{
public:
    Ticket(ConnectionBudget *budget, ConnectionUse use)
        : m_budget(budget), m_alive(budget->m_alive), m_use(use)
    {
    }
    ~Ticket()
    {
        if (*m_alive)
            m_budget->release(m_use);
    }
    Ticket(const Ticket &) = delete;
    Ticket &operator=(const Ticket &) = delete;

private:
    ConnectionBudget *m_budget;
    std::shared_ptr<bool> m_alive;
    ConnectionUse m_use;
};

ConnectionBudget::ConnectionBudget(QObject *parent)
    : QObject(parent)
{
}

ConnectionBudget::~ConnectionBudget()
{
    *m_alive = false;
}

ConnectionBudget &ConnectionBudget::instance()
{
    static ConnectionBudget budget;
    return budget;
}

void ConnectionBudget::setLimit(int limit)
{
    limit = std::max(0, limit);
    if (limit == m_limit)
        return;
    m_limit = limit;
    Q_EMIT changed();
}

int ConnectionBudget::inUse() const
{
    int total = 0;
    for (const int n : m_held)
        total += n;
    return total;
}

ConnectionBudget::TicketPtr ConnectionBudget::tryAcquire(ConnectionUse use)
{
    if (!hasRoom())
        return nullptr;
    ++m_held[std::size_t(use)];
    Q_EMIT changed();
    return std::make_shared<Ticket>(this, use);
}

void ConnectionBudget::release(ConnectionUse use)
{
    int &held = m_held[std::size_t(use)];
    if (held > 0)
        --held;
    Q_EMIT changed();
}

QString ConnectionBudget::refusal(ConnectionUse use) const
{
    const QString allows = m_limit == 1 ? QStringLiteral("Your service allows one connection at a time")
                                        : QStringLiteral("Your service allows %1 connections at a time").arg(m_limit);
    const QString full = m_limit == 1 ? QStringLiteral(" and it is in use") : QStringLiteral(" and all of them are in use");
    const int downloads = inUse(ConnectionUse::download) + inUse(ConnectionUse::recording);
    if (use == ConnectionUse::download || use == ConnectionUse::recording)
        return allows + full + QStringLiteral("; this starts when one is free.");
    if (downloads > 0)
        return allows + full + QStringLiteral(" by a download. Pause a download to watch this?");
    return allows + full + QLatin1Char('.');
}
