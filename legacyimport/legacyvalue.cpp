#include "legacyvalue.h"

#include "frametext.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "storednumber.h"

#include <QDateTime>

#include <cmath>

namespace LegacyValue {

namespace {

// As the reader writes a Date/Time value.
const QString readDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
constexpr int basalDecimals = 1;

bool isRecordTable(const QString &table)
{
    return table == PumpTables::bolusRecords || table == PumpTables::dailyTotalRecords
        || table == PumpTables::primingRecords || table == PumpTables::alarmRecords;
}

// A numeric column's value in a column the program keeps as text, as the user would type it.
QString typedNumber(AccessFile::ValueType type, double value)
{
    return type == AccessFile::ValueType::Single ? numberText(float(value)) : QString::number(value, 'g', 15);
}

Stored dateTime(const QString &text, const QString &format)
{
    const QDateTime read = QDateTime::fromString(text, readDateFormat);
    if (!read.isValid())
        return {text, false};
    return {read.toString(format), true};
}

Stored amount(AccessFile::ValueType type, const QString &text, bool exactlyOneDecimal)
{
    const std::optional<double> value = StoredNumber::value(text);
    if (!value)
        return {text, false};
    if (type == AccessFile::ValueType::Text) {
        const int decimals = StoredNumber::decimals(text);
        return {text, exactlyOneDecimal ? decimals == basalDecimals : decimals <= StoredNumber::amountDecimals};
    }
    // A download's amounts are single precision: a Double column's 8.300000000000001 is its 8.3.
    const QString downloaded = numberText(float(*value));
    if (StoredNumber::decimals(downloaded) > StoredNumber::amountDecimals)
        return {downloaded, false};
    return {exactlyOneDecimal ? basalText(float(*value)) : downloaded, true};
}

Stored recordNumber(const QString &text)
{
    const std::optional<double> value = StoredNumber::value(text);
    // Within what a double holds exactly.
    constexpr double largestExact = 9007199254740992.0;
    if (!value || std::trunc(*value) != *value || std::fabs(*value) > largestExact)
        return {text, false};
    return {qlonglong(*value), true};
}

} // namespace

Form formOf(const QString &table, int column)
{
    if (column == 0)
        return Form::BodyCode;
    if (table == PumpTables::parameters) {
        switch (column) {
        case ParameterColumn::SystemTime: return Form::PumpClock;
        case ParameterColumn::InfuseMode: return Form::Text;
        default: return Form::Amount;
        }
    }
    if (table == PumpTables::basalRates)
        return column >= BasalColumn::FirstPeriod ? Form::Basal : Form::Text;
    if (table == PumpTables::registration)
        return column == RegistrationColumn::DownloadTime ? Form::DownloadTime : Form::Text;
    if (isRecordTable(table)) {
        switch (column) {
        case RecordColumn::Number: return Form::RecordNumber;
        case RecordColumn::Date: return Form::RecordDate;
        case RecordColumn::Time: return Form::RecordTime;
        default: return table == PumpTables::alarmRecords ? Form::Text : Form::Amount;
        }
    }
    return Form::Text;
}

Stored stored(Form form, AccessFile::ValueType type, const QString &text)
{
    if (form == Form::RecordNumber)
        return recordNumber(text);
    // NULL and the empty text are both kept as the empty text, as the store has them.
    if (text.isEmpty())
        return {PumpTables::emptyText, form == Form::Text || form == Form::BodyCode};
    const bool numeric = type == AccessFile::ValueType::Number || type == AccessFile::ValueType::Single;
    const bool date = type == AccessFile::ValueType::DateTime;
    switch (form) {
    case Form::Text:
        if (numeric)
            if (const std::optional<double> value = StoredNumber::value(text))
                return {typedNumber(type, *value), true};
        return {text, true};
    case Form::BodyCode: return {text, true};
    case Form::PumpClock: return date ? dateTime(text, QStringLiteral("yy-MM-dd hh:mm")) : Stored{text, true};
    case Form::DownloadTime: return date ? dateTime(text, QStringLiteral("yyyy-MM-dd hh:mm")) : Stored{text, true};
    case Form::RecordDate: return date ? dateTime(text, QStringLiteral("yy年MM月dd日")) : Stored{text, true};
    case Form::RecordTime: return date ? dateTime(text, QStringLiteral("hh时mm分")) : Stored{text, true};
    case Form::Amount: return amount(type, text, false);
    case Form::Basal: return amount(type, text, true);
    case Form::RecordNumber: break;
    }
    return {text, true};
}

} // namespace LegacyValue
