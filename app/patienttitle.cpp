#include "patienttitle.h"

#include "showntext.h"
#include "storedregistration.h"

static const QString programTitle = QStringLiteral("胰岛素泵数据下载软件 V2.01");

QString windowTitleFor(const QString &userName, const QString &bodyCode)
{
    if (bodyCode.isEmpty())
        return programTitle;
    // A title bar lays out all it is given, and a foreign file's texts may be any length.
    const QString code = shownText(bodyCode);
    const QString name = shownText(userName).simplified();
    // A name of nothing but blanks is empty after simplified(), so the title then carries the code
    // alone, without brackets.
    if (name.isEmpty())
        return QStringLiteral("%1 — %2").arg(programTitle, code);
    return QStringLiteral("%1 — %2（%3）").arg(programTitle, name, code);
}

QString registeredUserName(PumpDatabase &db, const QString &bodyCode)
{
    std::optional<StoredRegistration> registration;
    if (!readNewestRegistration(db, bodyCode, &registration) || !registration)
        return {};
    return registration->userName.simplified();
}
