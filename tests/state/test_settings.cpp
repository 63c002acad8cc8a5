#include "state/app_state.h"

#include "core/software_decoding.h"
#include "support/wait_for.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

// A value of the setting's type other than `value`.
QVariant otherThan(bool value)
{
    return !value;
}

QVariant otherThan(const QString &value)
{
    return QString(value + QStringLiteral("-other"));
}

// One declared setting, reached through the declaration list only.
struct Declared
{
    QVariant fallback;
    QMetaType type;
    std::function<void(Settings &, const QVariant &)> set;
    std::function<QVariant(const Storage &)> stored;
};

const std::map<QByteArray, Declared> &declared()
{
    static const std::map<QByteArray, Declared> table{
#define PELICORE_TEST_ROW(Type, name, Name, key, fallback)                                                             \
    {#name,                                                                                                            \
     {QVariant::fromValue(Type(fallback)), QMetaType::fromType<Type>(),                                                \
      [](Settings &s, const QVariant &v) { s.set##Name(v.value<Type>()); },                                            \
      [](const Storage &s) { return QVariant::fromValue(s.load##Name()); }}},
        PELICORE_SETTINGS(PELICORE_TEST_ROW)
#undef PELICORE_TEST_ROW
    };
    return table;
}

QVariant otherValue(const QVariant &fallback)
{
    if (fallback.typeId() == QMetaType::Int)
        return fallback.toInt() + 1;
    return fallback.typeId() == QMetaType::Bool ? otherThan(fallback.toBool()) : otherThan(fallback.toString());
}

} // namespace

// Every setting of the declaration list, as QML and the store see it.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        setSoftwareDecoding(false);
    }
    void cleanup() { m_dir.reset(); }

    // Settings has exactly the declared properties, each typed, read-only
    // from QML and with its own notify signal.
    void propertiesAreTheDeclaration()
    {
        AppState state(m_dir->path());
        const QMetaObject *meta = state.settings().metaObject();
        QList<QByteArray> properties;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            properties << p.name();
            QVERIFY2(declared().count(p.name()), p.name());
            QCOMPARE(p.metaType(), declared().at(p.name()).type);
            QVERIFY(!p.isWritable());
            QVERIFY(p.hasNotifySignal());
            QCOMPARE(p.notifySignal().name(), QByteArray(p.name()) + "Changed");
        }
        QCOMPARE(properties.size(), qsizetype(declared().size()));
        // Reachable from QML through the state's constant part.
        const int index = state.metaObject()->indexOfProperty("settings");
        QVERIFY(index >= 0);
        QVERIFY(state.metaObject()->property(index).isConstant());
        QCOMPARE(state.property("settings").value<Settings *>(), &state.settings());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const auto &[name, setting] : declared())
            QTest::newRow(name.constData()) << name;
    }

    // Default before and after start-up, one notification per change and
    // none for the same value again, and the value back after a restart.
    void roundTrip()
    {
        QFETCH(QByteArray, name);
        const Declared &setting = declared().at(name);
        const QVariant other = otherValue(setting.fallback);
        QVERIFY(other != setting.fallback);

        auto state = std::make_unique<AppState>(m_dir->path());
        Settings &settings = state->settings();
        const QMetaProperty property = settings.metaObject()->property(settings.metaObject()->indexOfProperty(name));
        QCOMPARE(property.read(&settings), setting.fallback);
        QSignalSpy notified(&settings, property.notifySignal());
        QSignalSpy changed(state.get(), &AppState::changed);
        waitFor(state->tryAutoLogin(), 5000);
        QCOMPARE(property.read(&settings), setting.fallback);
        QCOMPARE(setting.stored(state->storage()), setting.fallback);
        QCOMPARE(notified.size(), 0);
        QCOMPARE(changed.size(), 1);

        setting.set(settings, other);
        QCOMPARE(property.read(&settings), other);
        QCOMPARE(notified.size(), 1);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(setting.stored(Storage(m_dir->path())), other);

        // The same value again: saved, one changed(), no notification.
        setting.set(settings, other);
        QCOMPARE(notified.size(), 1);
        QCOMPARE(changed.size(), 3);

        // A restart reads it back and announces it once, within one changed().
        state = std::make_unique<AppState>(m_dir->path());
        QSignalSpy reloaded(&state->settings(), property.notifySignal());
        QSignalSpy reloadChanged(state.get(), &AppState::changed);
        waitFor(state->tryAutoLogin(), 5000);
        QCOMPARE(property.read(&state->settings()), other);
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(reloadChanged.size(), 1);

        setting.set(state->settings(), setting.fallback);
        QCOMPARE(property.read(&state->settings()), setting.fallback);
        QCOMPARE(reloaded.size(), 2);
        QCOMPARE(setting.stored(Storage(m_dir->path())), setting.fallback);
    }

    // The one setting another layer reads: the engines' decoding switch
    // follows it from start-up on.
    void softwareDecodeReachesTheEngines()
    {
        Storage(m_dir->path()).saveSoftwareDecode(true);
        AppState state(m_dir->path());
        QVERIFY(!softwareDecoding());
        waitFor(state.tryAutoLogin(), 5000);
        QVERIFY(softwareDecoding());
        state.settings().setSoftwareDecode(false);
        QVERIFY(!softwareDecoding());
        state.settings().setSoftwareDecode(true);
        QVERIFY(softwareDecoding());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
