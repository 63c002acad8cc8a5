#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>

// What a connection to the service's video server is for.
enum class ConnectionUse { watching, preview, download, recording };

// How many streams the line may open at once (an Xtream account says so, a
// setting says it for services that do not), and who holds them now.
// Watching, the preview, downloads and recordings take a ticket before they
// open a stream and drop it when done, so nothing silently exceeds the line.
class ConnectionBudget : public QObject
{
    Q_OBJECT
public:
    // A held connection, given back when the last copy is dropped.
    class Ticket;
    using TicketPtr = std::shared_ptr<Ticket>;

    explicit ConnectionBudget(QObject *parent = nullptr);
    ~ConnectionBudget() override;

    static ConnectionBudget &instance();

    // 0: no limit is known, every request is granted.
    void setLimit(int limit);
    int limit() const { return m_limit; }
    int inUse() const;
    int inUse(ConnectionUse use) const { return m_held[std::size_t(use)]; }
    bool hasRoom() const { return m_limit <= 0 || inUse() < m_limit; }

    // A ticket, or null when the line is full.
    TicketPtr tryAcquire(ConnectionUse use);
    // The sentence shown when `use` found the line full.
    QString refusal(ConnectionUse use) const;

Q_SIGNALS:
    // After every change of the limit or of what is held.
    void changed();

private:
    void release(ConnectionUse use);

    int m_limit = 0;
    std::array<int, 4> m_held{};
    // Tickets may outlive the budget (process end); they check this first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
