// The SIMD list reader against the tree-based builders: same records from
// every recorded answer we hold and from a table of odd values, and the same
// refusal of bodies that are not JSON.
#include "net/json_decode.h"
#include "providers/stalker/stalker_records.h"
#include "providers/xtream/xtream_records.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

namespace {

const QString kOrigin = QStringLiteral("http://portal.test:8080");

QString optionalText(const std::optional<QString> &text)
{
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("<none>");
}

QString numbers(const QList<qint64> &list)
{
    QStringList parts;
    for (qint64 n : list)
        parts.append(QString::number(n));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Every field of every record, one line per record, so a difference names the row.
QStringList lines(const QList<LiveChannel> &list)
{
    QStringList out;
    for (const LiveChannel &c : list)
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(c.id)
                       .arg(c.name, optionalText(c.logoUrl), c.categoryId, numbers(c.categoryIdList))
                       .arg(c.number)
                       .arg(c.hasArchive)
                       .arg(c.locator)
                       .arg(c.censored));
    return out;
}

QStringList lines(const QList<Movie> &list)
{
    QStringList out;
    for (const Movie &m : list)
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                       .arg(m.id)
                       .arg(m.name, optionalText(m.posterUrl), m.categoryId, m.extension, m.rating, m.locator)
                       .arg(m.isSeries)
                       .arg(m.censored)
                       .arg(m.added));
    return out;
}

QStringList lines(const QList<Series> &list)
{
    QStringList out;
    for (const Series &s : list)
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(s.id)
                       .arg(s.name, optionalText(s.coverUrl), s.categoryId, s.plot, s.rating, s.locator, numbers(s.seasons)));
    return out;
}

// One list kind read both ways: lines of records, or "refused" when the body is not JSON.
struct Kind
{
    const char *name;
    std::function<QStringList(const QByteArray &)> fast;
    std::function<QStringList(const QJsonValue &)> tree;
    std::function<std::optional<QStringList>(const QByteArray &)> simd;
    bool listAtTop; // else an object holding it
};

template <typename T>
std::optional<QStringList> linesIfRead(const std::optional<QList<T>> &list)
{
    if (!list)
        return std::nullopt;
    return lines(*list);
}

template <typename T>
QStringList linesOrRefused(const std::function<QList<T>()> &build)
{
    try {
        return lines(build());
    } catch (const JsonDecodeError &) {
        return {QStringLiteral("refused")};
    }
}

const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {"xtream channels",
         [](const QByteArray &b) { return linesOrRefused<LiveChannel>([&] { return xtream::channels(b); }); },
         [](const QJsonValue &v) { return lines(recordlists::tree::read(v, xtream::ChannelList{})); },
         [](const QByteArray &b) { return linesIfRead(recordlists::simd::read(b, xtream::ChannelList{})); }, true},
        {"xtream movies",
         [](const QByteArray &b) { return linesOrRefused<Movie>([&] { return xtream::movies(b); }); },
         [](const QJsonValue &v) { return lines(recordlists::tree::read(v, xtream::MovieList{})); },
         [](const QByteArray &b) { return linesIfRead(recordlists::simd::read(b, xtream::MovieList{})); }, true},
        {"xtream series",
         [](const QByteArray &b) { return linesOrRefused<Series>([&] { return xtream::series(b); }); },
         [](const QJsonValue &v) { return lines(recordlists::tree::read(v, xtream::SeriesList{})); },
         [](const QByteArray &b) { return linesIfRead(recordlists::simd::read(b, xtream::SeriesList{})); }, true},
        {"stalker channels",
         [](const QByteArray &b) {
             return linesOrRefused<LiveChannel>([&] { return stalker::channels(b, kOrigin); });
         },
         [](const QJsonValue &v) { return lines(recordlists::tree::read(v, stalker::ChannelList{kOrigin})); },
         [](const QByteArray &b) { return linesIfRead(recordlists::simd::read(b, stalker::ChannelList{kOrigin})); }, false},
    };
    return all;
}

QStringList treeLines(const Kind &kind, const QByteArray &body)
{
    try {
        return kind.tree(jsondecode::decodeNow(body));
    } catch (const JsonDecodeError &) {
        return {QStringLiteral("refused")};
    }
}

