/*
 * Holds the one object that C++ and QML share, and passes Back steps on to BackChain.
 */
#include "ui/navigation.h"

#include "ui/back_chain.h"

#include <QQmlEngine>

Navigation &Navigation::instance()
{
    static Navigation *navigation = new Navigation; // lives as long as the program
    return *navigation;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    Navigation *navigation = &instance();
    // Otherwise the engine would own the shared object and delete it.
    QQmlEngine::setObjectOwnership(navigation, QQmlEngine::CppOwnership);
    return navigation;
}

void Navigation::back(QQuickItem *from)
{
    BackChain::instance().back(from);
}
