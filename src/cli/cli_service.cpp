// pelicore-cli service commands: log in to one service and print what it lists,
// going through IptvBackend exactly as the program does. Nothing is stored:
// the profile lives only for this run, so the password never reaches a disk.

#include "cli/cli.h"
#include "cli/cli_guide.h"
#include "cli/cli_json.h"
#include "domain/coerce.h"

#include "domain/profiles.h"
#include "domain/redaction.h"
#include "domain/sort.h"
#include "providers/iptv_backend.h"
#include "providers/backend_factory.h"
#include "providers/service_kind.h"

#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// A mistake in the command line, told as one sentence.
class CliFailure : public std::runtime_error
{
public:
    // Stored as UTF-8, which is what the printing side decodes from what(), so a non-ASCII
    // argument quoted in the sentence survives the trip.
    explicit CliFailure(const QString &sentence) : std::runtime_error(sentence.toStdString()) {}
};

// Removes the value from the front of `args`, so successive calls walk along the command line.
// Whatever stands there is taken, even text that begins with dashes; `what` is the name that the
// failure sentence gives to the missing piece.
QString takeValue(QStringList &args, const QString &what)
{
    if (args.isEmpty())
        throw CliFailure(QStringLiteral("%1 is missing. Run pelicore-cli --help for the usage.").arg(what));
    return args.takeFirst();
}

// A password given as "-" is read from the first line of standard input, so
// it need not appear in the process list or the shell history.
QString passwordArgument(const QString &given)
{
    // The comparison is with the whole text, so a password that merely begins with a dash is used
    // as typed.
    if (given != QLatin1String("-"))
        return given;
    QTextStream in(stdin);
    const QString line = in.readLine();
    // A null line means the input ended before anything could be read. An empty first line is not
    // null and passes on as an empty password.
    if (line.isNull())
        throw CliFailure(QStringLiteral("No password arrived on standard input."));
    return line;
}

// The service named at the front of `args`, which are consumed:
// --KEY, its arguments in order, then its options, as its descriptor says
// (run pelicore-cli --help for every kind's line).
ServiceProfilePtr serviceProfileFromArgs(QStringList &args)
{
    const QString option = takeValue(args, QStringLiteral("SERVICE"));
    // A word without the leading dashes is never looked up, so "name" is refused even where
    // "--name" would be known; mid(2) cuts the dashes because kinds are registered under the bare
    // key.
    const ServiceKind *kind = option.startsWith(QLatin1String("--")) ? serviceKindByKey(option.mid(2)) : nullptr;
    if (!kind) {
        QStringList names;
        // Built from the registered kinds, so a new kind shows up here by itself. With keys a, b
        // and c the sentence ends "Use --a, --b or --c."; takeLast() needs at least one registered
        // kind.
        for (const ServiceKind *k : serviceKinds())
            names << QStringLiteral("--") + k->key;
        const QString last = names.takeLast();
        throw CliFailure(
            QStringLiteral("Unknown service \"%1\". Use %2 or %3.").arg(option, names.join(QStringLiteral(", ")), last));
    }
    const ServiceCommandLine &cli = kind->commandLine;
    ServiceForm form;
    // Arguments are positional: the descriptor's order decides which form field a value fills. The
    // "-" shorthand applies to the descriptor's stdinField alone; in another field a dash is an
    // ordinary value.
    for (const auto &[placeholder, field] : cli.arguments) {
        const QString value = takeValue(args, placeholder);
        form.insert(field, field == cli.stdinField ? passwordArgument(value) : value);
    }
    // Maps an option to its form field and doubles as the test for whether the service knows the
    // option: an empty result means it does not.
    auto optionField = [&cli](const QString &name) {
        for (const auto &[option, field] : cli.options) {
            if (option == name)
                return field;
        }
        return QString();
    };
    // Stops at the first word that is not one of this service's options. That word and all after
    // it stay in `args` and become the command that parseCommand() reads, so service options must
    // stand before the command.
    while (!args.isEmpty() && !optionField(args.first()).isEmpty()) {
        const QString name = args.takeFirst();
        form.insert(optionField(name), takeValue(args, name));
    }
    // Checked after trimming, so a first argument of spaces alone is refused with the kind's own
    // sentence before a profile is made from it.
    if (!cli.arguments.isEmpty() && form.value(cli.arguments.first().second).trimmed().isEmpty())
        throw CliFailure(cli.blankFirstArgument);
    return kind->profileFromForm(form);
}

