/*
 * Describes the Xtream service as one ServiceKind record: its form, its command line, and the
 * functions that turn entered values into a profile and a profile into a client. The field names
 * serverUrl, username and password tie the parts together, so the form fields, command-line
 * arguments, stdinField and both form conversions must spell them alike. Entered values pass
 * through profileFromForm into an XtreamProfile, and createClient builds an XtreamApi from that.
 */
#include "providers/service_kind.h"

#include <QCoreApplication>
#include "providers/xtream/xtream_api.h"

const ServiceKind &xtreamKind()
{
    // Built on the first call and shared afterwards. The translated texts are fixed at that
    // moment, so a translator installed later does not change them.
    static const ServiceKind kind = [] {
        ServiceKind k;
        k.key = QStringLiteral("xtream");
        k.formLabel = QCoreApplication::translate("ServiceKind", "Username");
        k.badge = QStringLiteral("XTREAM");
        k.icon = QStringLiteral("☺");
        k.accent = QStringLiteral("cyan");
        using Editor = ServiceFormField::Editor;
        k.fields = {{.name = QStringLiteral("serverUrl"),
                     .label = QCoreApplication::translate("ServiceKind", "Server URL"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "http://host:port — from your provider"),
                     .icon = QStringLiteral("◎")},
                    {.name = QStringLiteral("username"),
                     .label = QCoreApplication::translate("ServiceKind", "Username"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "from your provider"),
                     .icon = QStringLiteral("☺")},
                    {.name = QStringLiteral("password"),
                     .label = QCoreApplication::translate("ServiceKind", "Password"),
                     .icon = QStringLiteral("✱"),
                     .editor = Editor::secretText,
                     .secret = true,
                     .submitsOnEnter = true}};
        k.commandLine.usage = QStringLiteral("HOST USERNAME PASSWORD      (PASSWORD - : read it from the first line of stdin)");
        // Pairs each word of the usage line with the form field it fills, in the same order.
        k.commandLine.arguments = {{QStringLiteral("HOST"), QStringLiteral("serverUrl")},
                                   {QStringLiteral("USERNAME"), QStringLiteral("username")},
                                   {QStringLiteral("PASSWORD"), QStringLiteral("password")}};
        k.commandLine.stdinField = QStringLiteral("password");
        k.commandLine.blankFirstArgument = QStringLiteral("The server address is empty.");
        // All three values are trimmed, so " bob " becomes "bob" and a blank entry becomes empty.
        // Nothing is rejected here.
        k.profileFromForm = [](const ServiceForm &form) -> ServiceProfilePtr {
            auto profile = std::make_shared<XtreamProfile>();
            profile->host = form.value(QStringLiteral("serverUrl")).trimmed();
            profile->username = form.value(QStringLiteral("username")).trimmed();
            profile->password = form.value(QStringLiteral("password")).trimmed();
            return profile;
        };
        // The cast is unchecked, here and in the functions below: the caller must pass an
        // XtreamProfile.
        k.formOf = [](const ServiceProfile &p) {
            const auto &profile = static_cast<const XtreamProfile &>(p);
            return ServiceForm{{QStringLiteral("serverUrl"), profile.host},
                               {QStringLiteral("username"), profile.username},
                               {QStringLiteral("password"), profile.password}};
        };
        k.profileFromStored = &XtreamProfile::fromStored;
        k.claimsUntypedStored = &XtreamProfile::claimsUntyped;
        // The client gets its own copy of the profile, so it does not depend on the lifetime of p
        // or see later changes to it.
        k.createClient = [](const ServiceProfile &p) -> std::unique_ptr<IptvBackend> {
            return std::make_unique<XtreamApi>(
                std::make_shared<const XtreamProfile>(static_cast<const XtreamProfile &>(p)));
        };
        k.printedSecrets = [](const ServiceProfile &p) {
            const auto &profile = static_cast<const XtreamProfile &>(p);
            // Stream paths carry both as /USERNAME/PASSWORD/.
            return PrintedSecrets{{QLatin1Char('/') + profile.username + QLatin1Char('/') + profile.password
                                       + QLatin1Char('/'),
                                   QStringLiteral("/***/***/")}};
        };
        return k;
    }();
    return kind;
}
