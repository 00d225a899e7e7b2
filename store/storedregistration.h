#pragma once

#include <QString>

#include <optional>

class PumpDatabase;

// A pump's registration row as the store keeps it: who wears the pump, as of which download.
struct StoredRegistration {
    QString sex;
    QString height;
    QString age;
    QString weight;
    QString downloadTime; // "yyyy-MM-dd hh:mm"
    QString userName;
};

// The pump's newest registration: files of older versions or of two workstations may hold several
// rows, and the newest download's is the pump's identity (of equal times, the one stored later).
// False when the read fails; *registration is then unset, and nothing may be taken for "none".
bool readNewestRegistration(PumpDatabase &db, const QString &bodyCode, std::optional<StoredRegistration> *registration);

// Writes sex, height, age, weight and user name of fields into every registration row of the pump
// (its download time stays); *changed receives the number of rows changed.
bool changeRegistration(PumpDatabase &db, const QString &bodyCode, const StoredRegistration &fields, int *changed);
