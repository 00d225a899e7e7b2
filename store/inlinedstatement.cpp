#include "inlinedstatement.h"

#include "storedvalue.h"

#include <QSqlDriver>
#include <QSqlField>

namespace {

// Enough statements per batch to make round trips rare, few enough to keep one message modest.
constexpr qsizetype batchCharacters = 4 * 1024 * 1024;

QString literal(const QVariant &value, const QSqlDriver &driver)
{
    // A null text is stored as an empty one, as when bound.
    const QVariant stored = storedValue(value);
    if (stored.isNull())
        return QStringLiteral("NULL");
    const int type = stored.typeId();
    const bool keepsItsType = type == QMetaType::QByteArray || type == QMetaType::QDate || type == QMetaType::QTime
                              || type == QMetaType::QDateTime || type == QMetaType::Bool;
    QSqlField field(QString(), QMetaType(keepsItsType ? type : int(QMetaType::QString)));
    field.setValue(keepsItsType ? stored : QVariant(stored.toString()));
    return driver.formatValue(field);
}

} // namespace

QString inlinedStatement(const QString &statement, const QVariantList &values, const QSqlDriver &driver)
{
    QString text;
    text.reserve(statement.size() + values.size() * 16);
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : statement) {
        if (!quote.isNull()) {
            // A doubled quote closes and reopens: the same state either way.
            if (c == quote)
                quote = QChar();
            text += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            text += c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            text += literal(values.at(next++), driver);
        } else {
            text += c;
        }
    }
    return text;
}

QStringList inlinedBatches(const QString &statement, const QList<QVariantList> &rows, const QSqlDriver &driver)
{
    QStringList batches;
    QString batch;
    for (const QVariantList &row : rows) {
        if (!batch.isEmpty())
            batch += QLatin1String(";\n");
        batch += inlinedStatement(statement, row, driver);
        if (batch.size() >= batchCharacters)
            batches << std::exchange(batch, QString());
    }
    if (!batch.isEmpty())
        batches << batch;
    return batches;
}
