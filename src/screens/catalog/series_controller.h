#pragma once

#include "catalog_scaffold_controller.h"

#include <QtQml/qqmlregistration.h>

// The Series catalogue: whole lists revealed in steps, searched by the
// service; a series opens in the series detail screen.
class SeriesController : public CatalogScaffoldController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SeriesController(QObject *parent = nullptr);

protected:
    CatalogConfig makeConfig() override;
};
