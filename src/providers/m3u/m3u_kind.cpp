/*
 * Builds the single ServiceKind record that describes playlist services to the rest of the
 * program: texts and form fields, the command line, and callbacks. Data runs from a form through
 * profileFromForm, or from storage through M3uProfile::fromStored, into an M3uProfile, and
 * createClient turns that into a backend. The names playlistName, playlistUrl and guideUrl tie the
 * parts together: the field list, the command line tables, profileFromForm and formOf have to
 * spell them alike.
 */
#include "domain/redaction.h"

#include <QCoreApplication>
#include "providers/m3u/m3u_api.h"
#include "providers/service_kind.h"

const ServiceKind &m3uKind()
{
    // The record is built once, on the first call, and shared afterwards. Its labels are
    // translated at that moment, so a translator installed later does not change them.
    static const ServiceKind kind = [] {
        ServiceKind k;
        k.key = QStringLiteral("m3u");
        k.formLabel = QCoreApplication::translate("ServiceKind", "M3U playlist");
        k.badge = QStringLiteral("M3U");
        k.icon = QStringLiteral("☰");
        k.accent = QStringLiteral("blue");
        using Editor = ServiceFormField::Editor;
        // Playlist and guide addresses often carry the account's credentials.
        k.fields = {{.name = QStringLiteral("playlistName"),
                     .label = QCoreApplication::translate("ServiceKind", "Name"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "how the service is listed"),
                     .icon = QStringLiteral("☰")},
                    {.name = QStringLiteral("playlistUrl"),
                     .label = QCoreApplication::translate("ServiceKind", "Playlist address"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "http://… or a file on this computer"),
                     .icon = QStringLiteral("◎"),
                     .editor = Editor::fileOrAddress,
                     .secret = true,
                     .submitsOnEnter = true},
                    {.name = QStringLiteral("guideUrl"),
                     .label = QCoreApplication::translate("ServiceKind", "Guide address (optional)"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "XMLTV; blank = the one the playlist names"),
                     .icon = QStringLiteral("▦"),
                     .required = false,
                     .secret = true,
                     .submitsOnEnter = true}};
        k.commandsAreAddresses = true;
        k.commandLine.usage =
            QStringLiteral("PLAYLIST [--epg GUIDE]            (PLAYLIST, GUIDE: http(s) address or local file)");
        // The second string of each pair is the name of a form field, so a command line argument
        // and the form input lead to the same key.
        k.commandLine.arguments = {{QStringLiteral("PLAYLIST"), QStringLiteral("playlistUrl")}};
        k.commandLine.options = {{QStringLiteral("--epg"), QStringLiteral("guideUrl")}};
        k.commandLine.blankFirstArgument = QStringLiteral("The playlist address is empty.");
        // Values are trimmed here, so a guide field with nothing but spaces becomes an empty
        // guide, which stands for the one the playlist names.
        k.profileFromForm = [](const ServiceForm &form) -> ServiceProfilePtr {
            auto profile = std::make_shared<M3uProfile>();
            profile->name = form.value(QStringLiteral("playlistName")).trimmed();
            profile->playlist = form.value(QStringLiteral("playlistUrl")).trimmed();
            profile->guide = form.value(QStringLiteral("guideUrl")).trimmed();
            return profile;
        };
        k.formOf = [](const ServiceProfile &p) {
            // The cast is not checked: the callbacks that take a ServiceProfile must be given a
            // profile of this kind.
            const auto &profile = static_cast<const M3uProfile &>(p);
            return ServiceForm{{QStringLiteral("playlistName"), profile.name},
                               {QStringLiteral("playlistUrl"), profile.playlist},
                               {QStringLiteral("guideUrl"), profile.guide}};
        };
        k.profileFromStored = &M3uProfile::fromStored;
        k.createClient = [](const ServiceProfile &p) -> std::unique_ptr<IptvBackend> {
            // The client gets its own copy of the profile, so it does not depend on how long p
            // lives or on later changes to it.
            return std::make_unique<M3uApi>(std::make_shared<const M3uProfile>(static_cast<const M3uProfile &>(p)));
        };
        k.printedSecrets = [](const ServiceProfile &p) {
            const auto &profile = static_cast<const M3uProfile &>(p);
            // Stream addresses of such playlists carry the credentials of the
            // playlist's own address.
            return redaction::addressSecrets(profile.playlist) + redaction::addressSecrets(profile.guide);
        };
        return k;
    }();
    return kind;
}
