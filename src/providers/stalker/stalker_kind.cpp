#include "providers/service_kind.h"

#include <QCoreApplication>
#include "providers/stalker/stalker_api.h"

const ServiceKind &stalkerKind()
{
    static const ServiceKind kind = [] {
        ServiceKind k;
        k.key = QStringLiteral("stalker");
        k.formLabel = QCoreApplication::translate("ServiceKind", "Portal / MAC");
        k.badge = QStringLiteral("MAC");
        k.icon = QStringLiteral("⌬");
        k.accent = QStringLiteral("violet");
        // The box identity is derived from the MAC unless given.
        using Editor = ServiceFormField::Editor;
        k.fields = {{.name = QStringLiteral("portalUrl"),
                     .label = QCoreApplication::translate("ServiceKind", "Portal URL"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "http://host:port/c/"),
                     .icon = QStringLiteral("⌂")},
                    {.name = QStringLiteral("mac"),
                     .label = QCoreApplication::translate("ServiceKind", "MAC Address"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "00:1A:79:xx:xx:xx"),
                     .icon = QStringLiteral("#"),
                     .editor = Editor::macAddress,
                     .submitsOnEnter = true},
                    {.name = QStringLiteral("serial"),
                     .label = QCoreApplication::translate("ServiceKind", "Serial Number"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "blank = derive from MAC"),
                     .icon = QStringLiteral("№"),
                     .advanced = true},
                    {.name = QStringLiteral("deviceId"),
                     .label = QCoreApplication::translate("ServiceKind", "Device ID"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "blank = derive from MAC"),
                     .icon = QStringLiteral("▣"),
                     .advanced = true},
                    {.name = QStringLiteral("deviceId2"),
                     .label = QCoreApplication::translate("ServiceKind", "Device ID 2"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "blank = derive from serial"),
                     .icon = QStringLiteral("▣"),
                     .advanced = true},
                    {.name = QStringLiteral("signature"),
                     .label = QCoreApplication::translate("ServiceKind", "Signature"),
                     .placeholder = QCoreApplication::translate("ServiceKind", "usually blank"),
                     .icon = QStringLiteral("✎"),
                     .advanced = true}};
        k.foldLabel = QCoreApplication::translate("ServiceKind", "Device identity (advanced)");
        k.foldOpenLabel = QCoreApplication::translate("ServiceKind", "Hide device identity");
        k.formNote = QCoreApplication::translate("ServiceKind", "Use the MAC your provider bound to your subscription.");
        // Portals have no series catalogue of their own.
        k.hasSeries = false;
        k.commandLine.usage =
            QStringLiteral("PORTAL MAC [--serial S] [--device-id D] [--device-id2 D] [--signature S]");
        k.commandLine.arguments = {{QStringLiteral("PORTAL"), QStringLiteral("portalUrl")},
                                   {QStringLiteral("MAC"), QStringLiteral("mac")}};
        k.commandLine.options = {{QStringLiteral("--serial"), QStringLiteral("serial")},
                                 {QStringLiteral("--device-id"), QStringLiteral("deviceId")},
                                 {QStringLiteral("--device-id2"), QStringLiteral("deviceId2")},
                                 {QStringLiteral("--signature"), QStringLiteral("signature")}};
        k.commandLine.blankFirstArgument = QStringLiteral("The portal address is empty.");
        k.profileFromForm = [](const ServiceForm &form) -> ServiceProfilePtr {
            auto profile = std::make_shared<StalkerProfile>();
            profile->portal = form.value(QStringLiteral("portalUrl")).trimmed();
            profile->mac = form.value(QStringLiteral("mac")).trimmed();
            profile->serial = form.value(QStringLiteral("serial")).trimmed();
            profile->deviceId = form.value(QStringLiteral("deviceId")).trimmed();
            profile->deviceId2 = form.value(QStringLiteral("deviceId2")).trimmed();
            profile->signature = form.value(QStringLiteral("signature")).trimmed();
            return profile;
        };
        k.formOf = [](const ServiceProfile &p) {
            const auto &profile = static_cast<const StalkerProfile &>(p);
            return ServiceForm{{QStringLiteral("portalUrl"), profile.portal},
                               {QStringLiteral("mac"), profile.mac},
                               {QStringLiteral("serial"), profile.serial},
                               {QStringLiteral("deviceId"), profile.deviceId},
                               {QStringLiteral("deviceId2"), profile.deviceId2},
                               {QStringLiteral("signature"), profile.signature}};
        };
        k.profileFromStored = &StalkerProfile::fromStored;
        k.createClient = [](const ServiceProfile &p) -> std::unique_ptr<IptvBackend> {
            auto client = std::make_unique<StalkerApi>(
                std::make_shared<const StalkerProfile>(static_cast<const StalkerProfile &>(p)));
            client->setGuideCache(StalkerApi::defaultGuideCacheDir());
            return client;
        };
        k.deviceMac = [](const ServiceProfile &p) { return static_cast<const StalkerProfile &>(p).normalisedMac(); };
        k.loginFacts = [](const IptvBackend &client, OrderedJson &out) {
            // Which of the portal's script addresses answered the handshake.
            if (const auto *portal = dynamic_cast<const StalkerApi *>(&client))
                out.add(QStringLiteral("endpoint"), portal->endpoint());
        };
        k.learnFavoriteSeries = [](IptvBackend &client, const QList<Series> &favorites) {
            // A portal lists a show's episodes in its catalogue row: the
            // stored favourites stand in for rows not listed yet.
            if (auto *portal = dynamic_cast<StalkerApi *>(&client))
                portal->primeSeriesFavorites(favorites);
        };
        return k;
    }();
    return kind;
}
