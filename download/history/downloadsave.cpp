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
#include "pumptables.h"
#include "storedrecords.h"
#include "recyclebin.h"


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
    for (int period = 0; period < BasalColumn::periods; ++period)
        row[BasalColumn::FirstPeriod + period] =
            basalText(period < data.basalRates.size() ? data.basalRates.at(period) : 0.0f);
    return row;
}

QVariantList registrationRow(const DownloadedData &data, const QString &userName, const QDateTime &now,
                             const std::optional<StoredRegistration> &earlier)
{
    using namespace RegistrationColumn;
    QVariantList row(Count);
    row[BodyCode] = data.bodyCode;
    // A first download knows nothing of the person yet; a later one must not forget it.
    const StoredRegistration known = earlier.value_or(StoredRegistration{});
    row[Sex] = earlier ? known.sex : PumpTables::emptyText;
    row[Height] = earlier ? known.height : PumpTables::emptyText;
    row[Age] = earlier ? known.age : PumpTables::emptyText;
    row[Weight] = earlier ? known.weight : PumpTables::emptyText;
    row[DownloadTime] = now.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    row[UserName] = earlier && userName.isEmpty() ? known.userName : userName;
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
        row[RecordColumn::Number] = ++number;
        row[RecordColumn::Date] = record.date;
        row[RecordColumn::Time] = record.time;
        row[RecordColumn::Value] = alarm ? alarmText(record.value) : record.value;
        rows << row;
    }
    return rows;
}

QList<RecordKind> recordKinds(const DownloadedData &data)
{
    return {{PumpTables::bolusRecords, QStringLiteral("大剂量"), data.bolusRecords, false},
            {PumpTables::dailyTotalRecords, QStringLiteral("日总量"), data.dailyTotalRecords, false},
            {PumpTables::primingRecords, QStringLiteral("装药排气"), data.primingRecords, false},
            {PumpTables::alarmRecords, QStringLiteral("报警"), data.alarmRecords, true}};
}

QStringList recordTablesOf(const DownloadedData &data)
{
    QStringList tables;
    for (const RecordKind &kind : recordKinds(data))
        tables << kind.table;
    return tables;
}

// A failed read is no "none stored": the records would all be added again.
static bool saveRecords(PumpDatabase &db, const QString &table, const QString &bodyCode,
                        const QList<PumpRecord> &records, bool alarm, const SaveContext &context)
{
    QList<QVariantList> rows = recordRows(bodyCode, records, alarm);
    if (context.keepStoredRecords) {
        QList<QVariantList> stored;
        if (!readStoredRecords(db, table, bodyCode, &stored))
            return false;
        rows = recordsNotStored(rows, stored);
    }
    return insertPumpRows(db, table, rows);
}

bool saveKind(PumpDatabase &db, const DownloadedData &data, FrameKind::Code kind, const SaveContext &context)
{
    db.open();
    switch (kind) {
    case FrameKind::SystemParameters:
        if (context.keepSettings)
            return true;
        return insertPumpRow(db, PumpTables::parameters, parameterRow(data))
            && insertPumpRow(db, PumpTables::basalRates, basalRow(data))
            && insertPumpRow(db, PumpTables::registration,
                             registrationRow(data, context.userName, context.now, context.earlierRegistration));
    case FrameKind::BolusRecords:
        return saveRecords(db, PumpTables::bolusRecords, data.bodyCode, data.bolusRecords, false, context);
    case FrameKind::DailyTotalRecords:
        return saveRecords(db, PumpTables::dailyTotalRecords, data.bodyCode, data.dailyTotalRecords, false, context);
    case FrameKind::PrimingRecords:
        return saveRecords(db, PumpTables::primingRecords, data.bodyCode, data.primingRecords, false, context);
    case FrameKind::AlarmRecords:
        return saveRecords(db, PumpTables::alarmRecords, data.bodyCode, data.alarmRecords, true, context);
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
        if (!readNewestRegistration(db, data.bodyCode, &context.earlierRegistration))
            return false;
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
