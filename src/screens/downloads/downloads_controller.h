#pragma once

#include "core/lifetime.h"
#include "screens/downloads/download_entry_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "downloads/download_library.h"

// The saved downloads screen: every title of the download library as a card,
// newest first, with play, show-in-folder and a confirmed delete. Works
// without a service. Driven by DownloadsScreen.qml and by tests.
class DownloadsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadEntryListModel *entries READ entries CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(QString error READ error CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY summaryChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString folderPath READ folderPath CONSTANT)
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY confirmingDeleteChanged)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY confirmingDeleteChanged)

public:
    explicit DownloadsController(QObject *parent = nullptr);
    ~DownloadsController() override;

    // The library shown (tests); the shared one otherwise. Set before open().
    void setLibrary(DownloadLibrary *library);

    DownloadEntryListModel *entries() const { return m_entries; }
    bool loaded() const { return m_loaded; }
    bool loading() const { return !m_loaded; }
    QString error() const { return QString(); }
    bool empty() const { return m_entries->rowCount() == 0; }
    QString summary() const;
    QString folderPath() const;
    bool confirmingDelete() const { return m_pendingDelete.has_value(); }
    QString deleteText() const;

    // Loads the library (once per process) and shows it.
    Q_INVOKABLE void open();
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void reveal(int row);
    Q_INVOKABLE void openFolder();
    // Asks "Delete this download?" for the row; answerDelete gives the answer.
    Q_INVOKABLE void askDelete(int row);
    Q_INVOKABLE void answerDelete(bool remove);
    Q_INVOKABLE void back();

signals:
    void loadedChanged();
    void summaryChanged();
    void confirmingDeleteChanged();

private:
    DownloadLibrary &library() const;
    void refresh();

    DownloadEntryListModel *m_entries;
    QPointer<DownloadLibrary> m_library;
    QMetaObject::Connection m_libraryConnection;
    bool m_loaded = false;
    bool m_opened = false;
    std::optional<DownloadEntry> m_pendingDelete;
    Lifetime m_lifetime;
};
