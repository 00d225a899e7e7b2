#include "serverselects.h"

#include "serversession.h"
#include "storedvalue.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace {

// The server's type numbers (its catalog's) that the driver reads as more than text.
namespace TypeOid {
constexpr Oid boolean = 16;
constexpr Oid bytea = 17;
constexpr Oid int8 = 20;
constexpr Oid int2 = 21;
constexpr Oid int4 = 23;
constexpr Oid regproc = 24;
constexpr Oid oid = 26;
constexpr Oid xid = 28;
constexpr Oid cid = 29;
constexpr Oid float4 = 700;
constexpr Oid float8 = 701;
constexpr Oid date = 1082;
constexpr Oid time = 1083;
constexpr Oid timestamp = 1114;
constexpr Oid timestampTz = 1184;
constexpr Oid timeTz = 1266;
constexpr Oid numeric = 1700;
} // namespace TypeOid

// libpq's parameter formats.
constexpr int textFormat = 0;
constexpr int binaryFormat = 1;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The value type the driver gives a column of the server's type.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case TypeOid::boolean:
        return QMetaType(QMetaType::Bool);
    case TypeOid::int8:
        return QMetaType(QMetaType::LongLong);
    case TypeOid::int2:
    case TypeOid::int4:
    case TypeOid::oid:
    case TypeOid::regproc:
    case TypeOid::xid:
    case TypeOid::cid:
        return QMetaType(QMetaType::Int);
    case TypeOid::numeric:
    case TypeOid::float4:
    case TypeOid::float8:
        return QMetaType(QMetaType::Double);
    case TypeOid::date:
        return QMetaType(QMetaType::QDate);
    case TypeOid::time:
    case TypeOid::timeTz:
        return QMetaType(QMetaType::QTime);
    case TypeOid::timestamp:
    case TypeOid::timestampTz:
        return QMetaType(QMetaType::QDateTime);
    case TypeOid::bytea:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

double doubleOf(const char *text)
{
    bool ok = false;
    const double value = QByteArray(text).toDouble(&ok);
    if (ok)
        return value;
    if (qstricmp(text, "NaN") == 0)
        return qQNaN();
    if (qstricmp(text, "Infinity") == 0)
        return qInf();
    if (qstricmp(text, "-Infinity") == 0)
        return -qInf();
    return 0;
}

// One cell in text form, typed as the driver types it.
QVariant valueOf(const PGresult *result, int row, int column)
{
    const QMetaType type = metaTypeOf(PQftype(result, column));
    if (PQgetisnull(result, row, column))
        return QVariant(type, nullptr);
    const char *text = PQgetvalue(result, row, column);
    const QByteArray bytes = QByteArray::fromRawData(text, PQgetlength(result, row, column));
    switch (type.id()) {
    case QMetaType::Bool:
        return text[0] == 't';
    case QMetaType::LongLong:
        // The driver's read gives a value from 0 as unsigned.
        return text[0] == '-' ? QVariant(bytes.toLongLong()) : QVariant(bytes.toULongLong());
    case QMetaType::Int:
        return bytes.toInt();
    case QMetaType::Double:
        return doubleOf(text);
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    case QMetaType::QDateTime: {
        // Without a zone the session's (UTC, as the driver sets it).
        const QString moment = QString::fromLatin1(bytes);
        const QStringView clock = QStringView(moment).mid(11);
        const bool zoned = clock.contains(u'-') || clock.contains(u'+') || clock.endsWith(u'Z');
        return QDateTime::fromString(zoned ? moment : moment + u'Z', Qt::ISODate);
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        const QByteArray value(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        return value;
    }
    default:
        return QString::fromUtf8(bytes);
    }
}

SelectAnswer answerOf(const PGresult *result)
{
    SelectAnswer answer;
    const int columns = PQnfields(result);
    for (int column = 0; column < columns; ++column)
        answer.columns << QString::fromUtf8(PQfname(result, column));
    const int rows = PQntuples(result);
    answer.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values << valueOf(result, row, column);
        answer.rows << values;
    }
    return answer;
}