// Both ways give the same; the SIMD reader itself read the body whenever
// the tree decoder took it and its top level is the list's (so a silent
// fallback cannot hide a difference), and never read a body the tree refused.
// Integers beyond 64 bits the SIMD parser does not read; it leaves those
// bodies to the tree decoder.
void compareBothWays(const Kind &kind, const QByteArray &body, bool mayDecline = false)
{
    const QStringList tree = treeLines(kind, body);
    QCOMPARE(kind.fast(body), tree);
    const std::optional<QStringList> simd = kind.simd(body);
    if (tree == QStringList{QStringLiteral("refused")}) {
        QVERIFY2(!simd, "the SIMD reader took a body the tree decoder refuses");
        return;
    }
    const QJsonValue top = jsondecode::decodeNow(body);
    if ((kind.listAtTop ? top.isArray() : top.isObject()) && !mayDecline) {
        QVERIFY2(simd, "the SIMD reader declined a body it should read");
        QCOMPARE(*simd, tree);
    } else {
        QVERIFY(!simd || *simd == tree);
    }
}

void addBodyRows(const QString &label, const QByteArray &body)
{
    for (qsizetype k = 0; k < kinds().size(); ++k)
        QTest::newRow(qPrintable(label + QLatin1String(" / ") + QLatin1String(kinds().at(k).name))) << body << k;
}

// Members each builder reads, with a plain value for each, so a row holds
// everything and one member at a time can be made odd.
const QList<QPair<QByteArray, QByteArray>> &plainRow()
{
    static const QList<QPair<QByteArray, QByteArray>> row = {
        {"stream_id", "101"},       {"series_id", "\"7\""},          {"id", "\"55\""},
        {"num", "3"},               {"number", "\"4\""},             {"name", "\"Ch\\u00e9 \\/ One\""},
        {"stream_icon", "\"http:\\/\\/img.test\\/a.png\""},          {"cover", "\"http://img.test/c.jpg\""},
        {"logo", "\"a.png\""},      {"category_id", "\"12\""},       {"category_ids", "[12, 40]"},
        {"tv_genre_id", "\"9\""},   {"tv_archive", "1"},             {"enable_tv_archive", "\"0\""},
        {"archive", "0"},           {"cmd", "\"ffrt http://localhost/ch/55\""},
        {"censored", "\"1\""},      {"container_extension", "\"mkv\""}, {"rating", "\"7.5\""},
        {"added", "\"1712345678\""}, {"plot", "\"A plot.\""},         {"stream_type", "\"live\""},
    };
    return row;
}

QByteArray object(const QList<QPair<QByteArray, QByteArray>> &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += '"' + key + "\":" + value;
    }
    return out + '}';
}

// Values servers send in the wrong shape, and values at the edges of what
// the decoders keep exactly.
const QList<QByteArray> &oddValueTexts()
{
    static const QList<QByteArray> values = {
        "null", "true", "false", "0", "1", "-1", "-0", "12", "12.0", "12.5", "-12.5", "1e2", "1E+2", "2.5e-3",
        "9007199254740993", "9223372036854775807", "-9223372036854775808", "9223372036854775808",
        "18446744073709551615", "18446744073709551616", "123456789012345678901234567890", "1.7976931348623157e308",
        "5e-324", "1712345678901",
        // 19 digits or more before the exponent (this simdjson misreads them itself).
        "7.00000000000000000001", "0.1000000000000000000001", "12345678901234567890.5", "-1.000000000000000000000e2",
        "22222.22222222222222", "1.234567890123456789e5",
        // Whole numbers written with a point or an exponent, which Qt keeps as integers.
        "40.7e15", "77e15", "1e18", "-9.223372036854775808e18", "9.223372036854775807e18", "-0.0", "\"\"", "\" \"", "\"0\"", "\"1\"", "\" 1 \"", "\"12\"", "\" 12 \"", "\"12.5\"",
        "\"0.0\"", "\"true\"", "\"TRUE\"", "\"abc\"", "\"1712345678901\"", "\"2024-04-05 19:34:38\"",
        "\"2024-04-05T19:34:38Z\"", "\"http://x.test/p.png\"", "\"/img/p.png\"", "\"\\u0000\"",
        "\"\\u00e9\\ud83d\\ude00\"", "\"\xc3\xa9\xe2\x82\xac\"", "\"a\\\"b\\\\c\\n\"", "[]", "[1]",
        "[\"3\", 4.9, \"x\", null, [5], {\"a\": 1}, true]", "{}", "{\"a\": [1, {\"b\": null}]}",
    };
    return values;
}

} // namespace

