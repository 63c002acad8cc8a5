// The guide reader's own scanner against the reader it replaced (built on
// QXmlStreamReader, kept in xmltv_qt_reference.h for this comparison): the
// same records, or a failure on the same documents, for the recorded
// guides, generated ones, and hostile ones (malformed, cut short, huge,
// mutated at random).
#include "providers/m3u/xmltv_guide.h"
#include "providers/xmltv_qt_reference.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

namespace {

// Midday on 2024-05-01 is the fixed "now", so results do not depend on the day the tests run. The
// hand-written programmes below that start at 20240501110000 lie one hour before it, inside the
// window.
constexpr qint64 kNow = 1714564800; // 2024-05-01 12:00 UTC
// Seven days back from kNow is 1713960000, which is 2024-04-24 12:00 UTC. generated() places its
// first programmes just before this edge.
constexpr qint64 kFrom = kNow - 7 * 86400;
constexpr qint64 kTo = kNow + 2 * 86400;

// Turns a finished read into text, so that two unrelated types can be compared in one step and a
// mismatch can be printed. Guide appears in no parameter, so a call has to name it, but it does
// not influence the text.
template <typename Guide>
QString describe(const QHash<QString, QList<GuideProgramme>> &byChannel, const QHash<QString, QString> &byName,
                 const QString &error, const QString &tooLarge)
{
    Q_UNUSED(sizeof(Guide));
    QStringList out;
    // Errors are reduced to 0 or 1 because the two readers may word them differently. This has to
    // stay the first line of the text: several tests look for "failed=0" or "failed=1" at its
    // start.
    out << QStringLiteral("failed=%1 tooLarge=%2").arg(!error.isEmpty()).arg(!tooLarge.isEmpty());
    // QHash gives its keys in no fixed order, so they are sorted; otherwise equal guides could
    // produce different texts.
    QStringList ids = byChannel.keys();
    ids.sort();
    for (const QString &id : ids) {
        out << QStringLiteral("channel [%1]").arg(id);
        // The programmes of a channel are not sorted. Their order, and any programme listed twice,
        // is part of what the readers must agree on.
        for (const GuideProgramme &p : byChannel.value(id))
            out << QStringLiteral("  %1 %2 [%3] [%4]").arg(p.start).arg(p.stop).arg(p.title, QString::fromUtf8(p.description));
    }
    QStringList names = byName.keys();
    names.sort();
    for (const QString &n : names)
        out << QStringLiteral("name [%1] -> [%2]").arg(n, byName.value(n));
    return out.join(QLatin1Char('\n'));
}

// Every channel id and display name the document mentions is wanted, and
// a few it does not.
XmltvGuide::Wanted wantedOf(const QByteArray &doc)
{
    // Plain patterns are used instead of an XML reader, so this also works on broken documents and
    // does not lean on either reader under test.
    XmltvGuide::Wanted wanted;
    // Either quote may open or close the value, and entities stay as written: id="&#97;" gives the
    // text &#97; and not the letter a. A test that needs the decoded id has to add it itself.
    static const QRegularExpression ids(QStringLiteral("(?:channel|id)=[\"']([^\"'<>]*)[\"']"));
    static const QRegularExpression names(QStringLiteral("<display-name[^>]*>([^<]*)<"));
    const QString text = QString::fromUtf8(doc);
    // Counts matches, not distinct ids. An id that also occurs in programmes is met again and can
    // end up in both sets.
    int n = 0;
    for (auto it = ids.globalMatch(text); it.hasNext();) {
        const QString id = it.next().captured(1);
        // Every third one by name instead, so both ways are taken.
        if (++n % 3 == 0)
            wanted.names.insert(m3u::normalisedName(id));
        else
            wanted.ids.insert(id);
    }
    // Takes the text up to the first tag after the opening one, with entities left undecoded.
    for (auto it = names.globalMatch(text); it.hasNext();)
        wanted.names.insert(m3u::normalisedName(it.next().captured(1)));
    // An id that matches nothing must leave no trace in either result.
    wanted.ids.insert(QStringLiteral("not-in-it"));
    return wanted;
}

// The descriptions of one document as read by the two readers. They are kept as text so that tests
// can check the first line or print both.
struct Both
{
    QString scanner;
    QString qt;
};

// Runs both readers over the same bytes, wishes and time window, so a difference in the result can
// come only from the readers.
Both readBoth(const QByteArray &doc, const XmltvGuide::Wanted &wanted)
{
    // Each reader gets a buffer of its own, since reading moves the position in the device. The
    // data is set before opening because QBuffer ignores setData() once it is open.
    QBuffer a;
    a.setData(doc);
    a.open(QIODevice::ReadOnly);
    const XmltvGuide mine = XmltvGuide::read(&a, wanted, kFrom, kTo);
    QBuffer b;
    b.setData(doc);
    b.open(QIODevice::ReadOnly);
    const xmltvref::Reference ref = xmltvref::readWithQt(&b, wanted, kFrom, kTo);
    return {describe<XmltvGuide>(mine.byChannel(), mine.idsByName(), mine.error(), mine.tooLarge()),
            describe<xmltvref::Reference>(ref.m_byChannel, ref.m_idByName, ref.m_error, ref.m_tooLarge)};
}

// Writes an instant the way guides do, as local time followed by its offset from UTC. For kNow, a
// zone of 120 gives "20240501140000 +0200" and a zone of -120 gives "20240501100000 -0200"; both
// name the same instant.
QByteArray xmltvTime(qint64 seconds, int zoneMinutes = 0)
{
    // The offset is added first and the sum is then printed as if it were UTC, which makes the
    // digits show local time.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds + zoneMinutes * 60, Qt::UTC);
    // The sign is written separately, so hours and minutes are worked out from the absolute value:
    // -90 becomes '-', "01" and "30".
    const int z = std::abs(zoneMinutes);
    return t.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ' ' + (zoneMinutes < 0 ? '-' : '+')
        + QByteArray::number(z / 60).rightJustified(2, '0') + QByteArray::number(z % 60).rightJustified(2, '0');
}

// A guide that uses what guides use: both quotes, entities, character
// references, CDATA, comments, line ends of both kinds, self-closed and
// unknown elements, channels by id and by name, programmes outside the
// window, a missing stop, zones, titles given twice or empty first.
QByteArray generated(quint32 seed, int channels, int perChannel)
{
    // The seed alone decides the numbers drawn, so a guide that fails can be made again.
    QRandomGenerator rng(seed);
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                     "<tv source-info-name='gen' generator-info-name=\"g &amp; co\">\n<!-- made for the test -->\n";
    // These are pasted in as raw markup, so each must be well formed by itself. There are 11 of
    // them, the bound used in the two draws for titles and descriptions below; a new word needs
    // those bounds raised too.
    const char *words[] = {"Noon", "Ça va", "Ночь", "A&amp;B", "&lt;b&gt;", "x &#x263A; y", "&#65;&#x42;",
                           "<![CDATA[<raw> & ]]>", "  spaced\t out  ", "line\r\nbreak", "&quot;q&quot; &apos;a&apos;"};
    for (int c = 0; c < channels; ++c) {
        // Every fourth id gets a suffix: c0.tv, c1, c2, c3, c4.tv. The loop over programmes
        // repeats this expression, and the two must stay the same or programmes would refer to
        // channels that do not exist.
        const QByteArray id = "c" + QByteArray::number(c) + (c % 4 == 0 ? ".tv" : "");
        out += c % 2 ? "<channel id='" + id + "'>" : "<channel id=\"" + id + "\">";
        out += "<display-name lang=\"en\">Name " + QByteArray::number(c) + (c % 5 == 0 ? " HD" : "") + "</display-name>";
        // Elements that follow the display name, one self-closed and one with an entity in its
        // text, have to be passed over without disturbing the channel.
        if (c % 3 == 0)
            out += "<icon src=\"http://img/" + id + ".png\"/><url>http://x/?a=1&amp;b=2</url>";
        out += "</channel>\n";
    }
    for (int c = 0; c < channels; ++c) {
        const QByteArray id = "c" + QByteArray::number(c) + (c % 4 == 0 ? ".tv" : "");
        // The first programme starts between one and two hours before the window opens. Depending
        // on its length it ends before the edge or runs across it.
        qint64 t = kFrom - 2 * 3600 + qint64(rng.bounded(3600));
        for (int i = 0; i < perChannel; ++i) {
            // Lengths run from 600 to 7799 seconds. Even 40 of the longest add up to 311960
            // seconds, under four days, so these guides test the early edge of the nine-day window
            // and not the late one.
            const qint64 length = 600 + rng.bounded(7200);
            // One of -120, -60, 0, 60 or 120 minutes, drawn anew for each programme, so neighbours
            // in one channel can use different zones.
            const int zone = int(rng.bounded(5)) * 60 - 120;
            out += "<programme start=\"" + xmltvTime(t, zone) + "\"";
            // About one programme in ten has no stop. The next one still starts at t + length, so
            // the gap is in the markup and not in the schedule.
            if (rng.bounded(10) != 0)
                out += " stop='" + xmltvTime(t + length, zone) + "'";
            out += " channel=\"" + id + "\"";
            out += rng.bounded(2) ? ">" : " >\n  ";
            // An empty title before the real one checks that both readers make the same choice
            // between them; the "Second" title further down does so for a later one.
            if (rng.bounded(8) == 0)
                out += "<title></title>";
            out += "<title lang=\"en\">" + QByteArray(words[rng.bounded(11)]) + " " + QByteArray::number(i) + "</title>";
            if (rng.bounded(6) == 0)
                out += "<title>Second</title>";
            // The description mixes text, a comment and a child element, so its text reaches a
            // reader in several pieces. The words around them may be CDATA or references.
            if (rng.bounded(3) != 0)
                out += "<desc>" + QByteArray(words[rng.bounded(11)]) + " <!-- c --> more <b>bold</b> " +
                       QByteArray(words[rng.bounded(11)]) + "</desc>";
            if (rng.bounded(4) == 0)
                out += "<category lang='en'>News</category><episode-num system=\"xmltv_ns\">0.1.</episode-num><new/>";
            out += "</programme>\n";
            // Programmes follow one another without a gap or an overlap.
            t += length;
        }
    }
    return out + "</tv>\n";
}

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
// for each row. Apart from controlCharacterInName(), the tests ask for agreement with the
// reference and do not spell out the expected records.
class TestXmltvScanner : public QObject
{
    Q_OBJECT

private slots:
    void recordedGuides_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(PELICORE_FIXTURES_DIR "/m3u/guides"));
        const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
        // A row without a file skips the test (no rows at all would abort it).
        if (files.isEmpty())
            QTest::newRow("absent") << QString();
    }
    // readBoth() is not used here because its window is fixed around kNow and because the count of
    // programmes is needed as well. The empty path of the "absent" row cannot be opened, which
    // leads to the skip.
    void recordedGuides()
    {
        QFETCH(QString, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("the recorded guides are not here");
        const QByteArray doc = file.readAll();
        // Their programmes are of other years: the window is widened to them.
        XmltvGuide::Wanted wanted = wantedOf(doc);
        QBuffer a;
        a.setData(doc);
        a.open(QIODevice::ReadOnly);
        // The window runs from 1970 to 4102444800, the start of the year 2100 in UTC.
        const XmltvGuide mine = XmltvGuide::read(&a, wanted, 0, 4102444800);
        QBuffer b;
        b.setData(doc);
        b.open(QIODevice::ReadOnly);
        const xmltvref::Reference ref = xmltvref::readWithQt(&b, wanted, 0, 4102444800);
        // Two failed reads would compare equal, as would two empty ones. This check and the next
        // make sure that there is something to compare.
        QVERIFY2(ref.m_error.isEmpty(), qPrintable(ref.m_error));
        QVERIFY(mine.programmeCount() > 0);
        QCOMPARE(describe<XmltvGuide>(mine.byChannel(), mine.idsByName(), mine.error(), mine.tooLarge()),
                 describe<xmltvref::Reference>(ref.m_byChannel, ref.m_idByName, ref.m_error, ref.m_tooLarge));
    }

    void generatedGuides()
    {
        // Twenty guides of 12 channels with 40 programmes each, so 480 programmes a round.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            const QByteArray doc = generated(seed, 12, 40);
            const Both both = readBoth(doc, wantedOf(doc));
            // The generator is meant to write well-formed guides. Without this check a slip in it
            // would make both readers fail and the comparison pass.
            QVERIFY(both.qt.startsWith(QLatin1String("failed=0")));
            QCOMPARE(both.scanner, both.qt);
        }
    }

    // Other encodings are read as the declaration (or the byte order mark) says.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("doc");
        // The id itself holds an accented letter, so a wrong decoding loses the channel match as
        // well as spoiling the texts.
        const QString body = QStringLiteral("<tv><channel id=\"é1\"><display-name>Café</display-name></channel>"
                                            "<programme start=\"20240501110000 +0000\" stop=\"20240501120000 +0000\" "
                                            "channel=\"é1\"><title>Déjà vu &amp; ÿ</title></programme></tv>");
        // The characters of the body all exist in Latin-1, the highest being ÿ at 0xFF, so the
        // conversion loses nothing.
        QTest::newRow("latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + body.toLatin1();
        // An encoder keeps state and writes the byte order mark once, before its first output.
        // That is why each UTF-16 row has its own.
        QStringEncoder le(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16 le") << QByteArray(le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body));
        QStringEncoder be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16 be") << QByteArray(be(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body));
        // There is no declaration in this row; the mark is the sole sign of the encoding.
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + body.toUtf8();
        QTest::newRow("utf-8 named") << QByteArray("<?xml version='1.0' encoding='utf-8'?>") + body.toUtf8();
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such\"?>") + body.toUtf8();
        // With neither declaration nor mark, XML means UTF-8. The é of the id is then the byte
        // 0xE9 followed by '1', which is not a valid sequence.
        QTest::newRow("latin-1 bytes as utf-8") << body.toLatin1();
    }
    void encodings()
    {
        QFETCH(QByteArray, doc);
        // The wish is written by hand because wantedOf() reads the bytes as UTF-8 and would not
        // find this id in the Latin-1 and UTF-16 rows.
        XmltvGuide::Wanted wanted;
        wanted.ids.insert(QStringLiteral("é1"));
        const Both both = readBoth(doc, wanted);
        QCOMPARE(both.scanner, both.qt);
    }

    // Documents that are not well formed fail in both; a few that are, in
    // odd ways, are read alike.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("doc");
        // p is a complete programme without a stop. head opens the root and leaves it open, so a
        // row built on it decides for itself how, or whether, the root is closed.
        const QByteArray p = "<programme start=\"20240501110000 +0000\" channel=\"a\"><title>T</title></programme>";
        const QByteArray head = "<tv><channel id=\"a\"><display-name>A</display-name></channel>";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("spaces only") << QByteArray("  \n ");
        QTest::newRow("no root end") << head + p;
        QTest::newRow("mismatched end") << head + p + "</tvx>";
        QTest::newRow("end without start") << head + p + "</tv></tv>";
        QTest::newRow("two roots") << head + p + "</tv><tv/>";
        QTest::newRow("text before root") << "junk" + head + p + "</tv>";
        QTest::newRow("text after root") << head + p + "</tv>junk";
        QTest::newRow("comment after root") << head + p + "</tv><!-- fine -->\n";
        QTest::newRow("unquoted attribute") << QByteArray("<tv><programme start=20240501110000 channel=\"a\"/></tv>");
        QTest::newRow("attribute twice") << QByteArray("<tv><programme channel=\"a\" channel=\"b\"/></tv>");
        QTest::newRow("attribute without value") << QByteArray("<tv><programme channel/></tv>");
        QTest::newRow("lt in attribute") << QByteArray("<tv><programme channel=\"a<b\"/></tv>");
        QTest::newRow("gt in attribute") << head + "<programme start=\"20240501110000\" channel=\"a\" x=\"1>2\"><title>T</title></programme></tv>";
        QTest::newRow("undeclared entity") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>&nbsp;</title></programme></tv>";
        QTest::newRow("bare ampersand") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>A & B</title></programme></tv>";
        // Nothing in foo is collected, yet an undeclared entity still breaks the document. A
        // reader that skips unknown elements too loosely would part from the reference here.
        QTest::newRow("entity in skipped text") << head + "<foo>&bogus;</foo></tv>";
        QTest::newRow("entity in skipped attribute") << head + "<foo x=\"&bogus;\"/></tv>";
        QTest::newRow("char ref zero") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>&#0;</title></programme></tv>";
        QTest::newRow("char ref surrogate") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>&#xD800;</title></programme></tv>";
        // 0x1100000 lies above 0x10FFFF, the last code point of Unicode.
        QTest::newRow("char ref huge") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>&#x1100000;</title></programme></tv>";
        QTest::newRow("char ref letters") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>&#12a;</title></programme></tv>";
        // The reference stands for the letter a, so this channel and the programme in p share an
        // id once it is decoded.
        QTest::newRow("char ref in attribute") << "<tv><channel id=\"&#97;\"/>" + p + "</tv>";
        QTest::newRow("control character") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>\x01</title></programme></tv>";
        // 0xC3 announces a sequence of two bytes, but 0x28 is a plain '(' and cannot continue it.
        QTest::newRow("invalid utf-8") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>\xC3\x28</title></programme></tv>";
        QTest::newRow("overlong utf-8") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>\xC0\xAF</title></programme></tv>";
        QTest::newRow("cut utf-8 at end") << head + p + "</tv>\xE2\x82";
        // XML allows the declaration only at the very start, so a single line break before it is
        // enough to break the rule.
        QTest::newRow("declaration late") << "\n<?xml version=\"1.0\"?>" + head + p + "</tv>";
        QTest::newRow("declaration twice") << "<?xml version=\"1.0\"?><?xml version=\"1.0\"?>" + head + p + "</tv>";
        QTest::newRow("other instruction") << "<?xml version=\"1.0\"?><?style x?>" + head + p + "<?pi inside?></tv>";
        QTest::newRow("cdata end in text") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>a ]]> b</title></programme></tv>";
        QTest::newRow("cdata outside root") << "<![CDATA[x]]>" + head + p + "</tv>";
        QTest::newRow("unclosed comment") << head + p + "<!-- never ends";
        QTest::newRow("unclosed cdata") << head + "<programme start=\"20240501110000\" channel=\"a\"><title><![CDATA[x";
        // The ] inside the quoted default value does not end the subset. A reader that stopped at
        // the first ] would take the rest for content.
        QTest::newRow("doctype with subset") << "<!DOCTYPE tv [<!ELEMENT tv ANY><!ATTLIST tv x CDATA \"]\">]>" + head + p + "</tv>";
        QTest::newRow("doctype inside") << head + "<!DOCTYPE tv>" + p + "</tv>";
        QTest::newRow("name starting with digit") << head + "<1x/>" + p + "</tv>";
        QTest::newRow("space after lt") << head + "< programme/>" + p + "</tv>";
        QTest::newRow("end tag with attribute") << head + p + "</tv x=\"1\">";
        QTest::newRow("end tag with space") << head + p + "</tv  >";
        QTest::newRow("attributes run together") << QByteArray("<tv><channel id=\"a\"x=\"1\"/></tv>");
        QTest::newRow("nested garbage") << "<tv>" + QByteArray(3000, '<') + "</tv>";
        // 5000 open elements at once, which would show up a reader that calls itself for each
        // level.
        QTest::newRow("deep nesting") << "<tv>" + QByteArray("<a>").repeated(5000) + p + QByteArray("</a>").repeated(5000) + "</tv>";
        QTest::newRow("programme in programme") << head + "<programme start=\"20240501110000\" channel=\"a\">" + p + "<title>Outer</title></programme></tv>";
        QTest::newRow("channel nested") << "<tv><x><channel id=\"a\"><display-name>A</display-name></channel></x><y>" + p + "</y></tv>";
        QTest::newRow("self-closed programme") << head + "<programme start=\"20240501110000\" channel=\"a\"/></tv>";
        QTest::newRow("title with child") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>A<b>bold</b>C<!--x-->D<?pi?>E</title></programme></tv>";
        // Tab, line feed and the pair CR LF each become one space in an attribute, so the
        // channel's id reads "a b c d" and equals the one in the programme.
        QTest::newRow("tab and newline in attribute") << QByteArray("<tv><channel id=\"a\tb\nc\r\nd\"/><programme start=\"20240501110000\" channel=\"a b c d\"><title>T</title></programme></tv>");
        QTest::newRow("named zone") << head + "<programme start=\"20240501110000 BST\" stop=\"20240501120000 bst\" channel=\"a\"><title>T</title></programme></tv>";
        // Times that are too short, not a number, in month 13, or followed by an incomplete zone.
        // Each programme has its own title, so the text shows which ones were kept.
        QTest::newRow("bad times") << head + "<programme start=\"2024\" stop=\"x\" channel=\"a\"><title>T</title></programme>"
                                             "<programme start=\"20241301000000\" channel=\"a\"><title>U</title></programme>"
                                             "<programme start=\"20240501110000 +05\" channel=\"a\"><title>V</title></programme>"
                                             "<programme start=\"20240501110000 +5\" channel=\"a\"><title>W</title></programme></tv>";
        // Ten bytes over 1 MiB in a single value. The "tooLarge" part of the description shows
        // whether both readers gave up for that reason.
        QTest::newRow("huge attribute") << "<tv><channel id=\"" + QByteArray(1024 * 1024 + 10, 'a') + "\"/></tv>";
        QTest::newRow("huge text") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>" + QByteArray(1024 * 1024 + 10, 't') + "</title></programme></tv>";
        // Title and description are 921600 bytes each: both below 1 MiB, though together they
        // exceed it.
        QTest::newRow("long but allowed text") << head + "<programme start=\"20240501110000\" channel=\"a\"><title>" + QByteArray(900 * 1024, 't') + "</title><desc>" + QByteArray(900 * 1024, 'd') + "</desc></programme></tv>";
    }
    void hostile()
    {
        QFETCH(QByteArray, doc);
        // Searching only the first 4096 bytes keeps the wishes small for the huge rows. The id "a"
        // is added by hand, since wantedOf() may have filed it as a name.
        XmltvGuide::Wanted wanted = wantedOf(doc.left(4096));
        wanted.ids.insert(QStringLiteral("a"));
        const Both both = readBoth(doc, wanted);
        QCOMPARE(both.scanner, both.qt);
    }

    // The one place they part: a control character in a tag's name passes
    // Qt's reader; the scanner refuses it as it does anywhere else.
    void controlCharacterInName()
    {
        const QByteArray doc = "<tv><channel id=\"a\"/><programme st\x01art=\"20240501110000\" channel=\"a\">"
                               "<title>T</title></programme></tv>";
        XmltvGuide::Wanted wanted;
        wanted.ids.insert(QStringLiteral("a"));
        // Both outcomes are asserted, not just that they differ, so a change in either reader is
        // noticed here.
        const Both both = readBoth(doc, wanted);
        QVERIFY(both.scanner.startsWith(QLatin1String("failed=1")));
        QVERIFY(both.qt.startsWith(QLatin1String("failed=0")));
    }

    // Cut short anywhere, a guide fails alike (or, past its end, reads alike).
    void truncated()
    {
        const QByteArray doc = generated(7, 4, 10);
        // Taken from the whole guide, so that the wishes stay the same wherever the cut falls.
        const XmltvGuide::Wanted wanted = wantedOf(doc);
        // The step grows with the position: one byte up to 40, two from there, 101 at 4000. The
        // opening of the guide is cut at each byte while the long repetitive rest is sampled.
        for (qsizetype cut = 0; cut < doc.size(); cut += 1 + cut / 40) {
            const Both both = readBoth(doc.left(cut), wanted);
            if (both.scanner != both.qt)
                QFAIL(qPrintable(QStringLiteral("cut at %1:\n%2\n---\n%3").arg(cut).arg(both.scanner, both.qt)));
        }
    }

    // Bytes changed at random: whatever the reference makes of it, so does the scanner.
    void mutated()
    {
        const QByteArray doc = generated(3, 3, 6);
        const XmltvGuide::Wanted wanted = wantedOf(doc);
        // The fixed seed gives the same sequence of edits on each run, so a reported difference
        // can be reproduced.
        QRandomGenerator rng(42);
        constexpr int kRounds = 1000;
        // Mostly characters that mean something in markup, plus a control character and single
        // bytes of UTF-8 sequences. The literal is split before "aZ0" because the a would
        // otherwise be read as part of the hex escape.
        const char alphabet[] = "<>&;\"'/=!?[]-#x \n\r\t\x01\xC3\xA9\x80" "aZ0";
        int differ = 0;
        int stricter = 0;
        QString first;
        for (int round = 0; round < kRounds; ++round) {
            QByteArray m = doc;
            const int edits = 1 + int(rng.bounded(3));
            // Notes the position and about 60 bytes around each edit, percent-encoded so that
            // control characters stay readable in the report.
            QStringList where;
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = qsizetype(rng.bounded(quint32(m.size())));
                // A byte is replaced, not inserted, so the length stays the same. The 1 in the
                // bound leaves out the terminating zero of the literal.
                m[at] = alphabet[rng.bounded(quint32(sizeof(alphabet) - 1))];
                where << QStringLiteral("%1: ...%2...").arg(at).arg(QString::fromLatin1(m.mid(std::max<qsizetype>(0, at - 30), 60).toPercentEncoding(" <>=\"'/!?-:;&#")));
            }
            const Both both = readBoth(m, wanted);
            // Qt's reader lets a control character pass inside a tag's name;
            // the scanner refuses it anywhere, which is the one way they may part.
            const bool control = std::any_of(m.cbegin(), m.cend(), [](char c) {
                // char may be signed, in which case bytes from 0x80 up would be negative and count
                // as control characters without the cast.
                return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
            });
            // All three conditions are needed: if the scanner accepts a document with a control
            // character and the reference does not, it still counts as a difference.
            if (control && both.scanner.startsWith(QLatin1String("failed=1")) && both.scanner != both.qt) {
                ++stricter;
                continue;
            }
            if (both.scanner != both.qt) {
                // The loop goes on after a difference, so the report gives the total along with
                // the places.
                ++differ;
                first += QStringLiteral("%1\n--- scanner: %2\n--- qt: %3\n").arg(where.join(QLatin1Char('\n')), both.scanner.left(20), both.qt.left(20));
            }
        }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 differ:\n%3").arg(differ).arg(kRounds).arg(first)));
        // Most mutations with a control character fail both anyway.
        QVERIFY(stricter < 10);
    }
};

// Runs without a GUI. The moc file has to be included below because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestXmltvScanner)
#include "test_xmltv_scanner.moc"
