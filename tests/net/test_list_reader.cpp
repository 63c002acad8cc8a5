// The list reader with a row format of its own: wherever the rows sit and
// whichever keys a client names, the SIMD reader and the tree path give the
// same records, and both refuse a body that is not JSON.
#include "net/record_lists.h"

#include "domain/coerce.h"

#include <QTest>

using namespace coerce::detail;

namespace {

// Holds a row's values as they were read. Turning them into text or a flag is left to TagList, so
// both readers share the same conversion.
struct TagFields
{
    FieldValue key, label, adult;
};

// Ties each JSON key to the field it fills. A key not listed here is not read, as the row with
// stream_id and name shows.
constexpr FieldKey<TagFields> kTagKeys[] = {
    {"k", &TagFields::key},
    {"label", &TagFields::label, true},
    {"adult", &TagFields::adult},
};

// Rows of tags read as categories, wherever the body holds them.
struct TagList
{
    using Record = Category;
    using Fields = TagFields;
    recordlists::ListPlace place;
    static constexpr const auto &keys = kTagKeys;
    Category operator()(const TagFields &f) const
    {
        return Category{_asString(f.key), _asString(f.label, QStringLiteral("?")), _asCensored(f.adult)};
    }
};

// Turns records into text so that a failed comparison shows their content. The flag prints as 0 or
// 1: id 1 with name a, not censored, reads 1|a|0.
QStringList lines(const QList<Category> &list)
{
    QStringList out;
    for (const Category &c : list)
        out.append(c.id + QLatin1Char('|') + c.name + QLatin1Char('|') + QString::number(c.censored));
    return out;
}

// An empty array stands for "no name" and becomes a null pointer, since "" would itself be a
// possible JSON key. The pointers lead into the two arrays, which the caller keeps while it uses
// the format.
TagList formatOf(const QByteArray &envelope, const QByteArray &list)
{
    return TagList{{envelope.isEmpty() ? nullptr : envelope.constData(), list.isEmpty() ? nullptr : list.constData()}};
}

} // namespace

class TestListReader : public QObject
{
    Q_OBJECT
private slots:
    void rowsAtTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("simdReads");
        // The key may be a number or text and comes out as text either way. The bare 3 is no
        // object and gives no record.
        QTest::newRow("list at the top") << QByteArray(R"([{"k":1,"label":"a"},{"k":"2","label":null,"adult":1},3])")
                                         << QByteArray() << QByteArray() << QStringList{"1|a|0", "2|?|1"} << true;
        QTest::newRow("other keys are not read") << QByteArray(R"([{"stream_id":9,"name":"n","k":"x"}])") << QByteArray()
                                                 << QByteArray() << QStringList{"x|?|0"} << true;
        // The last value of a repeated member counts.
        QTest::newRow("repeated member") << QByteArray(R"([{"k":1,"label":"a","k":2}])") << QByteArray() << QByteArray()
                                         << QStringList{"2|a|0"} << true;
        QTest::newRow("in the envelope") << QByteArray(R"({"wrap":{"items":[{"k":5}]},"items":[{"k":6}]})")
                                         << QByteArray("wrap") << QByteArray("items") << QStringList{"5|?|0"} << true;
        // The envelope wins although a list of the same name comes first, so a reader cannot
        // settle on the first "items" it meets.
        QTest::newRow("envelope after the list") << QByteArray(R"({"items":[{"k":6}],"wrap":{"items":[{"k":5}]}})")
                                                 << QByteArray("wrap") << QByteArray("items") << QStringList{"5|?|0"}
                                                 << true;
        // Without the envelope member, the list is looked for in the body itself.
        QTest::newRow("no envelope") << QByteArray(R"({"n":1,"items":[{"k":6}]})") << QByteArray("wrap")
                                     << QByteArray("items") << QStringList{"6|?|0"} << true;
        // Once the envelope member is there, even empty, the outer list is no longer used. The
        // next row shows the same for an envelope that is a number.
        QTest::newRow("empty envelope wins") << QByteArray(R"({"items":[{"k":6}],"wrap":{}})") << QByteArray("wrap")
                                             << QByteArray("items") << QStringList{} << true;
        QTest::newRow("envelope not an object") << QByteArray(R"({"wrap":3,"items":[{"k":6}]})") << QByteArray("wrap")
                                                << QByteArray("items") << QStringList{} << true;
        QTest::newRow("repeated list in the envelope")
            << QByteArray(R"({"wrap":{"items":[{"k":1}],"items":[{"k":2}]}})") << QByteArray("wrap")
            << QByteArray("items") << QStringList{"2|?|0"} << true;
        QTest::newRow("list not a list") << QByteArray(R"({"wrap":{"items":{"k":1}}})") << QByteArray("wrap")
                                         << QByteArray("items") << QStringList{} << true;
        QTest::newRow("member list without envelope")
            << QByteArray(R"({"wrap":{"items":[{"k":1}]},"items":[{"k":2}]})") << QByteArray() << QByteArray("items")
            << QStringList{"2|?|0"} << true;
        // Here the outermost value is not of the kind the format names. simd::read returns no
        // value for it, while the other two calls give an empty list; the row below is the reverse
        // case.
        QTest::newRow("a list where an object was named") << QByteArray(R"([{"k":1}])") << QByteArray("wrap")
                                                           << QByteArray("items") << QStringList{} << false;
        QTest::newRow("an object where a list was named") << QByteArray(R"({"items":[{"k":1}]})") << QByteArray()
                                                          << QByteArray() << QStringList{} << false;
    }
    void rowsAtTheirPlace()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, envelope);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, expected);
        QFETCH(bool, simdReads);
        const TagList format = formatOf(envelope, list);
        // The same body goes through the combined read, the tree path and the SIMD reader, and
        // each result is held against the same lines.
        QCOMPARE(lines(recordlists::read(body, format)), expected);
        QCOMPARE(lines(recordlists::tree::read(jsondecode::decodeNow(body), format)), expected);
        const std::optional<QList<Category>> simd = recordlists::simd::read(body, format);
        // Checked separately from the records, so that a body the SIMD reader suddenly declines is
        // noticed even though read still gives the right list.
        QCOMPARE(simd.has_value(), simdReads);
        if (simd)
            QCOMPARE(lines(*simd), expected);
    }

    void notJsonRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut") << QByteArray(R"({"wrap":{"items":[{"k":1})");
        QTest::newRow("text after") << QByteArray(R"({"wrap":{"items":[]}} x)");
        // The broken value stands in a member the format does not name. Skipping a member must not
        // mean leaving its text unchecked.
        QTest::newRow("bad value in an unread member") << QByteArray(R"({"wrap":{"items":[],"x":nul}})");
    }
    void notJsonRefused()
    {
        QFETCH(QByteArray, body);
        const TagList format{{"wrap", "items"}};
        // The SIMD reader reports bad text by returning no value, as it does for an outermost
        // value of the wrong kind; only read turns this into an exception.
        QVERIFY(!recordlists::simd::read(body, format));
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, recordlists::read(body, format));
    }
};

QTEST_GUILESS_MAIN(TestListReader)
#include "test_list_reader.moc"
