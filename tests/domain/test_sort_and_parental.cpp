/*
 * Checks the detection of adult names and the ordering of movie and channel lists. The sort tests
 * build a constant input from small records, sort it by one mode at a time and reduce the result
 * to its names, so an expected order reads as a plain list of texts. Equal entries must keep their
 * input order, and a mode that does not apply must hand back the input itself.
 */
#include "domain/parental.h"
#include "domain/sort.h"

#include <QTest>

namespace {
// Sets the members the movie sorts are tested on. The rating stays text, so a sort has to cope
// with blanks and with words in it.
Movie movie(const QString &name, const QString &rating = QString(), qint64 added = 0)
{
    Movie m;
    m.name = name;
    m.rating = rating;
    m.added = added;
    return m;
}
LiveChannel channel(const QString &name, qint64 number)
{
    LiveChannel c;
    c.name = name;
    c.number = number;
    return c;
}
QStringList names(const QList<Movie> &list)
{
    QStringList out;
    for (const Movie &m : list)
        out << m.name;
    return out;
}
QStringList names(const QList<LiveChannel> &list)
{
    QStringList out;
    for (const LiveChannel &c : list)
        out << c.name;
    return out;
}
} // namespace

class TestSortAndParental : public QObject
{
    Q_OBJECT
private slots:
    void adultNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adult");
        // The channel name is an exception to the word "adult", with or without the space and in
        // any case, while "adultfilms" and "For adults" still match.
        QTest::newRow("adult swim") << "Adult Swim" << false;
        QTest::newRow("adultswim hd") << "ADULTSWIM HD" << false;
        QTest::newRow("xxx") << "XXX Gold" << true;
        QTest::newRow("18+") << "Hot 18+" << true;
        QTest::newRow("+18") << "+18 movies" << true;
        QTest::newRow("18 + spaced") << "Films 18 +" << true;
        QTest::newRow("sexy") << "Sexy TV" << true;
        QTest::newRow("adultfilms") << "adultfilms" << true;
        QTest::newRow("for adults") << "For adults" << true;
        // Sussex and Essex hold "sex" inside a longer word and must not match, although "Sexy TV"
        // does.
        QTest::newRow("sussex") << "Sussex News" << false;
        QTest::newRow("essex") << "Essex" << false;
        QTest::newRow("xx factor") << "XX Factor" << false;
        // The plural does not match but "Playboy TV" does, so the word has to end where the
        // pattern ends.
        QTest::newRow("playboys") << "Playboys" << false;
        QTest::newRow("playboy tv") << "Playboy TV" << true;
        QTest::newRow("channel 18") << "Channel 18" << false;
        // A digit directly before the 18 or after the plus makes it another number, so 118+ and
        // 18+1 are both left alone.
        QTest::newRow("118+ is not 18+") << "Room 118+" << false;
        QTest::newRow("digits around") << "Top 18+1" << false;
        QTest::newRow("empty") << "   " << false;
        // In a regular expression \b treats the underscore as part of a word and would miss this
        // name, so the boundary has to be defined differently.
        QTest::newRow("underscore is a boundary") << "my_porn_list" << true;
    }
    void adultNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, adult);
        QCOMPARE(isAdultName(name), adult);
    }

    void adultEntries()
    {
        // A set flag is enough whatever the name says; without it the name decides.
        QVERIFY(isAdultEntry(QStringLiteral("Kids"), true));
        QVERIFY(!isAdultEntry(QStringLiteral("Kids"), false));
        QVERIFY(isAdultEntry(QStringLiteral("NSFW"), false));
    }

    void sortModeNames()
    {
        QCOMPARE(sortmode::fromName(QStringLiteral("rating")), SortMode::rating);
        // Names are matched with their case, and an unknown or empty name gives the default order
        // instead of an error.
        QCOMPARE(sortmode::fromName(QStringLiteral("Rating")), SortMode::defaultOrder);
        QCOMPARE(sortmode::fromName(QString()), SortMode::defaultOrder);
        // A mode whose name cannot be read back would turn into defaultOrder and fail here.
        for (SortMode m : sortmode::all())
            QCOMPARE(sortmode::fromName(sortmode::name(m)), m);
        QCOMPARE(sortmode::label(SortMode::nameAsc), QStringLiteral("Name (A\u2013Z)"));
        QVERIFY(sortmode::descending(SortMode::newest));
        QVERIFY(!sortmode::descending(SortMode::oldest));
        QCOMPARE(sortmode::movieModes().size(), 6);
        QCOMPARE(sortmode::liveModes().size(), 4);
    }

    void channelSorts()
    {
        const QList<LiveChannel> input{channel(QStringLiteral("b"), 2), channel(QStringLiteral("A"), 1),
                                       channel(QStringLiteral("c"), 2), channel(QStringLiteral("B"), 0)};
        // "b" and "c" share number 2 and stay in input order, so the sort must be stable.
        QCOMPARE(names(applySort(input, SortMode::channelNumber)), (QStringList{"B", "A", "b", "c"}));
        QCOMPARE(names(applySort(input, SortMode::nameAsc)), (QStringList{"A", "b", "B", "c"}));
        // Case is ignored, so "b" and "B" are equal and keep their input order in both directions.
        // Reversing the ascending list would give c, B, b, A and fail.
        QCOMPARE(names(applySort(input, SortMode::nameDesc)), (QStringList{"c", "b", "B", "A"}));
        // Modes that do not sort give the same list back, sharing its data.
        const QList<LiveChannel> same = applySort(input, SortMode::rating);
        // constData does not detach a list, so equal pointers prove that nothing was copied.
        QVERIFY(same.constData() == input.constData());
        QVERIFY(applySort(input, SortMode::defaultOrder).constData() == input.constData());
    }

    void movieSorts()
    {
        const QList<Movie> input{movie(QStringLiteral("n/a"), QStringLiteral("N/A"), 300),
                                 movie(QStringLiteral("seven"), QStringLiteral("7"), 0),
                                 movie(QStringLiteral("none"), QString(), 200),
                                 movie(QStringLiteral("eight"), QStringLiteral(" 8.1 "), 100)};
        // " 8.1 " is read as 8.1 despite its blanks and comes before 7. "N/A" and the empty rating
        // have no number and follow last, in input order.
        QCOMPARE(names(applySort(input, SortMode::rating)), (QStringList{"eight", "seven", "n/a", "none"}));
        QCOMPARE(names(applySort(input, SortMode::newest)), (QStringList{"n/a", "none", "eight", "seven"}));
        // An added time of 0 sorts as the earliest time, so "seven" leads here and comes last
        // under newest.
        QCOMPARE(names(applySort(input, SortMode::oldest)), (QStringList{"seven", "eight", "none", "n/a"}));
        QCOMPARE(names(applySort(input, SortMode::nameAsc)), (QStringList{"eight", "n/a", "none", "seven"}));
        QVERIFY(applySort(input, SortMode::defaultOrder).constData() == input.constData());
        QVERIFY(applySort(input, SortMode::channelNumber).constData() == input.constData());
    }
};

QTEST_GUILESS_MAIN(TestSortAndParental)
#include "test_sort_and_parental.moc"
