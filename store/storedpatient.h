#pragma once

#include <QList>
#include <QString>

class PumpDatabase;

// What a patient list shows of one stored pump besides its record counts.
struct StoredPatient {
    QString bodyCode;
    QString userName;
    QString sex;
    QString age;
    QString downloadTime; // "yyyy-MM-dd hh:mm", so text order is time order
};

// One row per pump with a parameters row, with what its newest registration row says (empty texts
// without one), in body-code order. False when the database refused; db.lastError() says why.
bool readStoredPatients(PumpDatabase &db, QList<StoredPatient> *patients);
