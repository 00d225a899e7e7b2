#include "workstation.h"

#include <QSysInfo>

namespace Workstation {

QString hostName()
{
    return QSysInfo::machineHostName();
}

QString systemUser()
{
    // USERNAME on Windows, USER elsewhere.
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

} // namespace Workstation
