/*
 * Registers the compiled-in resource data once, however often EnsureResources is called.
 */
#include "core/Uresources.h"

#include <QtGlobal>

static void RegisterResources()
{
    Q_INIT_RESOURCE(resources);
}

void EnsureResources()
{
    static const bool registered = (RegisterResources(), true);
    (void)registered;
}
