#pragma once

#include "core/connection_budget.h"
#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "domain/records.h"
#include "player/video_engine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class AppState;

// The live preview of a focused channel, shared by the Live TV screen and the
// Home tab. A preview starts only after focus has rested 700 ms on a channel,
// only while its screen is visible and the "Live preview" setting is on; a
// link that arrives after another channel was chosen is dropped. One engine is
// made on first use and kept until the preview goes. While it plays, the
// display is kept awake for "preview".
class LivePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's controller.")
    Q_PROPERTY(QObject *engine READ engineObject NOTIFY engineChanged)
    // The engine shows a picture and reports no error.
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY showsPictureChanged)
    Q_PROPERTY(qint64 previewedId READ previewedId NOTIFY previewedIdChanged)
    // The connection budget's sentence when the line had no room for the preview.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
public:
    static constexpr std::chrono::milliseconds kRestDelay{700};

    using EngineFactory = std::function<VideoEngine *(QObject *parent)>;
    // Replaces how preview engines are made (tests); an empty function restores it.
    static void setEngineFactory(EngineFactory factory);

    explicit LivePreview(QObject *parent = nullptr);
    // Stops and disposes the engine and releases "preview".
    ~LivePreview() override;

    // The connected service and the "Live preview" setting. Turning the
    // setting off stops the preview; turning it on is the owner's to answer
    // (it knows the focused channel).
    void setAppState(AppState *state);
    // Whether the owning screen is visible. Going inactive does not stop the
    // preview by itself: each screen decides what leaving means.
    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }

    // (Re)starts the 700 ms rest; when it ends, `preview(channel)` runs.
    void schedule(const LiveChannel &channel);
    // Cancels a scheduled preview without touching what plays.
    void cancelSchedule() { m_timer.cancel(); }
    bool scheduled() const { return m_timer.isActive(); }
    // Plays the channel unless inactive, the setting is off, or it is the
    // channel already previewed (a failed preview is not retried until
    // another channel was previewed or the preview was stopped). Failures
    // are silent.
    void preview(const LiveChannel &channel);
    // Cancels the rest, forgets the previewed channel, stops the engine and
    // releases "preview".
    void stop();

    // -1 when nothing is previewed.
    qint64 previewedId() const { return m_previewedId; }
    VideoEngine *engine() const { return m_engine; }
    QObject *engineObject() const { return m_engine; }
    bool showsPicture() const;
    QString refusal() const { return m_refusal; }
    bool holdsConnection() const { return m_ticket != nullptr; }

signals:
    void engineChanged();
    void showsPictureChanged();
    void previewedIdChanged();
    void refusalChanged();

private:
    QCoro::Task<void> play(LiveChannel channel);
    void setPreviewedId(qint64 id);
    void setRefusal(const QString &text);
    VideoEngine *ensureEngine();

    QPointer<AppState> m_state;
    QMetaObject::Connection m_settingWatch;
    VideoEngine *m_engine = nullptr;
    ClockTimer m_timer;
    qint64 m_previewedId = -1;
    bool m_active = false;
    bool m_holding = false;
    bool m_lastShowsPicture = false;
    // Held while the engine plays a preview; dropped by stop().
    ConnectionBudget::TicketPtr m_ticket;
    QString m_refusal;
    Lifetime m_lifetime;
};
