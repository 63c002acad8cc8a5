/*
 * Round-trips settings, saved services, favourites, the adult PIN and connection times through
 * Storage, and checks the raw text that lands in the store. Many tests plant text with writeText,
 * which goes past the typed savers, and then read it with the typed loaders; others save typed
 * values and inspect them with readText. Opening a second Storage on the same folder shows that a
 * value reached the disk. The service kinds must be registered before a saved service is read,
 * which initTestCase does once, while init and cleanup swap the folder held in m_dir around each
 * run. The declared settings are tested through one macro list, expanded again for the rows, the
 * loads and the saves.
 */
#include "providers/m3u/m3u_profile.h"
#include "providers/service_kind.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "storage/storage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Each test gets its own folder, so every Storage here starts from an empty store.
class TestStorage : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;

    // Bytes of the whole database folder, to check that secrets never land there in clear.
    QByteArray everythingOnDisk() const
    {
        QByteArray all;
        // Takes in every regular file of the folder, not just the database, so side files that
        // SQLite may keep next to it are searched too. A file that cannot be opened is skipped and
        // adds nothing to the result.
        for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files)) {
            QFile f(QDir(m_dir->path()).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

private slots:
    // The store reads saved services through the kinds' readers.
    void initTestCase() { registerServiceKinds(); }
    // Qt Test calls this before each test function and, for data-driven ones, before each row, so
    // rows cannot see each other's data.
    void init() { m_dir = new QTemporaryDir; }
    void cleanup()
    {
        // Deleting the QTemporaryDir removes the folder with its contents. The Storage objects are
        // locals of the test function, so they are gone by this point.
        delete m_dir;
        m_dir = nullptr;
    }

    // Nothing is written before the reads, so each value here is the loader's own fallback. A
    // changed default shows up here first, including for users who never touched the setting.
    void emptyStoreDefaults()
    {
        Storage s(m_dir->path());
        QVERIFY(s.loadServices().isEmpty());
        QVERIFY(!s.loadProfile());
        QCOMPARE(s.loadSort(QStringLiteral("live")), SortMode::defaultOrder);
        QCOMPARE(s.loadSort(QStringLiteral("movies")), SortMode::defaultOrder);
        QCOMPARE(s.loadPlayerPref(), QStringLiteral("auto"));
        QVERIFY(s.loadAdultLock());
        // With no PIN stored, the built-in one is accepted and others are still refused.
        QVERIFY(s.checkAdultPin(QStringLiteral("8746")));
        QVERIFY(!s.checkAdultPin(QStringLiteral("0000")));
        QVERIFY(!s.loadSoftwareDecode());
        QVERIFY(!s.loadPreviewInWindow());
        QVERIFY(s.loadChannelsAsList());
        QVERIFY(s.loadClassicUi());
        QVERIFY(s.loadReadableChips());
        QVERIFY(s.loadHomePreview());
        QVERIFY(s.loadLastConnected().isEmpty());
        QVERIFY(s.loadFavorites(QStringLiteral("x")).isEmpty());
        // The file is private to the user.
        QCOMPARE(QFileInfo(s.databasePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    }

    void flagsAndSortRoundTrip()
    {
        Storage s(m_dir->path());
        s.saveSoftwareDecode(true);
        s.saveAdultLock(false);
        s.saveReadableChips(false);
        s.saveSort(QStringLiteral("movies"), SortMode::nameDesc);
        s.savePlayerPref(QStringLiteral("libmpv"));
        Storage other(m_dir->path()); // a second object sees the same data
        QVERIFY(other.loadSoftwareDecode());
        QVERIFY(!other.loadAdultLock());
        QVERIFY(!other.loadReadableChips());
        QCOMPARE(other.loadSort(QStringLiteral("movies")), SortMode::nameDesc);
        // Each section has its own sort key: saving one for movies leaves live at its default.
        QCOMPARE(other.loadSort(QStringLiteral("live")), SortMode::defaultOrder);
        QCOMPARE(other.loadPlayerPref(), QStringLiteral("libmpv"));
        // Text that names no sort mode reads as the default order instead of failing.
        s.writeText(QStringLiteral("pelicore_sort_live"), QStringLiteral("sideways"));
        QCOMPARE(s.loadSort(QStringLiteral("live")), SortMode::defaultOrder);
        // Switches are stored as the words true and false, so a hand-written or older value must
        // use the same words.
        QCOMPARE(s.readText(QStringLiteral("readable_chips")).value(), QStringLiteral("false"));
    }

    void servicesList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("count");
        // Bad entries are dropped one by one without losing the good one: the second object lacks
        // what identifies a service and 5 is no object, so three elements give a count of 1.
        QTest::newRow("one valid, one without type and username, a number")
            << R"([{"type":"xtream","host":"h","username":"u","password":"p"},{"host":"h"},5])" << 1;
        QTest::newRow("nonsense") << "nonsense" << 0;
        // The object alone is not enough: the top level must be an array, so nothing is read from
        // it.
        QTest::newRow("not an array") << R"({"type":"xtream"})" << 0;
        // The username is a number here. The entry is dropped rather than converted, which leaves
        // 0.
        QTest::newRow("a field of the wrong type") << R"([{"type":"xtream","host":"h","username":7}])" << 0;
        // An entry without a type is taken as xtream, and its unprotected password does not make
        // it invalid.
        QTest::newRow("legacy plain password and no type") << R"([{"host":"h","username":"u","password":"p"}])" << 1;
    }
    void servicesList()
    {
        QFETCH(QString, stored);
        QFETCH(int, count);
        Storage s(m_dir->path());
        s.writeText(QStringLiteral("pelicore_services"), stored);
        QCOMPARE(s.loadServices().size(), count);
    }

    void storedServiceOfEachKind_data()
    {
        // The columns are the stored text, the id built from it, the key of its kind, and the
        // exact text that toJson gives back.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("again");
        // The id normalises the host while the JSON keeps it as typed: "tv.example/" gains the
        // https scheme and loses its slash in the id, yet is written back unchanged. The password
        // is in clear in toJson, so protecting it is the job of Storage's savers.
        QTest::newRow("xtream")
            << R"({"type":"xtream","host":"tv.example/","username":"bob","password":"pw"})"
            << "xtream|https://tv.example|bob" << "xtream"
            << QByteArray(R"({"type":"xtream","host":"tv.example/","username":"bob","password":"pw"})");
        // The missing type is filled in when the profile is written again, and the id equals that
        // of the typed row, so both forms count as the same service.
        QTest::newRow("xtream of no type")
            << R"({"host":"tv.example","username":"bob","password":"pw"})"
            << "xtream|https://tv.example|bob" << "xtream"
            << QByteArray(R"({"type":"xtream","host":"tv.example","username":"bob","password":"pw"})");
        // The MAC is put in upper case with colons for the id only; the JSON keeps the twelve
        // plain digits. The escaped slashes in the stored text are read as ordinary ones and
        // written back without the escapes.
        QTest::newRow("stalker")
            << R"({"type":"stalker","portal":"http:\/\/p/c/","mac":"001a79aabbcc","serial":"S","device_id":"D","device_id2":"E","signature":"G"})"
            << "stalker|http:/" "/p/c/|00:1A:79:AA:BB:CC" << "stalker"
            << QByteArray("{\"type\":\"stalker\",\"portal\":\"http:/" "/p/c/\",\"mac\":\"001a79aabbcc\",\"serial\":\"S\","
                          "\"device_id\":\"D\",\"device_id2\":\"E\",\"signature\":\"G\"}");
        // The id holds the first 32 hex digits, 16 bytes, of the SHA-256 of the playlist address,
        // so the address itself cannot be read from it. The name plays no part, so renaming a
        // playlist keeps its id.
        QTest::newRow("m3u")
            << R"({"type":"m3u","name":"Home","playlist":"/tmp/list.m3u","guide":""})"
            << "m3u|" + QString::fromLatin1(QCryptographicHash::hash("/tmp/list.m3u", QCryptographicHash::Sha256).toHex().left(32))
            << "m3u" << QByteArray(R"({"type":"m3u","name":"Home","playlist":"/tmp/list.m3u","guide":""})");
    }
    void storedServiceOfEachKind()
    {
        QFETCH(QString, stored);
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(QByteArray, again);
        Storage s(m_dir->path());
        // The same object is stored once as a one-element list and once as the current profile,
        // because the two are loaded by different calls that must agree.
        s.writeText(QStringLiteral("pelicore_services"), QLatin1Char('[') + stored + QLatin1Char(']'));
        s.writeText(QStringLiteral("pelicore_profile"), stored);
        const QList<ServiceProfilePtr> services = s.loadServices();
        QCOMPARE(services.size(), 1);
        const ServiceProfilePtr profile = s.loadProfile();
        QVERIFY(profile);
        for (const ServiceProfilePtr &read : {services.first(), profile}) {
            QCOMPARE(read->id(), id);
            QCOMPARE(serviceKind(read->kind()).key, kind);
            // This compares text, so the order of the fields counts as well as their values.
            QCOMPARE(read->toJson().toJsonText(), again);
        }
    }

    void passwordsAreProtectedAtRest()
    {
        Storage s(m_dir->path());
        const QString secret = QStringLiteral("s3cr3t-pa55+word");
        // Written raw, so that the password is in clear in the store before the first load.
        s.writeText(QStringLiteral("pelicore_services"),
                    QStringLiteral(R"([{"type":"xtream","host":"h","username":"u","password":"%1"}])").arg(secret));
        // A plain password from an earlier version is read as it is…
        auto services = s.loadServices();
        QCOMPARE(services.size(), 1);
        // The cast is unchecked and relies on the stored type being xtream.
        QCOMPARE(static_cast<const XtreamProfile &>(*services.first()).password, secret);
        // …and the next write protects it.
        s.saveServices(services);
        // The list and the current profile are separate entries, each with its own copy of the
        // password, so both are saved and both are checked.
        s.saveProfile(*services.first());
        const QString storedServices = s.readText(QStringLiteral("pelicore_services")).value();
        const QString storedProfile = s.readText(QStringLiteral("pelicore_profile")).value();
        QVERIFY(!storedServices.contains(secret));
        QVERIFY(!storedProfile.contains(secret));
        // Only the password is protected: the fields before it stay readable and in their fixed
        // order.
        QVERIFY(storedServices.contains(QStringLiteral("\"type\":\"xtream\",\"host\":\"h\",\"username\":\"u\",\"password\":")));
        QCOMPARE(static_cast<const XtreamProfile &>(*s.loadServices().first()).password, secret);
        QCOMPARE(static_cast<const XtreamProfile &>(*s.loadProfile()).password, secret);
        QCOMPARE(s.loadProfile()->id(), services.first()->id());
        // The key file is private.
        QCOMPARE(QFileInfo(m_dir->filePath(QStringLiteral("secret.key"))).permissions()
                     & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        // A protected value from another user's key does not decode into garbage.
        QFile::remove(m_dir->filePath(QStringLiteral("secret.key")));
        // Without its key the password comes back empty, but the profile itself still loads, so
        // the user has only the password to enter again. The same Storage object is asked, so a
        // key kept in memory since the earlier saves would make this check fail.
        QCOMPARE(static_cast<const XtreamProfile &>(*s.loadProfile()).password, QString());
        s.clearProfile();
        QVERIFY(!s.loadProfile());
    }

    // A playlist address can carry the user name and password in its query, so the playlist and
    // guide addresses need the same protection as a password field.
    void playlistAddressesAreProtectedAtRest()
    {
        Storage s(m_dir->path());
        auto playlist = std::make_shared<M3uProfile>();
        playlist->name = QStringLiteral("Home");
        playlist->playlist = QStringLiteral("http://p.test/get.php?username=u&password=s3cr3t");
        playlist->guide = QStringLiteral("http://p.test/xmltv.php?username=u&password=s3cr3t");
        s.saveServices({playlist});
        s.saveProfile(*playlist);
        QVERIFY(!s.readText(QStringLiteral("pelicore_services")).value().contains(QStringLiteral("s3cr3t")));
        QVERIFY(!s.readText(QStringLiteral("pelicore_profile")).value().contains(QStringLiteral("s3cr3t")));
        QVERIFY(!playlist->id().contains(QStringLiteral("s3cr3t"))); // ids name store keys
        const QList<ServiceProfilePtr> loaded = s.loadServices();
        // The cast is checked here: a reader that built another kind of profile gives null and
        // fails on the next line.
        const auto *back = dynamic_cast<const M3uProfile *>(loaded.first().get());
        QVERIFY(back);
        QCOMPARE(back->name, QStringLiteral("Home"));
        QCOMPARE(back->playlist, playlist->playlist);
        QCOMPARE(back->guide, playlist->guide);
        // The id must survive the round trip, since favourites are stored under keys made from it
        // and a changed id would lose them.
        QCOMPARE(s.loadProfile()->id(), playlist->id());
    }

    void pinIsNeverStoredPlain()
    {
        Storage s(m_dir->path());
        // A null text under the PIN key counts as no PIN, so the built-in one still applies.
        s.writeText(QStringLiteral("pelicore_adult_pin"), QString());
        QVERIFY(s.checkAdultPin(QStringLiteral("8746")));
        s.saveAdultPin(QStringLiteral("4321"));
        QVERIFY(!s.readText(QStringLiteral("pelicore_adult_pin")).value().contains(QStringLiteral("4321")));
        QVERIFY(s.checkAdultPin(QStringLiteral("4321")));
        // Once the user has set a PIN, the built-in one no longer opens the lock.
        QVERIFY(!s.checkAdultPin(QStringLiteral("8746")));
        // A plain PIN from an earlier version still works and is replaced by its digest.
        s.writeText(QStringLiteral("pelicore_adult_pin"), QStringLiteral("1111"));
        // A wrong guess is enough to trigger the replacement: the check fails, yet the plain text
        // is already gone on the next line, and the right PIN then matches the digest.
        QVERIFY(!s.checkAdultPin(QStringLiteral("2222")));
        QVERIFY(!s.readText(QStringLiteral("pelicore_adult_pin")).value().contains(QStringLiteral("1111")));
        QVERIFY(s.checkAdultPin(QStringLiteral("1111")));
        // Searches the raw bytes of the files, where SQLite may leave old values in freed space.
        // Only the PIN set through saveAdultPin can be looked for, because the test itself wrote
        // the other one in clear.
        QVERIFY(!everythingOnDisk().contains("4321"));
    }

    void favouritesPerServiceAndLegacy()
    {
        Storage s(m_dir->path());
        const QString a = QStringLiteral("xtream|https://h|u");
        const QString b = QStringLiteral("stalker|http://p/c/|00:1A:79:AA:BB:CC");
        // The older list has no service in its key and serves a service that has no list of its
        // own. Of its four entries "abc" is no number, "-3" is negative and the second "5" is a
        // duplicate, which leaves the set {5}.
        s.writeText(QStringLiteral("pelicore_favorites"), QStringLiteral(R"(["5","abc","-3","5"])"));
        QCOMPARE(s.loadFavorites(a), (ChannelIdSet{5}));
        // Saving an empty set still stores an entry. Were it left out, the older list would come
        // back after the user removed the last favourite.
        s.saveFavorites(a, {});
        QVERIFY(s.loadFavorites(a).isEmpty()); // the legacy list is no longer consulted
        s.saveFavorites(b, {9, 3});
        QCOMPARE(s.loadFavorites(b), (ChannelIdSet{9, 3}));
        QVERIFY(s.readText(QStringLiteral("pelicore_favorites_") + b).has_value());

        Movie m;
        m.id = 42;
        m.name = QStringLiteral("Film");
        // The flag is set wrongly on purpose: an item read from the movie list is a movie whatever
        // it said when saved.
        m.isSeries = true;
        s.saveMovieFavorites(a, {m});
        const QList<Movie> movies = s.loadMovieFavorites(a);
        QCOMPARE(movies.size(), 1);
        QCOMPARE(movies.first().id, 42);
        QVERIFY(!movies.first().isSeries);
        QVERIFY(s.loadMovieFavorites(b).isEmpty());

        // The older series list is used in the same way. An id given as text is accepted, "7"
        // becoming 7, and the bare 3 is dropped.
        s.writeText(QStringLiteral("pelicore_series_favorites"), QStringLiteral(R"([{"series_id":"7","name":"Old"},3])"));
        QCOMPARE(s.loadSeriesFavorites(b).size(), 1);
        QCOMPARE(s.loadSeriesFavorites(b).first().id, 7);
        // A damaged list of the service's own reads as empty and does not fall back to the older
        // list, which still holds one series at this point.
        s.writeText(QStringLiteral("pelicore_series_favorites_") + b, QStringLiteral("{broken"));
        QVERIFY(s.loadSeriesFavorites(b).isEmpty());
    }

    void lastConnected()
    {
        Storage s(m_dir->path());
        // "never" is not a date, so only "a" is read. Marking a new service then keeps "a" and
        // gives two entries.
        s.writeText(QStringLiteral("pelicore_last_connected"), QStringLiteral(R"({"a":"2024-01-01T10:00:00Z","b":"never"})"));
        QCOMPARE(s.loadLastConnected().size(), 1);
        s.markConnected(QStringLiteral("c|d"));
        const auto map = s.loadLastConnected();
        QCOMPARE(map.size(), 2);
        // The time is compared within a minute, as the clock moves on between the call and the
        // check.
        QVERIFY(qAbs(map.value(QStringLiteral("c|d")).secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(s.readText(QStringLiteral("pelicore_last_connected")).value().contains(QStringLiteral("Z\"")));
    }

    // Service ids become part of the store's keys, and they contain what the user typed. The quote
    // in this id would end an SQL literal if the key were pasted into the statement, so the set
    // must be found again under exactly the same id.
    void keysHoldAnyCharacter()
    {
        Storage s(m_dir->path());
        const QString id = QStringLiteral("xtream|https://h/'; DROP TABLE prefs; --|u\"");
        s.saveFavorites(id, {1});
        QCOMPARE(s.loadFavorites(id), (ChannelIdSet{1}));
        QVERIFY(s.loadAdultLock());
    }

    void corruptFileIsMovedAside()
    {
        const QString path = m_dir->filePath(QStringLiteral("preferences.sqlite"));
        {
            // The inner block closes the file, and so flushes the bytes, before Storage opens it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // An SQLite database starts with a fixed text header, which 4096 equal bytes do not
            // have, so opening it as a database has to fail.
            f.write(QByteArray(4096, '\x5a'));
        }
        Storage s(m_dir->path());
        QVERIFY(s.loadServices().isEmpty());
        QVERIFY(s.checkAdultPin(QStringLiteral("8746")));
        // The replacement store must take writes too, not merely answer with defaults.
        s.saveAdultLock(false);
        QVERIFY(!s.loadAdultLock());
        // The ending after the dash varies, so the file is found by pattern. Exactly one match
        // means that opening the store moved the bad file once.
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("preferences.sqlite.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir->filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The moved file keeps its bytes unchanged, so its contents can still be examined or
        // recovered.
        QCOMPARE(kept.readAll(), QByteArray(4096, '\x5a'));
    }

    // Every declared setting: its default from an empty store and for text
    // that is no value of its type, its text under its own key, and the value
    // back through another object on the same folder.
    void declaredSettingsRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QVariant>("other");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QVariant>("unreadable"); // what "sideways" at the key reads as
// Makes one row per setting, tagged with the setting's name. For a switch that defaults to true,
// the row holds true, then false with the text "false", and true again as the reading of
// "sideways".
#define PELICORE_TEST_ROW(Type, name, Name, key, fallback)                                                             \
    QTest::newRow(#name) << QStringLiteral(key) << QVariant::fromValue(Type(fallback))                                 \
                         << otherThan(Type(fallback)) << textOf(otherThan(Type(fallback)))                              \
                         << unreadableAs(Type(fallback));
        // A setting added to the list gets its row here by itself, but its type needs overloads of
        // otherThan and unreadableAs or this does not compile.
        PELICORE_SETTINGS(PELICORE_TEST_ROW)
#undef PELICORE_TEST_ROW
    }
    void declaredSettingsRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, fallback);
        QFETCH(QVariant, other);
        QFETCH(QString, otherText);
        QFETCH(QVariant, unreadable);
        // The row's tag is the setting's name, which load and save use to pick the matching
        // accessor.
        const QByteArray tag = QTest::currentDataTag();
        Storage s(m_dir->path());
        // The key must be absent at first, otherwise the next line would test a stored value and
        // not the default.
        QVERIFY(!s.readText(key));
        QCOMPARE(load(s, tag), fallback);
        s.writeText(key, QStringLiteral("sideways"));
        QCOMPARE(load(s, tag), unreadable);
        save(s, tag, other);
        QCOMPARE(s.readText(key).value_or(QString()), otherText);
        // A fresh Storage is opened for the read, so the value has to come from the folder and not
        // from the memory of the object that saved it.
        QCOMPARE(load(Storage(m_dir->path()), tag), other);
        // Going back to the default must overwrite the other value.
        save(s, tag, fallback);
        QCOMPARE(load(Storage(m_dir->path()), tag), fallback);
    }

    // Stores written by earlier versions keep their settings: every declared
    // setting lives under the key it always had.
    void declaredKeysAreTheStoredOnes()
    {
        const QMap<QString, QString> earlier{
            {"playerPref", "pelicore_player_pref"},           {"homePreview", "pelicore_home_preview"},
            {"readableChips", "readable_chips"},              {"classicUi", "pelicore_classic_ui"},
            {"channelsAsList", "pelicore_channels_as_list"}, {"previewInWindow", "pelicore_preview_in_window"},
            {"softwareDecode", "pelicore_software_decode"}};
        // Collects the keys as the list declares them now. The loop below runs over the earlier
        // names only, so new settings need no entry, while a renamed or removed one yields an
        // empty key and fails.
        QMap<QString, QString> declared;
#define PELICORE_TEST_KEY(Type, name, Name, key, fallback) declared.insert(QStringLiteral(#name), QStringLiteral(key));
        PELICORE_SETTINGS(PELICORE_TEST_KEY)
#undef PELICORE_TEST_KEY
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
            QCOMPARE(declared.value(it.key()), it.value());
    }

private:
    // The value must differ from the default, or the round trip could not tell a saved value from
    // a fallback.
    static QVariant otherThan(bool value) { return !value; }
    // The explicit QString makes sure the variant holds a string, even where joining with + yields
    // a temporary builder type.
    static QVariant otherThan(const QString &value) { return QString(value + QStringLiteral("-other")); }
    static QVariant otherThan(int value) { return value + 1; }
    // Gives the text expected in the store, worked out apart from Storage so that a change of the
    // stored format is noticed.
    static QString textOf(const QVariant &value)
    {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return value.toString();
    }
    // A text setting keeps whatever text is stored; a switch falls back to its default.
    static QVariant unreadableAs(bool fallback) { return fallback; }
    // Must be the same word that declaredSettingsRoundTrip writes to the key.
    static QVariant unreadableAs(const QString &) { return QStringLiteral("sideways"); }
    // A count falls back to its default too.
    static QVariant unreadableAs(int fallback) { return fallback; }

    // The declared setting named `name`, through the store's own access.
    static QVariant load(const Storage &s, const QByteArray &name)
    {
// Expands to one comparison per setting, each returning from its own loader. The variant keeps the
// declared type, so it compares properly with the fallback from the row; an unknown name gives an
// invalid variant.
#define PELICORE_TEST_LOAD(Type, settingName, Name, key, fallback)                                                     \
    if (name == #settingName)                                                                                          \
        return QVariant::fromValue(s.load##Name());
        PELICORE_SETTINGS(PELICORE_TEST_LOAD)
#undef PELICORE_TEST_LOAD
        return {};
    }
    static void save(const Storage &s, const QByteArray &name, const QVariant &value)
    {
// The variant is turned back into the declared type before the call. A name that matches no
// setting saves nothing, and the read that follows in the test would then fail.
#define PELICORE_TEST_SAVE(Type, settingName, Name, key, fallback)                                                     \
    if (name == #settingName)                                                                                          \
        s.save##Name(value.value<Type>());
        PELICORE_SETTINGS(PELICORE_TEST_SAVE)
#undef PELICORE_TEST_SAVE
    }
};

// The guiless main sets up a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