// Pieces of printed text that would reveal credentials, with their stand-ins.
PrintedSecrets secretsOf(const ServiceProfile &profile)
{
    const ServiceKind &kind = serviceKind(profile.kind());
    return kind.printedSecrets ? kind.printedSecrets(profile) : PrintedSecrets();
}

QMap<QString, QString> redactedHeaders(const QMap<QString, QString> &headers,
                                       const QList<std::pair<QString, QString>> &secrets)
{
    QMap<QString, QString> out;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // The whole value is hidden here, because this header can carry credentials in an encoded
        // form, as Basic authentication does, which a search for the plain secret would not find.
        // Header names are case-insensitive, hence the comparison.
        if (it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            out.insert(it.key(), QStringLiteral("***"));
        else
            out.insert(it.key(), redaction::redacted(it.value(), secrets));
    }
    return out;
}

// A playlist's records carry their stream addresses as locators (printed as
// `cmd`): masked like the printed stream URLs. Other services' are printed
// as they are.
template <typename T>
QList<T> maskedCommands(QList<T> items, const ServiceKind &kind, const QList<std::pair<QString, QString>> &secrets)
{
    // Decided by the kind and not by looking at the text, so locators of other kinds come back
    // untouched. The list is taken by value, which lets callers move a result in and get the
    // masked one back.
    if (!kind.commandsAreAddresses)
        return items;
    for (T &item : items)
        item.locator = redaction::redacted(item.locator, secrets);
    return items;
}

// The parsed command, after the service part has been removed. Once parseCommand() returns it,
// `positional` has exactly as many entries as the command's spec, so later code indexes it without
// checking.
struct CommandLine
{
    QString command;
    QStringList positional;
    // Keyed by the option with its dashes, such as "--limit". An option given twice keeps its last
    // value.
    QMap<QString, QString> options;
};

struct CommandSpec
{
    // The names do more than fill messages: checkArguments() demands a whole number for each one
    // except EPISODE, START and WORDS. A new text argument under another name has to be exempted
    // there too.
    QStringList positional; // names, in order
    // Listing an option here allows it but cannot make it compulsory; `guide` tests for its two
    // required ones itself.
    QStringList options;    // allowed options
};