// The statement with its "?" placeholders numbered as the server's ($1, $2, ...); a "?" inside a
// quoted text or name stays.
QByteArray numberedPlaceholders(const QString &statement)
{
    QString numbered;
    numbered.reserve(statement.size() + statement.size() / 8);
    QChar closingQuote;
    int count = 0;
    for (const QChar ch : statement) {
        if (!closingQuote.isNull()) {
            if (ch == closingQuote)
                closingQuote = QChar();
            numbered += ch;
        } else if (ch == u'?') {
            numbered += u'$' + QString::number(++count);
        } else {
            if (ch == u'\'' || ch == u'"')
                closingQuote = ch;
            numbered += ch;
        }
    }
    return numbered.toUtf8();
}

// A select's values as libpq takes them: text, bytes as bytes, a null as a null pointer.
struct Parameters {
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit Parameters(const QVariantList &bound)
    {
        texts.reserve(bound.size());
        for (const QVariant &given : bound) {
            const QVariant value = storedValue(given);
            const bool null = value.isNull();
            const bool bytes = value.typeId() == QMetaType::QByteArray;
            if (null)
                texts.emplace_back();
            else if (bytes)
                texts.push_back(value.toByteArray());
            else if (value.typeId() == QMetaType::Bool)
                texts.push_back(value.toBool() ? "true" : "false");
            else if (value.typeId() == QMetaType::Double)
                texts.push_back(QByteArray::number(value.toDouble(), 'g', 17));
            else if (value.typeId() == QMetaType::QDateTime)
                texts.push_back(value.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
            else
                texts.push_back(value.toString().toUtf8());
            values.push_back(null ? nullptr : texts.back().constData());
            lengths.push_back(int(texts.back().size()));
            formats.push_back(bytes ? binaryFormat : textFormat);
        }
    }
};

// Reads every result up to the pipeline's end. False when the session was lost on the way: the
// pipeline cannot be left then, and the driver finds the session gone.
bool readResults(PGconn *session, qsizetype count, QList<SelectAnswer> *answers, QSqlError *error)
{
    bool refused = false;
    for (qsizetype select = 0; select < count; ++select) {
        // Each select's results end with a null one.
        int results = 0;
        while (PGresult *raw = PQgetResult(session)) {
            const Result result(raw, &PQclear);
            ++results;
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                if (!refused)
                    answers->append(answerOf(raw));
            } else if (status != PGRES_PIPELINE_ABORTED && !refused) {
                // The first refusal says why; the server skipped every select after it.
                refused = true;
                *error = serverFailure(raw, session);
            }
        }
        if (results == 0) {
            if (!refused)
                *error = serverFailure(nullptr, session);
            return false;
        }
    }
    const Result sync(PQgetResult(session), &PQclear);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
        if (!refused)
            *error = serverFailure(sync.get(), session);
        return false;
    }
    return !refused;
}

} // namespace

bool readServerSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects, QList<SelectAnswer> *answers,
                       QSqlError *error)
{
    answers->clear();
    PGconn *session = serverSession(db);
    if (!session) {
        *error = noServerSession();
        return false;
    }
    if (selects.isEmpty())
        return true;
    if (PQenterPipelineMode(session) != 1) {
        *error = serverFailure(nullptr, session);
        return false;
    }
    qsizetype queued = 0;
    QSqlError sendError;
    for (const BoundSelect &select : selects) {
        const Parameters parameters(select.values);
        if (PQsendQueryParams(session, numberedPlaceholders(select.statement).constData(),
                              int(parameters.values.size()), nullptr, parameters.values.data(),
                              parameters.lengths.data(), parameters.formats.data(), textFormat)
            != 1) {
            sendError = serverFailure(nullptr, session);
            break;
        }
        ++queued;
    }
    // Whatever was queued is ended and read, so that the session is left as it was found.
    const bool synced = PQpipelineSync(session) == 1;
    if (!synced && sendError.type() == QSqlError::NoError)
        sendError = serverFailure(nullptr, session);
    const bool read = synced && readResults(session, queued, answers, error);
    PQexitPipelineMode(session);
    if (sendError.type() != QSqlError::NoError) {
        *error = sendError;
        return false;
    }
    return read;
}