class TestRecordLists : public QObject
{
    Q_OBJECT
private slots:
    void recordedAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        const QString root = QStringLiteral(PELICORE_FIXTURES_DIR);
        if (!QDir(root).exists())
            QSKIP("recorded answers are not available");
        const QStringList xtream = QDir(root + QStringLiteral("/xtream")).entryList({QStringLiteral("*.json")});
        QVERIFY(!xtream.isEmpty());
        for (const QString &name : xtream) {
            QFile file(root + QStringLiteral("/xtream/") + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray body = file.readAll();
            addBodyRows(name, body);
            // A cut answer must be refused the same way.
            addBodyRows(name + QLatin1String(" cut"), body.left(body.size() / 2));
        }
        const QStringList stalker = QDir(root + QStringLiteral("/stalker")).entryList({QStringLiteral("*.jsonl")});
        QVERIFY(!stalker.isEmpty());
        for (const QString &name : stalker) {
            QFile file(root + QStringLiteral("/stalker/") + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            int line = 0;
            while (!file.atEnd()) {
                const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
                ++line;
                const QByteArray body = entry.value(QLatin1String("body")).toString().toUtf8();
                addBodyRows(QStringLiteral("%1:%2 %3").arg(name).arg(line).arg(entry.value(QLatin1String("name")).toString()),
                            body);
            }
        }
    }
    void recordedAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        compareBothWays(kinds().at(kind), body);
    }

    void recordedAnswersHoldRecords()
    {
        // The comparison above means little if the fast reader saw no rows.
        const QString root = QStringLiteral(PELICORE_FIXTURES_DIR);
        QFile live(root + QStringLiteral("/xtream/eternal_get_live_streams.json"));
        QFile series(root + QStringLiteral("/xtream/tnt_get_series.json"));
        if (!live.open(QIODevice::ReadOnly) || !series.open(QIODevice::ReadOnly))
            QSKIP("recorded answers are not available");
        QCOMPARE(xtream::channels(live.readAll()).size(), 2607);
        QCOMPARE(xtream::series(series.readAll()).size(), 106);
    }

