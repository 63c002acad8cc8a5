#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pelicore_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_LoginPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_DownloadsPlugin)

// Key events QML's TestCase cannot make: a key held down (auto-repeat).
class KeySender : public QObject
{
    Q_OBJECT
public:
    // One key-down, `repeats` auto-repeated key-downs, then the key-up, all
    // delivered to the item's window like real keyboard input.
    Q_INVOKABLE void hold(QQuickItem *item, int key, int repeats)
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return;
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, false);
        QGuiApplication::sendEvent(window, &down);
        for (int i = 0; i < repeats; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QGuiApplication::sendEvent(window, &repeat);
        }
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
        QGuiApplication::sendEvent(window, &up);
    }
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        qmlRegisterSingletonInstance("PelicoreTest", 1, 0, "KeySender", &m_sender);
    }

private:
    KeySender m_sender;
};

QUICK_TEST_MAIN_WITH_SETUP(pelicore_qml, Setup)

#include "qml_test_main.moc"
