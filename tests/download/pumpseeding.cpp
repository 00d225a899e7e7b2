/*
 * Decodes the pump first and returns false before touching the database if that fails; otherwise
 * saves it as absent from the store.
 */
#include "pumpseeding.h"

#include "downloadsave.h"
#include "samplepumps.h"
#include "pumpdatabase.h"

bool storePump(const SimPump &pump, const QString &userName)
{
    bool ok = false;
    const DownloadedData data = decodedDownload(pump, &ok);
    if (!ok)
        return false;
    PumpDatabase db;
    return saveDownload(db, data, userName, StoredPump::Absent, QDateTime::currentDateTime());
}
