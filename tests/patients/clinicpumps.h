#pragma once

#include <QList>
#include <QString>

class PumpDatabase;

// Pumps of a clinic for the patient-list and keyboard tests, written through the program's own
// insert statements.
namespace ClinicPumps {

struct Patient {
    QString bodyCode;
    QString userName;
    QString sex;
    QString age;
    QString downloadTime;
    int records = 0; // in each record table
};

// count patients: body codes 30000000000 + i, downloads one hour apart (the last one newest),
// users 病人i except for a few chosen names: 王芳 (i = 7), 王芳芳 (i = 8), 汪芳 (i = 9),
// "Wang Fang" (i = 10) and none at all (i = 11). Patient i has i % 5 records per table.
QList<Patient> clinic(int count);

// Stores the patients in one transaction: a parameters row each, a registration row unless the
// user name is null, and their records; daily totals are dated one per day from 2012-01-01, so
// the highest record number is the newest.
bool store(PumpDatabase &db, const QList<Patient> &patients);

} // namespace ClinicPumps
