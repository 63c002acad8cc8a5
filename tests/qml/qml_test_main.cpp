/*
 * Runs the QML tests under Qt Quick Test and gives them C++ helpers for what QML alone can't set
 * up. Setup owns the helpers and registers them as PelicoreTest singletons when the harness hands
 * over its engine. From QML, a test asks CatalogFixture for a controller fed by an in-memory
 * source, then drives the focused item through KeySender. Controllers made by one fixture share a
 * single AppState, so a settings change made for one reaches the others.
 */
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <QTemporaryDir>

#include "screens/catalog/catalog_scaffold_controller.h"
#include "state/app_state.h"

#include "ui/image_network_factory.h"

#include "pelicore_qml_plugins.h"

// Key events QML's TestCase cannot make: a key held down (auto-repeat).
class KeySender : public QObject
{
    Q_OBJECT
public:
    // One key-down, `repeats` auto-repeated key-downs, then the key-up, all
    // delivered to the item's window like real keyboard input.
    Q_INVOKABLE void hold(QQuickItem *item, int key, int repeats)
    {
        // A null item, or one not yet placed in a window, sends nothing and reports no error.
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return;
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, false);
        // sendEvent delivers synchronously, so the stack-allocated event outlives its handling and
        // QML has reacted before the next key goes out. With repeats = 3 the window sees four
        // presses, the last three flagged as auto-repeat, and one release.
        QGuiApplication::sendEvent(window, &down);
        for (int i = 0; i < repeats; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QGuiApplication::sendEvent(window, &repeat);
        }
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
        QGuiApplication::sendEvent(window, &up);
    }
};

// Catalogue browsers over made-up films, answered at once, for the key tests.
class CatalogFixture : public QObject
{
    Q_OBJECT
public:
    // A paged browser (42 a page) over `films` films in six categories, in
    // the Gold layout unless `classic`.
    Q_INVOKABLE QObject *paged(int films, bool classic)
    {
        // Built on the first call and reused afterwards; until then appState() returns null.
        if (!m_state) {
            m_state = std::make_unique<AppState>(m_dir.path());
            // Without this, the QML engine could claim the parentless object returned by
            // appState() and delete it while the unique_ptr still holds it.
            QQmlEngine::setObjectOwnership(m_state.get(), QQmlEngine::CppOwnership);
        }
        m_state->settings().setClassicUi(classic);
        QList<CatalogItem> items;
        for (int i = 0; i < films; ++i) {
            Movie m;
            m.id = i + 1;
            m.name = QStringLiteral("Film %1").arg(i + 1);
            items.append(CatalogItem::fromMovie(m));
        }
        CatalogConfig c;
        c.title = QStringLiteral("Movies");
        c.posterGrid = true;
        c.colourKeys = true;
        c.revealStep = 20;
        c.leadingCategories = {{QString(), QStringLiteral("All Movies"), false}};
        struct FilmSource : PagedItemSource
        {
            QList<CatalogItem> items;
            QCoro::Task<QList<Category>> categories() override
            {
                return []() -> QCoro::Task<QList<Category>> {
                    QList<Category> list;
                    for (int i = 1; i <= 5; ++i)
                        list.append({QString::number(i), QStringLiteral("Category %1").arg(i), false});
                    co_return list;
                }();
            }
            QCoro::Task<PagedResult<CatalogItem>> page(Query q) override
            {
                // The values are passed as parameters, not captured, because a coroutine frame
                // keeps its parameters but not the captures of a temporary lambda. The category in
                // the query is not read, so each one yields the same films.
                return [](QList<CatalogItem> items, qint64 offset, qint64 limit) -> QCoro::Task<PagedResult<CatalogItem>> {
                    PagedResult<CatalogItem> page;
                    page.items = items.mid(offset, limit);
                    // With 50 films and a limit of 42, offset 0 gives 42 items and more to come
                    // (42 < 50); offset 42 gives the last 8 and stops (84 < 50 is false).
                    page.hasMore = offset + limit < items.size();
                    page.total = items.size();
                    co_return page;
                }(items, q.offset, q.limit);
            }
        };
        auto source = std::make_shared<FilmSource>();
        source->items = items;
        c.source = source;
        // The parent keeps ownership in C++, so the engine won't garbage-collect the returned
        // controller.
        auto *controller = new CatalogScaffoldController(this);
        controller->setConfig(c);
        controller->setAppState(m_state.get());
        return controller;
    }
    Q_INVOKABLE QObject *appState() const { return m_state.get(); }

private:
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first, while its folder still exists.
    std::unique_ptr<AppState> m_state;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    // Qt Quick Test finds this by name through the meta-object system, so it must stay an
    // invokable slot with this signature.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        qmlRegisterSingletonInstance("PelicoreTest", 1, 0, "KeySender", &m_sender);
        // Pictures go through the program's disk cache, kept in a folder of the test's own.
        engine->setNetworkAccessManagerFactory(&m_images);
        qmlRegisterSingletonInstance("PelicoreTest", 1, 0, "CatalogFixture", &m_catalog);
    }

private:
    KeySender m_sender;
    QTemporaryDir m_cacheDir;
    // Must follow m_cacheDir, whose path this initializer reads.
    ImageNetworkFactory m_images{m_cacheDir.filePath(QStringLiteral("images"))};
    CatalogFixture m_catalog;
};

QUICK_TEST_MAIN_WITH_SETUP(pelicore_qml, Setup)

#include "qml_test_main.moc"