    void oddValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        for (const QByteArray &value : oddValueTexts()) {
            // Each member in turn takes the odd value, then goes missing.
            QByteArray rows = "[" + object(plainRow());
            QByteArray stalkerRows = rows;
            for (qsizetype i = 0; i < plainRow().size(); ++i) {
                auto odd = plainRow();
                odd[i].second = value;
                rows += ',' + object(odd);
                auto missing = plainRow();
                missing.removeAt(i);
                rows += ',' + object(missing);
            }
            rows += ']';
            addBodyRows(QString::fromUtf8(value), rows);
            addBodyRows(QString::fromUtf8(value) + QLatin1String(" in envelope"),
                        "{\"js\":{\"total_items\":3,\"data\":" + rows + "},\"text\":" + value + "}");
            addBodyRows(QString::fromUtf8(value) + QLatin1String(" as envelope"), "{\"js\":" + value + "}");
            addBodyRows(QString::fromUtf8(value) + QLatin1String(" as list"), "{\"js\":{\"data\":" + value + "}}");
            addBodyRows(QString::fromUtf8(value) + QLatin1String(" as row"), "[" + value + "," + object(plainRow()) + "]");
        }
    }
    void oddValues()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        const Kind &k = kinds().at(kind);
        QVERIFY2(treeLines(k, body) != QStringList{QStringLiteral("refused")}, body.constData());
        const bool beyond64Bits = body.contains("18446744073709551616") || body.contains("123456789012345678901234567890");
        compareBothWays(k, body, beyond64Bits);
    }

    void oddShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        addBodyRows(QStringLiteral("repeated member"), "[{\"name\":\"a\",\"stream_id\":1,\"name\":\"b\"}]");
        addBodyRows(QStringLiteral("escaped key"), "[{\"n\\u0061me\":\"x\",\"stream\\u005fid\":\"5\"}]");
        addBodyRows(QStringLiteral("repeated envelope"),
                    "{\"js\":{\"data\":[{\"id\":1}]},\"js\":{\"data\":[{\"id\":2}],\"data\":[{\"id\":3}]}}");
        addBodyRows(QStringLiteral("data beside envelope"), "{\"data\":[{\"id\":1}],\"js\":false}");
        addBodyRows(QStringLiteral("no envelope"), "{\"data\":[{\"id\":1,\"name\":\"x\"}]}");
        addBodyRows(QStringLiteral("empty list"), "[]");
        addBodyRows(QStringLiteral("empty object"), "{}");
        addBodyRows(QStringLiteral("bare number"), "42");
        addBodyRows(QStringLiteral("bare string"), "\"[]\"");
        addBodyRows(QStringLiteral("spaces around"), " \r\n\t[{\"stream_id\":1}] \n");
        addBodyRows(QStringLiteral("recurring text plain and escaped"),
                    "[{\"category_id\":\"12\",\"container_extension\":\"mkv\",\"tv_genre_id\":\"9\"},"
                    "{\"category_id\":\"1\\u0032\",\"container_extension\":\"m\\u006bv\",\"tv_genre_id\":\"\\u0039\"},"
                    "{\"category_id\":\"12\",\"container_extension\":\"mkv\",\"tv_genre_id\":\"9\"}]");
    }
    void oddShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        compareBothWays(kinds().at(kind), body);
    }

    // Bodies of several megabytes are copied for the parser differently from
    // small ones; the odd rows, repeated past that size, read the same both
    // ways, and cut in the middle they are refused both ways.
    void largeBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        QByteArray rows;
        for (const QByteArray &value : oddValueTexts()) {
            if (value == "18446744073709551616" || value == "123456789012345678901234567890")
                continue; // integers beyond 64 bits: the SIMD reader leaves those bodies to the tree
            for (qsizetype i = 0; i < plainRow().size(); ++i) {
                auto odd = plainRow();
                odd[i].second = value;
                rows += (rows.isEmpty() ? "" : ",") + object(odd);
            }
        }
        QByteArray list = "[" + rows;
        while (list.size() < 9 * 512 * 1024)
            list += ',' + rows;
        list += ']';
        addBodyRows(QStringLiteral("odd rows, %1 bytes").arg(list.size()), list);
        addBodyRows(QStringLiteral("odd rows cut"), list.left(list.size() / 2));
        addBodyRows(QStringLiteral("odd rows in envelope"), "{\"js\":{\"data\":" + list + "}}");
    }
    void largeBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        compareBothWays(kinds().at(kind), body);
    }

    // Lists big enough to be read in parts at once: the same records as the
    // tree, also where texts and nested values hold what looks like a row's
    // end ("},{"), and refused where a part in the middle is not JSON.
    void bodiesReadInParts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        const QByteArray plain = object(plainRow());
        auto repeated = [](const QByteArray &rows) {
            QByteArray list = "[" + rows;
            while (list.size() < 10 * 1024 * 1024)
                list += ",\n " + rows;
            return list + "]";
        };
        QByteArray odd;
        for (const QByteArray &value : oddValueTexts()) {
            if (value == "18446744073709551616" || value == "123456789012345678901234567890")
                continue;
            auto row = plainRow();
            row[5].second = value;
            odd += (odd.isEmpty() ? "" : ",") + object(row);
        }
        // Row ends inside texts (with escaped quotes) and inside nested lists
        // of objects, densely, so most aimed cuts meet one of them first.
        auto trapped = plainRow();
        trapped[5].second = "\"" + QByteArray("x},{\\\"a\\\":1},{").repeated(2000) + "\"";
        trapped.append({"extra", "[" + QByteArray("{\"a\":[{\"b\":1},{\"c\":\"},{\"}]},").repeated(2000) + "{}]"});
        const QByteArray trap = object(trapped);
        for (qsizetype k = 0; k < kinds().size(); ++k) {
            if (!kinds().at(k).listAtTop)
                continue;
            const QString name = QLatin1String(kinds().at(k).name);
            QTest::newRow(qPrintable(QStringLiteral("odd rows / ") + name)) << repeated(odd) << k;
            QTest::newRow(qPrintable(QStringLiteral("traps / ") + name)) << repeated(trap + "," + plain) << k;
            QByteArray broken = repeated(plain);
            const qsizetype middle = broken.indexOf("\"name\"", broken.size() / 2);
            broken.insert(middle, "\"x\":nul,");
            QTest::newRow(qPrintable(QStringLiteral("bad literal in the middle / ") + name)) << broken << k;
            QByteArray unclosed = repeated(plain);
            unclosed.insert(unclosed.indexOf("\"name\"", unclosed.size() / 3), "\"x\":[{\"a\":1},");
            QTest::newRow(qPrintable(QStringLiteral("unclosed list in a row / ") + name)) << unclosed << k;
        }
    }
    void bodiesReadInParts()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        // The body is cut into parts, so the parts are what is compared.
        QVERIFY(recordlists::detail::rowParts(body, recordlists::ListPlace{}).size() >= 2);
        compareBothWays(kinds().at(kind), body);
    }

    // Bodies that are not JSON: both ways refuse them (the callers then give
    // their usual sentence); none of them may be read as a list.
    void notJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        const QByteArray row = object(plainRow());
        const QList<QPair<const char *, QByteArray>> bodies = {
            {"html page", "<html><body>502 Bad Gateway</body></html>"},
            {"plain text", "Authorization failed."},
            {"empty", ""},
            {"only spaces", "  \n "},
            {"cut in a string", "[" + row.left(row.size() - 20)},
            {"cut after a row", "[" + row + ","},
            {"unclosed list", "[" + row},
            {"text after the list", "[" + row + "] x"},
            {"second document", "[" + row + "][]"},
            {"trailing comma", "[" + row + ",]"},
            {"missing comma", "[{\"stream_id\":1 \"name\":\"a\"}]"},
            {"missing colon", "[{\"stream_id\" 1}]"},
            {"bad literal in an unread member", "[{\"stream_id\":1,\"custom_sid\":nul}]"},
            {"bad number in an unread member", "[{\"stream_id\":1,\"x\":01}]"},
            {"huge number in an unread member", "[{\"stream_id\":1,\"x\":1e400}]"},
            {"huge number in a read member", "[{\"stream_id\":1e400}]"},
            {"bad escape in an unread member", "[{\"stream_id\":1,\"x\":\"a\\qb\"}]"},
            {"unbalanced list in an unread member", "[{\"stream_id\":1,\"x\":[1,2}]"},
            {"missing comma in an unread list", "[{\"stream_id\":1,\"x\":[1 2]}]"},
            {"bad key in an unread object", "[{\"stream_id\":1,\"x\":{a:1}}]"},
            {"invalid UTF-8", "[{\"name\":\"a\xff\xfe\"}]"},
            {"invalid UTF-8 in an unread member", "[{\"stream_id\":1,\"x\":\"\xc3\"}]"},
            {"raw control character", "[{\"name\":\"a\x01z\"}]"},
            {"raw line break in a string", "[{\"name\":\"a\nz\"}]"},
            {"single quotes", "[{'name':'a'}]"},
            {"deep nesting", QByteArray(100'000, '[') + QByteArray(100'000, ']')},
            {"deep nesting in a row", "[{\"x\":" + QByteArray(5'000, '[') + QByteArray(5'000, ']') + "}]"},
            {"envelope cut", "{\"js\":{\"data\":[" + row},
            {"lone surrogate", "[{\"name\":\"\\ud800\"}]"},
            {"byte order mark", "\xef\xbb\xbf[" + row + "]"},
        };
        for (const auto &[label, body] : bodies)
            addBodyRows(QString::fromLatin1(label), body);
    }
    // Bodies Qt's decoder alone would take: refused both ways, not merely
    // read the same way twice (channel names would carry control bytes).
    void strictBodiesRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kind");
        const QList<QPair<const char *, QByteArray>> bodies = {
            {"raw control byte in a name", "[{\"name\":\"a\x01z\"}]"},
            {"raw control byte in an unread member", "[{\"stream_id\":1,\"x\":\"\x1f\"}]"},
            {"unknown escape in a name", "[{\"name\":\"a\\qz\"}]"},
            {"lone high surrogate", "[{\"name\":\"\\ud800\"}]"},
            {"lone low surrogate", "[{\"name\":\"\\udfff x\"}]"},
            {"number without a leading digit", "[{\"stream_id\":.2}]"},
            {"number with a leading zero", "[{\"stream_id\":012}]"},
            {"number rounding to zero", "[{\"stream_id\":1,\"x\":2.4e-324}]"},
            {"number rounding to zero in a read member", "[{\"stream_id\":1e-400}]"},
            {"envelope with a control byte", "{\"js\":{\"data\":[{\"name\":\"a\x02\"}]}}"},
        };
        for (const auto &[label, body] : bodies)
            addBodyRows(QString::fromLatin1(label), body);
    }
    void strictBodiesRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        const Kind &k = kinds().at(kind);
        QCOMPARE(k.fast(body), QStringList{QStringLiteral("refused")});
        QCOMPARE(treeLines(k, body), QStringList{QStringLiteral("refused")});
        QVERIFY(!k.simd(body));
    }

    void notJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kind);
        const Kind &k = kinds().at(kind);
        QCOMPARE(k.fast(body), treeLines(k, body));
        // The SIMD reader never reads more than the tree decoder takes.
        const std::optional<QStringList> simd = k.simd(body);
        if (simd)
            QCOMPARE(*simd, treeLines(k, body));
    }
};

QTEST_GUILESS_MAIN(TestRecordLists)
#include "test_record_lists.moc"
