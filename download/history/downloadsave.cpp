#include "downloadsave.h"

#include "pumpclock.h"
#include <QTimeZone>

#include "framekind.h"
#include "operationlog.h"
#include "frametext.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "pumpstored.h"
#include "storedrows.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recyclebin.h"


// KeepRecords clears just the tables holding a pump's own settings and identity. The record tables
// are left alone because saveRecords then inserts only what they lack. The return after the switch
// serves a value outside the enum and clears nothing.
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
    using namespace ParameterColumn;
    // Filled by index below, so the row needs its full width before the first assignment.
    QVariantList row(Count);
    row[BodyCode] = data.bodyCode;
    row[SystemTime] = data.systemTime;
    row[BoxVolume] = numberText(data.boxVolume);
    row[InfuseMode] = modeText(data.infuseMode);
    row[TempBasalPercent] = numberText(data.tempBasalPercent);
    row[TempBasalMinutes] = numberText(data.tempBasalMinutes);
    row[DayInfused] = numberText(data.dayInfused);
    row[ParamWord48] = numberText(data.paramWord48);
    row[ParamByte50] = numberText(data.paramByte50);
    row[MaxBasal] = numberText(data.maxBasal);
    row[MaxBolus] = numberText(data.maxBolus);
    row[MaxDaily] = numberText(data.maxDaily);
    row[ParamByte56] = numberText(data.paramByte56);
    row[InsulinCoef] = numberText(data.insulinCoef);
    // Stored between the two coefficients, whatever its position in the frame.
    row[BolusSetting] = numberText(data.bolusSetting);
    row[ChoCoef] = numberText(data.choCoef);
    row[TargetBlood] = numberText(data.targetBlood);
    return row;
}

QVariantList basalRow(const DownloadedData &data)
{
    QVariantList row(BasalColumn::Count);
    row[BasalColumn::BodyCode] = data.bodyCode;
    row[BasalColumn::Spare] = PumpTables::emptyText;
    // The row has a fixed number of periods, whatever the download brought. With three rates,
    // periods 0 to 2 take them and each later one gets the text of 0; rates beyond the last period
    // are not stored.
    for (int period = 0; period < BasalColumn::periods; ++period)
        row[BasalColumn::FirstPeriod + period] =
            basalText(period < data.basalRates.size() ? data.basalRates.at(period) : 0.0f);
    return row;
}

QVariantList registrationRow(const DownloadedData &data, const QString &userName, const QDateTime &now,
                             const QVariantList &earlier)
{
    using namespace RegistrationColumn;
    // Only a row of full width counts as an earlier registration. An empty list, which is what a
    // pump without one gives, has size 0, so the at() calls below never run past its end.
    const bool registered = earlier.size() == Count;
    QVariantList row(Count);
    row[BodyCode] = data.bodyCode;
    // A first download knows nothing of the person yet; a later one must not forget it.
    for (int personal : {Sex, Height, Age, Weight})
        row[personal] = registered ? earlier.at(personal) : PumpTables::emptyText;
    row[DownloadTime] = now.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    row[UserName] = registered && userName.isEmpty() ? earlier.at(UserName) : userName;
    return row;
}

QList<QVariantList> recordRows(const QString &bodyCode, const QList<PumpRecord> &records, bool alarm)
{
    QList<QVariantList> rows;
    rows.reserve(records.size());
    int number = 0;
    for (const PumpRecord &record : records) {
        QVariantList row(RecordColumn::Count);
        row[RecordColumn::BodyCode] = bodyCode;
        // Numbers start at 1 in each call and follow the order of the list: three records get 1, 2
        // and 3. They are given before saveRecords filters out stored rows.
        row[RecordColumn::Number] = ++number;
        row[RecordColumn::Date] = record.date;
        row[RecordColumn::Time] = record.time;
        // Alarm codes become names here, before any comparison, so that the rows compared with
        // stored ones hold the same form of value as the table does.
        row[RecordColumn::Value] = alarm ? alarmText(record.value) : record.value;
        rows << row;
    }
    return rows;
}

// Feeds the figures of the overwrite question. saveKind pairs tables, lists and the alarm flag a
// second time for the writing, so a change to a record kind has to be made in both places or the
// question will count something other than what is saved.
QList<RecordKind> recordKinds(const DownloadedData &data)
{
    return {{PumpTables::bolusRecords, QStringLiteral("大剂量"), data.bolusRecords, false},
            {PumpTables::dailyTotalRecords, QStringLiteral("日总量"), data.dailyTotalRecords, false},
            {PumpTables::primingRecords, QStringLiteral("装药排气"), data.primingRecords, false},
            {PumpTables::alarmRecords, QStringLiteral("报警"), data.alarmRecords, true}};
}

// A failed read is no "none stored": the records would all be added again.
static bool saveRecords(PumpDatabase &db, const QString &table, const QString &bodyCode,
                        const QList<PumpRecord> &records, bool alarm, const SaveContext &context)
{
    QList<QVariantList> rows = recordRows(bodyCode, records, alarm);
    if (context.keepStoredRecords) {
        QList<QVariantList> stored;
        if (!readPumpRows(db, PumpStatements::selectRecords(table, PumpDatabase::backend()), bodyCode, &stored))
            return false;
        rows = recordsNotStored(rows, stored);
    }
    return db.execEach(PumpStatements::insertInto(table), rows);
}

