#pragma once

#include "patientrow.h"

#include <QList>

class PumpDatabase;

// One row per stored pump, with what its newest registration row says (empty texts without one),
// in body-code order. False when the database refused; db.lastError() says why.
bool readPatients(PumpDatabase &db, QList<PatientRow> *rows);
