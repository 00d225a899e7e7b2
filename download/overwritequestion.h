#pragma once

#include "downloadsave.h"

#include <QString>

class QWidget;

// Asks before saving over a pump the database already holds: 是 overwrites its records, 否 keeps
// them and adds the new ones.
StoredPump askOverwrite(QWidget *parent, const QString &bodyCode);
