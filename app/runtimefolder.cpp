#include "runtimefolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

void provideRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const passwd *user = getpwuid(geteuid());
    const QByteArray name = user ? QByteArray(user->pw_name) : QByteArray::number(geteuid());
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + name;
    // Only a folder of this user's alone is taken; otherwise the toolkit's own check speaks.
    mkdir(folder.constData(), S_IRWXU);
    struct stat info {};
    if (lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && (info.st_mode & 0777) == S_IRWXU)
        qputenv("XDG_RUNTIME_DIR", folder);
#endif
}
