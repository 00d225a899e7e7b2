#include "storedvalue.h"

#include "pumptables.h"

QVariant storedValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return PumpTables::emptyText;
    return value;
}
