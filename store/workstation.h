#pragma once

#include <QString>

// Who is at this workstation, for the logs: the machine's host name and the operating-system user.
namespace Workstation {
QString hostName();
QString systemUser();
} // namespace Workstation
