#include "recordedcounts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace RecordedCounts {

QMap<QString, int> read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    static const QRegularExpression line(QStringLiteral("^([a-z-]+)\\s+([0-9]+)$"));
    QMap<QString, int> counts;
    int number = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++number;
        const QString text = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0).trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            *error = QStringLiteral("%1:%2: not \"KEY COUNT\": %3").arg(path).arg(number).arg(text);
            return {};
        }
        counts.insert(match.captured(1), match.captured(2).toInt());
    }
    return counts;
}

QStringList faults(const QList<RoundTripActions::Count> &counts, const QMap<QString, int> &recorded)
{
    QStringList found;
    QSet<QString> run;
    for (const RoundTripActions::Count &count : counts) {
        run << count.key;
        if (count.roundTrips < 0)
            found << QStringLiteral("%1 failed: %2").arg(count.key, count.error);
        else if (!recorded.contains(count.key))
            found << QStringLiteral("%1 took %2, and no count is recorded for it").arg(count.key).arg(count.roundTrips);
        else if (count.roundTrips > recorded.value(count.key))
            found << QStringLiteral("%1 took %2 round trips, %3 recorded: a change added %4")
                         .arg(count.key)
                         .arg(count.roundTrips)
                         .arg(recorded.value(count.key))
                         .arg(count.roundTrips - recorded.value(count.key));
    }
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
        if (!run.contains(it.key()))
            found << QStringLiteral("%1 is recorded but was not counted").arg(it.key());
    return found;
}

QStringList gains(const QList<RoundTripActions::Count> &counts, const QMap<QString, int> &recorded)
{
    QStringList found;
    for (const RoundTripActions::Count &count : counts)
        if (count.roundTrips >= 0 && recorded.contains(count.key) && count.roundTrips < recorded.value(count.key))
            found << QStringLiteral("%1 %2 (recorded %3)").arg(count.key).arg(count.roundTrips).arg(recorded.value(count.key));
    return found;
}

} // namespace RecordedCounts
