/*
 * A Qt message handler diverts the pump.refresh messages into a list and hands other messages to
 * the handler installed before it.
 */
#include "refreshlog.h"

#include <QLoggingCategory>

namespace RefreshLog {

static QStringList recorded;
static QtMessageHandler previousHandler = nullptr;

static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "pump.refresh")
        recorded << message;
    else
        previousHandler(type, context, message);
}

void start()
{
    QLoggingCategory::setFilterRules(QStringLiteral("pump.refresh.debug=true"));
    // A second call would store record() as its own previous handler, and a message of another
    // category would then recurse without end.
    previousHandler = qInstallMessageHandler(record);
}

void clear()
{
    recorded.clear();
}

QStringList entries()
{
    return recorded;
}

QString refreshOf(const QString &bodyCode)
{
    return QStringLiteral("refresh \"%1\"").arg(bodyCode);
}

} // namespace RefreshLog
