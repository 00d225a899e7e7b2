#pragma once

#include "storedpatient.h"

// What the patient list shows of one stored pump besides its record counts.
using PatientRow = StoredPatient;
