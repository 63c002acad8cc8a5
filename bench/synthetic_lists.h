/*
 * Builds the JSON text of a channel list and of a film list row by row, as raw bytes ready for a
 * parser. Each builder seeds its own generator with a constant, so the same count gives the same
 * list on every run and the two do not affect each other. The draws are taken in sequence, so
 * adding or removing one changes the random choices of everything after it.
 */
#pragma once
// Synthetic Xtream list bodies shared by the benchmarks: the field mix of
// real services (numbers sent as text a third of the time, escaped slashes,
// null guide ids, a few multi-category channels).
#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray syntheticLiveStreams(int count)
{
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(count * 290);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        // One draw decides for the whole row whether num, stream_id and tv_archive_duration are
        // sent as text.
        const bool stringy = rng.bounded(3) == 0;
        const QByteArray id = QByteArray::number(100000 + i);
        const QByteArray cat = QByteArray::number(1 + rng.bounded(400));
        out += "{\"num\":" + (stringy ? "\"" + QByteArray::number(i + 1) + "\"" : QByteArray::number(i + 1));
        // The doubled backslashes leave the escapes in the body, so the parser has to decode them.
        out += ",\"name\":\"Channel " + id + " HD \\u00e9\\/news\"";
        out += ",\"stream_type\":\"live\",\"stream_id\":" + (stringy ? "\"" + id + "\"" : id);
        out += ",\"stream_icon\":\"http:\\/\\/img.example.com\\/logos\\/" + id + ".png\"";
        out += ",\"epg_channel_id\":" + (rng.bounded(2) ? QByteArray("null") : "\"ch" + id + ".example\"");
        out += ",\"added\":\"" + QByteArray::number(1600000000 + i) + "\"";
        out += ",\"category_id\":\"" + cat + "\"";
        // The second category lies in 500 to 519, outside the 1 to 400 of the first, so a row does
        // not list one category twice.
        if (rng.bounded(4) == 0)
            out += ",\"category_ids\":[" + cat + "," + QByteArray::number(500 + rng.bounded(20)) + "]";
        // Non-zero draws, four in five, give "0", so one channel in five has an archive.
        out += ",\"custom_sid\":null,\"tv_archive\":" + QByteArray(rng.bounded(5) ? "0" : "1");
        out += ",\"direct_source\":\"\",\"tv_archive_duration\":" + QByteArray(stringy ? "\"3\"" : "0");
        out += ",\"thumbnail\":\"\"}";
    }
    out += ']';
    return out;
}

inline QByteArray syntheticVodStreams(int count)
{
    QRandomGenerator rng(43);
    static const char *const extensions[] = {"mp4", "mkv", "avi", "mp4", "mp4"};
    QByteArray out;
    out.reserve(count * 330);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        // Here only stream_id and rating follow this draw; num stays a number.
        const bool stringy = rng.bounded(3) == 0;
        const QByteArray id = QByteArray::number(200000 + i);
        // The fixed format keeps one decimal, so a draw of 70 gives 7.0 and not 7.
        const QByteArray rating = QByteArray::number(rng.bounded(100) / 10.0, 'f', 1);
        out += "{\"num\":" + QByteArray::number(i + 1);
        out += ",\"name\":\"Movie " + id + " (" + QByteArray::number(1950 + rng.bounded(75)) + ") \\u00e9\"";
        out += ",\"stream_type\":\"movie\",\"stream_id\":" + (stringy ? "\"" + id + "\"" : id);
        out += ",\"stream_icon\":\"https:\\/\\/image.example.org\\/t\\/p\\/w600\\/" + id + "abcdef.jpg\"";
        out += ",\"rating\":" + (stringy ? "\"" + rating + "\"" : rating);
        out += ",\"rating_5based\":" + QByteArray::number(rng.bounded(50) / 10.0, 'f', 1);
        out += ",\"added\":\"" + QByteArray::number(1500000000 + i * 60) + "\"";
        out += ",\"category_id\":\"" + QByteArray::number(1 + rng.bounded(120)) + "\"";
        // mp4 stands in the table three times, so it is picked for about 60 % of the films.
        out += ",\"container_extension\":\"" + QByteArray(extensions[rng.bounded(5)]) + "\"";
        out += ",\"custom_sid\":" + QByteArray(rng.bounded(2) ? "null" : "\"\"") + ",\"direct_source\":\"\"}";
    }
    out += ']';
    return out;
}