bool saveKind(PumpDatabase &db, const DownloadedData &data, FrameKind::Code kind, const SaveContext &context)
{
    db.open();
    switch (kind) {
    case FrameKind::SystemParameters:
        // Must agree with saveDownload, which under the same flag leaves these three tables out of
        // the delete. Inserting here all the same would give the pump a second set of rows. True
        // lets the save go on to the records.
        if (context.keepSettings)
            return true;
        // One frame fills three tables. The chain stops at the first insert that fails, and the
        // later ones are not tried.
        return db.exec(PumpStatements::insertInto(PumpTables::parameters), parameterRow(data))
            && db.exec(PumpStatements::insertInto(PumpTables::basalRates), basalRow(data))
            && db.exec(PumpStatements::insertInto(PumpTables::registration),
                       registrationRow(data, context.userName, context.now, context.earlierRegistration));
    case FrameKind::BolusRecords:
        return saveRecords(db, PumpTables::bolusRecords, data.bodyCode, data.bolusRecords, false, context);
    case FrameKind::DailyTotalRecords:
        return saveRecords(db, PumpTables::dailyTotalRecords, data.bodyCode, data.dailyTotalRecords, false, context);
    case FrameKind::PrimingRecords:
        return saveRecords(db, PumpTables::primingRecords, data.bodyCode, data.primingRecords, false, context);
    case FrameKind::AlarmRecords:
        return saveRecords(db, PumpTables::alarmRecords, data.bodyCode, data.alarmRecords, true, context);
    // A kind with no table of its own, such as Identity, has to succeed, because a false would end
    // the whole save.
    default:
        return true;
    }
}

static OperationLog::Operation operationFor(StoredPump mode)
{
    switch (mode) {
    case StoredPump::Absent: return OperationLog::Operation::NewPump;
    case StoredPump::Overwrite: return OperationLog::Operation::Overwrite;
    case StoredPump::KeepRecords: return OperationLog::Operation::Merge;
    }
    return OperationLog::Operation::NewPump;
}

bool saveDownload(PumpDatabase &db, const DownloadedData &data, const QString &userName, StoredPump mode,
                  const QDateTime &now, const DownloadLog::Entry *download, bool keepSettings,
                  const QString &userNote)
{
    db.open();
    return db.inTransaction([&] {
        // Found absent before the write lock was taken, the pump may have been stored since by
        // another instance. Its per-pump rows are replaced so there is never a second set, and
        // its records are kept, as when the user declines to overwrite: nothing goes unasked.
        bool storedMeanwhile = false;
        if (mode == StoredPump::Absent && !pumpStored(db, data.bodyCode, &storedMeanwhile))
            return false;
        const StoredPump effective = storedMeanwhile ? StoredPump::KeepRecords : mode;
        SaveContext context{userName, now, {}, effective == StoredPump::KeepRecords,
                            keepSettings && effective != StoredPump::Absent};
        // Read before the deletes take it away.
        // Newest first: the pump's identity.
        QList<QVariantList> registrations;
        if (!readPumpRows(db, PumpStatements::selectRegistration(PumpDatabase::backend()), data.bodyCode, &registrations))
            return false;
        context.earlierRegistration = registrations.value(0);
        QStringList cleared = tablesClearedFor(effective);
        if (context.keepSettings)
            for (const QString &table : tablesClearedFor(StoredPump::KeepRecords))
                cleared.removeAll(table);
        // The bin keeps what the overwrite removes for good, the records the question counted as
        // not in this download; the others are stored again as they were.
        QHash<QString, QList<QVariantList>> storedAgain;
        for (const RecordKind &kind : recordKinds(data))
            storedAgain.insert(kind.table, recordRows(data.bodyCode, kind.records, kind.alarm));
        if (effective == StoredPump::Overwrite
            && !RecycleBin::keep(db, data.bodyCode, cleared, RecycleBin::Removal::Overwrite, storedAgain))
            return false;
        if (!deletePumpRows(db, data.bodyCode, cleared))
            return false;
        for (FrameKind::Code kind : FrameKind::saveOrder)
            if (!saveKind(db, data, kind, context))
                return false;
        const OperationLog::Operation operation = operationFor(effective);
        const QString note = userNote.isEmpty() ? QStringLiteral("使用者：%1").arg(userName) : userNote;
        if (!OperationLog::append(db, operation, data.bodyCode, note))
            return false;
        if (!download)
            return true;
        DownloadLog::Entry logged = *download;
        logged.bodyCode = data.bodyCode;
        logged.result = OperationLog::text(operation);
        // What places the pump's record times on the real time line when they are exported.
        logged.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        // Both as wall-clock readings: the pump's clock is read as UTC, the workstation's is local.
        if (const QDateTime pumpClock = pumpClockTime(data.systemTime); pumpClock.isValid())
            logged.clockOffsetSeconds = QDateTime(logged.start.date(), logged.start.time(), Qt::UTC).secsTo(pumpClock);
        return DownloadLog::append(db, logged);
    }, data.bodyCode);
}
