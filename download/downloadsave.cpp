/*
 * Turns downloaded data into table rows and saves them for one pump. saveDownload() is the entry
 * for a whole download: inside one transaction it settles the mode, clears the tables that mode
 * names and calls saveKind() for each kind in FrameKind::saveOrder. saveKind() picks the tables
 * and takes its rows from the row functions, which only build values and do not touch the
 * database. The body code leads each row and ties the tables together.
 */
#include "downloadsave.h"

#include "framekind.h"
#include "frametext.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "pumpstatements.h"
#include "pumptables.h"

#include <QSqlQuery>

#include <memory>

// KeepRecords clears just the three tables that saveKind() fills for SystemParameters, which hold
// the pump's settings and not its history. Absent clears nothing. A table added to that case of
// saveKind() belongs in this list too, or a second set of rows could build up.
QStringList tablesClearedFor(StoredPump mode)
{
    switch (mode) {
    case StoredPump::Absent: return {};
    case StoredPump::Overwrite: return PumpTables::deleteOrder();
    case StoredPump::KeepRecords: return {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration};
    }
    return {};
}

QVariantList parameterRow(const DownloadedData &data)
{
    // The bolus setting goes fifteenth, between the two coefficients, whatever its frame position.
    return {data.bodyCode,
            data.systemTime,
            numberText(data.boxVolume),
            modeText(data.infuseMode),
            numberText(data.tempBasalPercent),
            numberText(data.tempBasalMinutes),
            numberText(data.dayInfused),
            numberText(data.paramWord48),
            numberText(data.paramByte50),
            numberText(data.maxBasal),
            numberText(data.maxBolus),
            numberText(data.maxDaily),
            numberText(data.paramByte56),
            numberText(data.insulinCoef),
            numberText(data.bolusSetting),
            numberText(data.choCoef),
            numberText(data.targetBlood)};
}

QVariantList basalRow(const DownloadedData &data)
{
    QVariantList row{data.bodyCode, QString()};
    // The row always gets 24 rates after its two leading values, 26 in all. With 20 rates in the
    // data, periods 20 to 23 are written as 0.0; rates beyond the 24th are left out.
    for (int period = 0; period < 24; ++period)
        row << basalText(period < data.basalRates.size() ? data.basalRates.at(period) : 0.0f);
    return row;
}

QVariantList registrationRow(const DownloadedData &data, const QString &userName, const QDateTime &now)
{
    // The time is kept to the minute: 14:05:59 is stored as 14:05.
    return {data.bodyCode, QString(), QString(), QString(), QString(),
            now.toString(QStringLiteral("yyyy-MM-dd hh:mm")), userName};
}

// Numbers start at 1 in each call and follow the order of the list, so three records get 1, 2 and
// 3. Only alarm values go through alarmText; other values are stored as they are.
QList<QVariantList> recordRows(const QString &bodyCode, const QList<PumpRecord> &records, bool alarm)
{
    QList<QVariantList> rows;
    rows.reserve(records.size());
    int number = 0;
    for (const PumpRecord &record : records)
        rows << QVariantList{bodyCode, ++number, record.date, record.time,
                             alarm ? alarmText(record.value) : record.value};
    return rows;
}

// A pump counts as stored when it has a parameters row. A query that could not be made gives
// false, the same answer as for an absent pump.
bool pumpIsStored(PumpDatabase &db, const QString &bodyCode)
{
    db.open();
    std::unique_ptr<QSqlQuery> query(db.query(PumpStatements::selectParameters(), {bodyCode}));
    return query && query->next();
}

static bool saveRecords(PumpDatabase &db, const QString &table, const QString &bodyCode,
                        const QList<PumpRecord> &records, bool alarm)
{
    return db.execEach(PumpStatements::insertInto(table), recordRows(bodyCode, records, alarm));
}

// Opens no transaction of its own; a caller that needs all kinds or none must supply one, as
// saveDownload() does.
bool saveKind(PumpDatabase &db, const DownloadedData &data, int kind, const QString &userName,
              const QDateTime &now)
{
    db.open();
    switch (kind) {
    case FrameKind::SystemParameters:
        // The chain stops at the first insert that fails, and the later ones are not tried.
        return db.exec(PumpStatements::insertInto(PumpTables::parameters), parameterRow(data))
            && db.exec(PumpStatements::insertInto(PumpTables::basalRates), basalRow(data))
            && db.exec(PumpStatements::insertInto(PumpTables::registration), registrationRow(data, userName, now));
    case FrameKind::BolusRecords:
        return saveRecords(db, PumpTables::bolusRecords, data.bodyCode, data.bolusRecords, false);
    case FrameKind::DailyTotalRecords:
        return saveRecords(db, PumpTables::dailyTotalRecords, data.bodyCode, data.dailyTotalRecords, false);
    case FrameKind::PrimingRecords:
        return saveRecords(db, PumpTables::primingRecords, data.bodyCode, data.primingRecords, false);
    case FrameKind::AlarmRecords:
        return saveRecords(db, PumpTables::alarmRecords, data.bodyCode, data.alarmRecords, true);
    default:
        // A kind without rows of its own, such as Identity, counts as saved, so it does not end
        // the loop in saveDownload().
        return true;
    }
}

bool saveDownload(PumpDatabase &db, const DownloadedData &data, const QString &userName, StoredPump mode,
                  const QDateTime &now)
{
    db.open();
    // Clearing and inserting share the transaction, so that a failed insert does not cost the pump
    // its old rows. The lambda's result tells inTransaction whether the save succeeded.
    return db.inTransaction([&] {
        // Found absent before the write lock was taken, the pump may have been stored since by
        // another instance. Its per-pump rows are replaced so there is never a second set, and
        // its records are kept, as when the user declines to overwrite: nothing goes unasked.
        const StoredPump effective =
            mode == StoredPump::Absent && pumpIsStored(db, data.bodyCode) ? StoredPump::KeepRecords : mode;
        // Must come before the inserts, or it would delete the new rows as well.
        if (!deletePumpRows(db, data.bodyCode, tablesClearedFor(effective)))
            return false;
        for (int kind : FrameKind::saveOrder)
            if (!saveKind(db, data, kind, userName, now))
                return false;
        return true;
    });
}
