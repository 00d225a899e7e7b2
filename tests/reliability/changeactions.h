#pragma once

#include "samplepumps.h"

#include <QString>

#include <memory>

class PumpStore;

// The changes a user makes on the sample pump, run as the windows run them, and what the user is
// then told, from the same words the windows use.
namespace ChangeActions {

enum class Action { Save, Delete, RegistrationUpdate, Copy };

struct Result {
    bool ok = false;
    QString text; // what the user is told
};

SimPump samplePump();
QString sampleCode();

// On store; workstationFile: the file a copy reads.
Result run(const std::shared_ptr<PumpStore> &store, Action action, const QString &workstationFile = {});

} // namespace ChangeActions