// The single list of accepted commands. A command added here also needs a branch in runCommand(),
// since parseCommand() lets through whatever has an entry.
const QMap<QString, CommandSpec> &commandSpecs()
{
    // Built once and never changed, so the iterator that parseCommand() keeps into it stays valid.
    static const QMap<QString, CommandSpec> specs{
        {QStringLiteral("login"), {}},
        {QStringLiteral("live-categories"), {}},
        {QStringLiteral("vod-categories"), {}},
        {QStringLiteral("series-categories"), {}},
        {QStringLiteral("live-channels"), {{}, {QStringLiteral("--category")}}},
        {QStringLiteral("short-epg"), {{QStringLiteral("CHANNEL_ID")}, {QStringLiteral("--limit")}}},
        {QStringLiteral("archive-epg"), {{QStringLiteral("CHANNEL_ID")}, {}}},
        {QStringLiteral("movies"),
         {{},
          {QStringLiteral("--category"), QStringLiteral("--offset"), QStringLiteral("--limit"),
           QStringLiteral("--search"), QStringLiteral("--sort")}}},
        {QStringLiteral("series"), {{}, {QStringLiteral("--category"), QStringLiteral("--search")}}},
        {QStringLiteral("episodes"), {{QStringLiteral("SERIES_ID")}, {}}},
        {QStringLiteral("live-url"), {{QStringLiteral("CHANNEL_ID")}, {}}},
        {QStringLiteral("catchup-url"), {{QStringLiteral("CHANNEL_ID"), QStringLiteral("START")}, {}}},
        {QStringLiteral("movie-url"), {{QStringLiteral("MOVIE_ID")}, {QStringLiteral("--category")}}},
        {QStringLiteral("guide"),
         {{}, {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--category")}}},
        {QStringLiteral("search"), {{QStringLiteral("WORDS")}, {}}},
        {QStringLiteral("episode-url"),
         {{QStringLiteral("SERIES_ID"), QStringLiteral("SEASON"), QStringLiteral("EPISODE")}, {}}},
    };
    return specs;
}

// Works on its own copy of the words left after the service part. Options and positional arguments
// may be mixed in any order, as the options are sorted out by their dashes.
CommandLine parseCommand(QStringList args)
{
    CommandLine line;
    if (args.isEmpty())
        throw CliFailure(QStringLiteral("No command given. Run pelicore-cli --help for the list."));
    line.command = args.takeFirst();
    const auto spec = commandSpecs().constFind(line.command);
    if (spec == commandSpecs().constEnd())
        throw CliFailure(
            QStringLiteral("Unknown command \"%1\". Run pelicore-cli --help for the list.").arg(line.command));
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // Two dashes make an option, so a single dash, as in "-5", leaves the word a positional
        // argument.
        if (arg.startsWith(QLatin1String("--"))) {
            if (!spec->options.contains(arg))
                throw CliFailure(QStringLiteral("The command %1 has no option %2.").arg(line.command, arg));
            // The next word is the option's value whatever it looks like: in "--search --new" the
            // text searched for is "--new".
            line.options.insert(arg, takeValue(args, QStringLiteral("The value of %1").arg(arg)));
        } else {
            line.positional.append(arg);
        }
    }
    // The count of words given is also the index of the first missing name. "episode-url 5 2" has
    // two of three, and at(2) names EPISODE.
    if (line.positional.size() < spec->positional.size())
        throw CliFailure(QStringLiteral("%1 is missing. Run pelicore-cli --help for the usage.")
                             .arg(spec->positional.at(line.positional.size())));
    // The search takes every word that follows.
    if (line.command == QLatin1String("search") && line.positional.size() > 1)
        line.positional = QStringList{line.positional.join(QLatin1Char(' '))};
    // Runs after the search words were joined, or "search blue sky" would be refused for its
    // second word. For "movie-url 12 34" the count 2 exceeds 1 and at(1) reports "34".
    if (line.positional.size() > spec->positional.size())
        throw CliFailure(QStringLiteral("Unexpected argument \"%1\".").arg(line.positional.at(spec->positional.size())));
    return line;
}

// Accepts surrounding spaces and a sign. Empty text, "4.5" and numbers beyond 64 bits fail instead
// of turning into 0, so a typing mistake cannot select a wrong id.
qint64 wholeNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw CliFailure(QStringLiteral("%1 must be a whole number.").arg(what));
    return value;
}

// The fallback stands in for an option that was not given; one that was given but is malformed
// throws.
qint64 optionNumber(const CommandLine &line, const QString &option, qint64 fallback)
{
    if (!line.options.contains(option))
        return fallback;
    return wholeNumber(line.options.value(option), option);
}

// Null when the option was not given, so no category is sent at all.
QString optionalOption(const CommandLine &line, const QString &option)
{
    return line.options.contains(option) ? line.options.value(option) : QString();
}

// The name is turned into a mode and back again, and a difference means it was not known. This
// works whichever mode fromName() returns for unknown text, and it requires the exact spelling,
// upper and lower case included.
SortMode sortOption(const CommandLine &line)
{
    if (!line.options.contains(QStringLiteral("--sort")))
        return SortMode::defaultOrder;
    const QString name = line.options.value(QStringLiteral("--sort"));
    const SortMode mode = sortmode::fromName(name);
    if (sortmode::name(mode) != name) {
        QStringList names;
        for (SortMode m : sortmode::all())
            names.append(sortmode::name(m));
        throw CliFailure(
            QStringLiteral("Unknown sort mode \"%1\". Use one of: %2.").arg(name, names.join(QStringLiteral(", "))));
    }
    return mode;
}

// Checks the numbers and names in the arguments before anything goes out.
void checkArguments(const CommandLine &line)
{
    // value() returns a copy; binding it to a const reference keeps that copy alive until the
    // function ends.
    const CommandSpec &spec = commandSpecs().value(line.command);
    for (qsizetype i = 0; i < spec.positional.size(); ++i) {
        const QString &name = spec.positional.at(i);
        // START may be ISO text, EPISODE may be an episode's own id and WORDS is free text, so
        // these three are left to runCommand().
        if (name != QLatin1String("EPISODE") && name != QLatin1String("START") && name != QLatin1String("WORDS"))
            wholeNumber(line.positional.at(i), spec.positional.at(i));
    }
    // Called for the exception alone; the results are dropped and 0 is not a limit. Commands
    // without these options pass, because parseCommand() has already refused options they do not
    // have.
    optionNumber(line, QStringLiteral("--limit"), 0);
    optionNumber(line, QStringLiteral("--offset"), 0);
    sortOption(line);
}

// Disposes the client exactly once, however the command ends.
struct ClientCloser
{
    // Not owned. The client must outlive this object, which holds as long as the closer is
    // declared after the owning pointer: locals are destroyed in reverse order, so dispose() runs
    // before the client is deleted.
    IptvBackend *client;
    ~ClientCloser() { client->dispose(); }
};

// Turns one checked command into the text to print. The arguments are references, which a
// coroutine does not copy into its frame, so the caller has to keep them alive until the task is
// finished; awaiting the call in the same expression does that, even for temporaries.
QCoro::Task<QByteArray> runCommand(IptvBackend &api, const ServiceKind &kind, const CommandLine &line,
                                   const AccountInfo &account, const QList<std::pair<QString, QString>> &secrets)
{
    const QString &c = line.command;
    const QStringList &p = line.positional;
    if (c == QLatin1String("login")) {
        // The login itself has already happened, so this prints the account passed in, plus
        // whatever facts the kind's optional hook adds from the client.
        OrderedJson o = clijson::record(account);
        if (kind.loginFacts)
            kind.loginFacts(api, o);
        co_return o.toJsonText();
    }
    if (c == QLatin1String("live-categories"))
        co_return clijson::list(co_await api.liveCategories());
    if (c == QLatin1String("vod-categories"))
        co_return clijson::list(co_await api.vodCategories());
    if (c == QLatin1String("series-categories"))
        co_return clijson::list(co_await api.seriesCategories());
    if (c == QLatin1String("live-channels"))
        co_return clijson::list(
            maskedCommands(co_await api.liveChannels(optionalOption(line, QStringLiteral("--category"))), kind, secrets));
    if (c == QLatin1String("short-epg")) {
        const qint64 id = wholeNumber(p.at(0), QStringLiteral("CHANNEL_ID"));
        const qint64 limit = optionNumber(line, QStringLiteral("--limit"), 2);
        co_return clijson::list(co_await api.shortEpg(id, int(limit)));
    }
    if (c == QLatin1String("archive-epg"))
        co_return clijson::list(co_await api.archiveEpg(wholeNumber(p.at(0), QStringLiteral("CHANNEL_ID"))));
    if (c == QLatin1String("movies")) {
        MoviesQuery query;
        query.categoryId = optionalOption(line, QStringLiteral("--category"));
        query.offset = optionNumber(line, QStringLiteral("--offset"), 0);
        query.limit = optionNumber(line, QStringLiteral("--limit"), 42);
        query.search = line.options.value(QStringLiteral("--search"));
        query.sort = sortOption(line);
        // checkArguments() verifies that these are numbers but not their range; that is decided
        // here. "--limit 0" is refused, while "--offset 0" is the first page.
        if (query.offset < 0 || query.limit <= 0)
            throw CliFailure(QStringLiteral("--offset must be 0 or more and --limit more than 0."));
        PagedResult<Movie> page = co_await api.moviesPaged(query);
        page.items = maskedCommands(std::move(page.items), kind, secrets);
        co_return clijson::paged(page);
    }
    if (c == QLatin1String("series")) {
        co_return clijson::list(maskedCommands(co_await api.series(optionalOption(line, QStringLiteral("--category")),
                                                                   line.options.value(QStringLiteral("--search"))),
                                               kind, secrets));
    }
    if (c == QLatin1String("guide")) {
        // Both ends of the time range are required, which CommandSpec cannot express.
        if (!line.options.contains(QStringLiteral("--from")) || !line.options.contains(QStringLiteral("--to")))
            throw CliFailure(QStringLiteral("The guide needs --from and --to."));
        const qint64 from = cliguide::parseTime(line.options.value(QStringLiteral("--from")), QStringLiteral("--from"));
        const qint64 to = cliguide::parseTime(line.options.value(QStringLiteral("--to")), QStringLiteral("--to"));
        co_return co_await cliguide::guide(api, from, to, optionalOption(line, QStringLiteral("--category")));
    }
    if (c == QLatin1String("search"))
        co_return co_await cliguide::search(api, p.at(0), kind.hasSeries);
    if (c == QLatin1String("episodes")) {
        SeasonList seasons = co_await api.seriesEpisodes(wholeNumber(p.at(0), QStringLiteral("SERIES_ID")));
        // Each entry pairs a season number with its episodes; the list is moved out, masked and
        // put back, so the order of seasons is unchanged.
        for (auto &season : seasons)
            season.second = maskedCommands(std::move(season.second), kind, secrets);
        co_return clijson::seasons(seasons);
    }

    // The commands from here on each fill `source` and share the masked output at the end. A
    // command listed in commandSpecs() but given no branch would fall through to that output with
    // `source` still in its initial state.
    StreamSource source;
    if (c == QLatin1String("live-url")) {
        const qint64 id = wholeNumber(p.at(0), QStringLiteral("CHANNEL_ID"));
        // liveUrl() takes the full channel record, not an id, so the channel is looked up in the
        // list requested without a category. The list stays in the coroutine's frame, which keeps
        // `it` valid across the next wait.
        const QList<LiveChannel> channels = co_await api.liveChannels();
        const auto it = std::find_if(channels.cbegin(), channels.cend(), [id](const LiveChannel &ch) { return ch.id == id; });
        if (it == channels.cend())
            throw CliFailure(QStringLiteral("No channel with id %1 on this service.").arg(id));
        source = co_await api.liveUrl(*it);
    } else if (c == QLatin1String("catchup-url")) {
        const qint64 id = wholeNumber(p.at(0), QStringLiteral("CHANNEL_ID"));
        const QString start = p.at(1).trimmed();
        const QList<LiveChannel> channels = co_await api.liveChannels();
        const auto it = std::find_if(channels.cbegin(), channels.cend(), [id](const LiveChannel &ch) { return ch.id == id; });
        if (it == channels.cend())
            throw CliFailure(QStringLiteral("No channel with id %1 on this service.").arg(id));
        const LiveChannel channel = *it;
        // START as archive-epg prints it: the ISO text of "start", or "startSeconds".
        qint64 seconds = 0;
        // Both readings are tried and the number wins. "1798912800" and "2027-01-02T18:00:00Z"
        // lead to the same `wanted`, 1798912800; ISO text without an offset is read as local time.
        const bool bySeconds = coerce::parseInteger(start, &seconds);
        const QDateTime at = QDateTime::fromString(start, Qt::ISODate);
        if (!bySeconds && !at.isValid())
            throw CliFailure(QStringLiteral("START must be a programme start as archive-epg prints it "
                                            "(the ISO text or startSeconds)."));
        const qint64 wanted = bySeconds ? seconds : at.toSecsSinceEpoch();
        const QList<EpgEntry> archive = co_await api.archiveEpg(id);
        // The start must match to the second; a time in the middle of a programme finds nothing.
        const auto programme = std::find_if(archive.cbegin(), archive.cend(),
                                            [wanted](const EpgEntry &e) { return e.startSeconds == wanted; });
        if (programme == archive.cend())
            throw CliFailure(QStringLiteral("No recorded programme starts at %1 on channel %2.").arg(start).arg(id));
        source = co_await api.catchupUrl(channel, *programme);
    } else if (c == QLatin1String("movie-url")) {
        const qint64 id = wholeNumber(p.at(0), QStringLiteral("MOVIE_ID"));
        MoviesQuery query;
        query.categoryId = optionalOption(line, QStringLiteral("--category"));
        // The size of one request while the catalogue is searched for the id, as movieUrl() needs
        // the full record.
        query.limit = 500;
        std::optional<Movie> found;
        // Bounded: a service that always claims more pages cannot keep us here.
        for (int page = 0; page < 2000 && !found; ++page) {
            // Page 3 starts at offset 1500. With 2000 pages of 500 the search covers at most
            // 1,000,000 movies before it gives up.
            query.offset = qint64(page) * query.limit;
            const PagedResult<Movie> result = co_await api.moviesPaged(query);
            for (const Movie &movie : result.items) {
                if (movie.id == id) {
                    found = movie;
                    break;
                }
            }
            // An empty page ends the search even if the service claims there is more, since
            // further requests would bring no progress.
            if (!result.hasMore || result.items.isEmpty())
                break;
        }
        if (!found)
            throw CliFailure(QStringLiteral("No movie with id %1 in this category.").arg(id));
        source = co_await api.movieUrl(*found);
    } else if (c == QLatin1String("episode-url")) {
        const qint64 seriesId = wholeNumber(p.at(0), QStringLiteral("SERIES_ID"));
        const qint64 season = wholeNumber(p.at(1), QStringLiteral("SEASON"));
        const QString wanted = p.at(2).trimmed();
        const SeasonList seasons = co_await api.seriesEpisodes(seriesId);
        std::optional<Episode> found;
        for (const auto &[number, episodes] : seasons) {
            if (number != season)
                continue;
            // The episode number within the season, else the episode's own id.
            for (const Episode &e : episodes) {
                // Compared as text, so "3" matches episode 3 and "03" does not. This pass goes
                // first: if one episode is number 3 and another has the id "3", the numbered one
                // is chosen.
                if (QString::number(e.episodeNumber) == wanted) {
                    found = e;
                    break;
                }
            }
            for (const Episode &e : episodes) {
                // The test of `found` keeps a match by number from being replaced, and lets the
                // first matching id win.
                if (!found && e.id == wanted)
                    found = e;
            }
        }
        if (!found)
            throw CliFailure(
                QStringLiteral("No episode %1 in season %2 of series %3.").arg(wanted).arg(season).arg(seriesId));
        source = co_await api.episodeUrl(*found);
    }
    // Address and headers are both masked, because a service may put credentials in either.
    co_return clijson::stream(redaction::redacted(source.url, secrets), redactedHeaders(source.headers, secrets));
}

} // namespace

QCoro::Task<int> runServiceCommand(CliContext &context)
{
    // Standard error carries only the failure sentence; QT_LOGGING_RULES can
    // still turn the service logs back on.
    QLoggingCategory::setFilterRules(QStringLiteral("pelicore.*.debug=false\npelicore.*.info=false\n"
                                                    "pelicore.*.warning=false"));
    // A copy is consumed, so the context keeps its arguments. The service part has to be read
    // first, as it leaves the command at the front for parseCommand().
    QStringList args = context.args;
    const ServiceProfilePtr profile = serviceProfileFromArgs(args);
    // Mistakes in the command line are reported before anything goes out.
    const CommandLine line = parseCommand(args);
    checkArguments(line);

    std::unique_ptr<IptvBackend> client = createBackend(*profile);
    // Declared right after the client so that a failed login, which throws, also disposes it.
    ClientCloser closer{client.get()};
    // Comes before every command, `login` included; its result is passed on so that the command
    // need not ask again.
    const AccountInfo account = co_await client->login();
    const QByteArray json =
        co_await runCommand(*client, serviceKind(profile->kind()), line, account, secretsOf(*profile));
    // Reached only with the complete text in hand, so a command that fails prints no partial JSON.
    cliPrintJson(json);
    co_return 0;
}
