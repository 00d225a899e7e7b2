#include "databasechoice.h"

#include "databaseurl.h"
#include "pumpdatabase.h"

#include <QSettings>

QString configureChosenDatabase(const QString &fromCommandLine)
{
    const QString text = chosenDatabaseText(fromCommandLine, qEnvironmentVariable("PUMP_DATABASE"),
                                            QSettings().value(databaseSettingKey).toString());
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    if (!parsed.ok)
        return parsed.error;
    PumpDatabase::configure(parsed.url);
    return {};
}
