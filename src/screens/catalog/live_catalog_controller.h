#pragma once

#include "catalog_scaffold_controller.h"
#include "ui/channel_launcher.h"

#include <QtQml/qqmlregistration.h>

// The live channels as a catalogue of logos (the narrow Live TV screen):
// whole lists filtered locally, a channel plays full screen.
class LiveCatalogController : public CatalogScaffoldController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LiveCatalogController(QObject *parent = nullptr);

protected:
    CatalogConfig makeConfig() override;

private:
    QCoro::Task<void> runOpen(LiveChannel channel);

    ChannelLauncher m_launcher;
};
