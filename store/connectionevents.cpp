#include "connectionevents.h"

ConnectionEvents &ConnectionEvents::instance()
{
    static ConnectionEvents events;
    return events;
}
