#pragma once

#include "domain/records.h"
#include "state/watch_progress.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppState;

// The player's part in remembering: the question "Resume from …" or "Start
// over" before a film, an episode or a saved download opens again, where it
// stopped when it ends or the player closes, and the channels played.
class WatchSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player.")
    Q_PROPERTY(bool asked READ asked NOTIFY askedChanged)
    Q_PROPERTY(QString resumeText READ resumeText NOTIFY askedChanged)

public:
    // Gets where to start (nullopt: the beginning).
    using Open = std::function<void(std::optional<qint64> atMs)>;

    explicit WatchSession(QObject *parent = nullptr) : QObject(parent) {}

    // For a title with a place to resume, asks and returns true; `open` or
    // `cancel` follows the answer. `format` writes the place as the title's
    // own time.
    bool begin(AppState *state, const std::optional<WatchItem> &item, Open open, std::function<void()> cancel,
               const std::function<QString(qint64)> &format);
    bool asked() const { return m_asked; }
    QString resumeText() const { return m_resumeText; }
    std::optional<qint64> offeredMs() const { return m_offeredMs; }

    Q_INVOKABLE void resume();
    Q_INVOKABLE void startOver();
    // Back: the title is not opened.
    Q_INVOKABLE void cancel();

    // Playback stopped at `positionMs` of `durationMs` (closed, or at the end).
    void stopped(qint64 positionMs, qint64 durationMs);
    // A live channel began to play.
    void channelPlayed(const LiveChannel &channel);

signals:
    void askedChanged();

private:
    void answer(std::optional<qint64> at, bool open);

    QPointer<AppState> m_state;
    std::optional<WatchItem> m_item;
    bool m_asked = false;
    QString m_resumeText;
    std::optional<qint64> m_offeredMs;
    Open m_open;
    std::function<void()> m_cancel;
};
