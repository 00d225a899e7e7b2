#pragma once

#include <QString>

// What the patient list shows of one stored pump besides its record counts.
struct PatientRow {
    QString bodyCode;
    QString userName;
    QString sex;
    QString age;
    QString downloadTime; // "yyyy-MM-dd hh:mm", so text order is time order
};
