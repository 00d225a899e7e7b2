/*
 * Makes up patients whose values follow from their index, and writes them to the database as
 * parameters, registration and record rows. clinic() only builds the list; store() writes it,
 * calling storeOne() for each patient within a single transaction. The first insert that fails
 * stops the work and is reported as false.
 */
#include "clinicpumps.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"

#include <QDate>
#include <QDateTime>

namespace ClinicPumps {

QList<Patient> clinic(int count)
{
    const QDateTime first(QDate(2024, 3, 1), QTime(8, 0));
    QList<Patient> patients;
    for (int i = 0; i < count; ++i) {
        Patient patient;
        // The numbers do not fit in 32 bits, hence the LL.
        patient.bodyCode = QString::number(30000000000LL + i);
        patient.userName = QStringLiteral("病人%1").arg(i);
        patient.sex = i % 2 ? QStringLiteral("女") : QStringLiteral("男");
        // Ages run from 20 to 79 and then start again: patient 60 is 20, like patient 0.
        patient.age = QString::number(20 + i % 60);
        // The fixed-width format sorts as text in time order. Patient 25 gets 2024-03-02 09:00.
        patient.downloadTime = first.addSecs(3600LL * i).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        patient.records = i % 5;
        patients << patient;
    }
    const QList<QPair<int, QString>> names{{7, QStringLiteral("王芳")}, {8, QStringLiteral("王芳芳")},
                                           {9, QStringLiteral("汪芳")}, {10, QStringLiteral("Wang Fang")},
                                           {11, QString()}};
    // Indexes beyond a short list are skipped: a clinic of 9 gets only the names for 7 and 8.
    for (const auto &[i, name] : names)
        if (i < count)
            patients[i].userName = name;
    return patients;
}

// One row shape serves all four record tables; columns not set here stay invalid variants. Numbers
// start at 1, which gives 12年01月01日, 07时30分 and 20.5. The hour stays between 06 and 17, and number
// 12 falls back to 06.
static QVariantList recordRow(const QString &bodyCode, int number)
{
    QVariantList row(RecordColumn::Count);
    row[RecordColumn::BodyCode] = bodyCode;
    row[RecordColumn::Number] = number;
    row[RecordColumn::Date] = QDate(2012, 1, 1).addDays(number - 1).toString(QStringLiteral("yy年MM月dd日"));
    row[RecordColumn::Time] = QStringLiteral("%1时30分").arg(6 + number % 12, 2, 10, QLatin1Char('0'));
    row[RecordColumn::Value] = QString::number(20 + number * 0.5);
    return row;
}

static bool storeOne(PumpDatabase &db, const Patient &patient)
{
    if (!PumpRows::add(db, PumpTables::parameters, PumpRows::parameters(patient.bodyCode, QStringLiteral("p"))))
        return false;
    // The test is for null, not empty: a user with an empty but non-null name is still registered.
    if (!patient.userName.isNull()) {
        // Columns not assigned below keep PumpTables::emptyText.
        QVariantList registration(RegistrationColumn::Count, PumpTables::emptyText);
        registration[RegistrationColumn::BodyCode] = patient.bodyCode;
        registration[RegistrationColumn::Sex] = patient.sex;
        registration[RegistrationColumn::Age] = patient.age;
        registration[RegistrationColumn::DownloadTime] = patient.downloadTime;
        registration[RegistrationColumn::UserName] = patient.userName;
        if (!PumpRows::add(db, PumpTables::registration, registration))
            return false;
    }
    for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                                 PumpTables::alarmRecords})
        for (int number = 1; number <= patient.records; ++number)
            if (!PumpRows::add(db, table, recordRow(patient.bodyCode, number)))
                return false;
    return true;
}

bool store(PumpDatabase &db, const QList<Patient> &patients)
{
    // The lambda's result tells inTransaction() whether the work succeeded, so each failed insert
    // has to be passed up to here.
    return db.inTransaction([&] {
        for (const Patient &patient : patients)
            if (!storeOne(db, patient))
                return false;
        return true;
    });
}

} // namespace ClinicPumps
