/*
 * Counts the connections held for each use against a limit and hands out a ticket for every one
 * granted. tryAcquire() raises the count and returns a shared Ticket; when its last copy goes, the
 * destructor calls release(), which lowers the same count. A caller that gets null can ask
 * refusal() for the sentence to show. Budget and tickets share one flag, so a ticket dropped after
 * the budget is gone does not touch it.
 */
#include "core/connection_budget.h"

#include <QCoreApplication>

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
        // The flag has its own allocation, which this ticket helps keep alive, so it can still be
        // read when m_budget points to a destroyed object.
        if (*m_alive)
            m_budget->release(m_use);
    }
    // Only the shared_ptr around a ticket is copied, not the ticket, so one grant leads to one
    // release.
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
    // Negative limits become 0, which hasRoom() reads as no limit. Lowering the limit takes no
    // ticket back: with 3 held and a new limit of 2, requests are refused until the count falls to
    // 1.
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
    // The enum value is the index into m_held, which has 4 slots; a fifth ConnectionUse would need
    // a larger array.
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
    // Whole sentences, so that each is translated as one.
    const bool one = m_limit == 1;
    // Recordings count as downloads in the choice of wording.
    const bool downloads = inUse(ConnectionUse::download) + inUse(ConnectionUse::recording) > 0;
    const char *text = nullptr;
    if (use == ConnectionUse::download || use == ConnectionUse::recording)
        text = one ? QT_TRANSLATE_NOOP("Connections", "Your service allows one connection at a time and it is in use; this starts when one is free.")
                   : QT_TRANSLATE_NOOP("Connections", "Your service allows %1 connections at a time and all of them are in use; this starts when one is free.");
    // The preview has no button to make room: it only says why there is no picture.
    else if (use == ConnectionUse::preview && downloads)
        text = one ? QT_TRANSLATE_NOOP("Connections", "Your service allows one connection at a time and it is in use by a download, so there is no preview.")
                   : QT_TRANSLATE_NOOP("Connections", "Your service allows %1 connections at a time and all of them are in use by a download, so there is no preview.");
    else if (use == ConnectionUse::preview)
        text = one ? QT_TRANSLATE_NOOP("Connections", "Your service allows one connection at a time and it is in use, so there is no preview.")
                   : QT_TRANSLATE_NOOP("Connections", "Your service allows %1 connections at a time and all of them are in use, so there is no preview.");
    else if (downloads)
        text = one ? QT_TRANSLATE_NOOP("Connections", "Your service allows one connection at a time and it is in use by a download. Pause a download to watch this?")
                   : QT_TRANSLATE_NOOP("Connections", "Your service allows %1 connections at a time and all of them are in use by a download. Pause a download to watch this?");
    else
        text = one ? QT_TRANSLATE_NOOP("Connections", "Your service allows one connection at a time and it is in use.")
                   : QT_TRANSLATE_NOOP("Connections", "Your service allows %1 connections at a time and all of them are in use.");
    const QString sentence = QCoreApplication::translate("Connections", text);
    // The singular sentences hold no %1, so arg() is applied to the others only: a limit of 3
    // gives "allows 3 connections at a time".
    return one ? sentence : sentence.arg(m_limit);
}
