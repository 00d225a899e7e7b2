/*
 * Decodes one input as every kind of frame, builds the rows a save would store and matches their
 * texts against fixed patterns. checkRows drives this and hands each row to the check for its
 * table; those for parameters, basal rates and records start with the shared checkRow. A check
 * returns a fault text or an empty string, and the first fault is the result. The patterns and
 * name lists are globals initialised in order of declaration, so each must stand below whatever it
 * uses.
 */
#include "rowchecker.h"

#include "downloadsave.h"
#include "framedecoder.h"
#include "framekind.h"
#include "frametext.h"
#include "pumpcolumns.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Modes 0 to 3 and alarms 0 to 5 have names. These counts must follow modeText and alarmText: if a
// fifth mode were named and this stayed 4, its name would be reported as a fault.
constexpr int knownModes = 4;
constexpr int knownAlarms = 6;

const QString userName = QStringLiteral("张医生");
// checkRegistration repeats this time as literal text, so the two must change together.
const QDateTime downloadedAt(QDate(2012, 5, 23), QTime(14, 30));

// Anchors the pattern at both ends; without that, "25.5x" would pass as a decimal because its
// front part matches.
QRegularExpression whole(const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
}

// Compiled once: the fuzzer checks thousands of rows a second.
const QRegularExpression bodyCodePattern = whole("[0-9a-f]{11}");
const QRegularExpression systemTimePattern = whole("[0-9a-f]{2}-[0-9a-f]{2}-[0-9a-f]{2} [0-9a-f]{2}:[0-9a-f]{2}");
const QRegularExpression datePattern = whole("[0-9a-f]{2}年[0-9a-f]{2}月[0-9a-f]{2}日");
const QRegularExpression timePattern = whole("[0-9a-f]{2}时[0-9a-f]{2}分");
const QRegularExpression decimalPattern = whole("[0-9]+(\\.[0-9]+)?");
// Stricter than decimalPattern: "2" and "2.50" pass there but fail here.
const QRegularExpression basalPattern = whole("[0-9]+\\.[0-9]");
// The full-width brackets are literal characters; only the ASCII pair inside them captures the
// number.
const QRegularExpression unknownModePattern = whole("未知模式（([0-9]+)）");
const QRegularExpression unknownAlarmPattern = whole("未知报警（代码([0-9a-f]+)）");

bool matches(const QString &text, const QRegularExpression &pattern)
{
    return pattern.match(text).hasMatch();
}

// Names the pump gives to its known codes, from the same functions the save uses, built once.
QStringList knownNames(QString (*name)(int), int known)
{
    QStringList names;
    for (int code = 0; code < known; ++code)
        names << name(code);
    return names;
}

// The lambdas give both functions the plain int signature that knownNames takes. alarmText wants
// its code as hex text, hence the conversion.
const QStringList modeNames = knownNames([](int mode) { return modeText(mode); }, knownModes);
const QStringList alarmNames = knownNames([](int code) { return alarmText(QString::number(code, 16)); }, knownAlarms);

QString checkMode(const QString &text)
{
    if (modeNames.contains(text))
        return {};
    // The number in an unknown text must really have no name: 7 passes, while 2 is a fault because
    // it is below 4. A number too large for int converts to 0 and is reported too.
    const QRegularExpressionMatch match = unknownModePattern.match(text);
    if (!match.hasMatch() || match.captured(1).toInt() < knownModes)
        return QStringLiteral("mode text \"%1\"").arg(text);
    return {};
}

QString checkAlarm(const QString &text)
{
    if (alarmNames.contains(text))
        return {};
    // The code is read as hex, so "a" is 10 and passes, while "5" is a fault.
    const QRegularExpressionMatch match = unknownAlarmPattern.match(text);
    if (!match.hasMatch() || match.captured(1).toInt(nullptr, 16) < knownAlarms)
        return QStringLiteral("alarm text \"%1\"").arg(text);
    return {};
}

// Faults shared by every row: an empty column, a "|", a body code that is not 11 hex digits.
QString checkRow(const QVariantList &row, int columns, const QString &table)
{
    // Checked first, because this loop and the callers index columns without testing the size
    // again.
    if (row.size() != columns)
        return QStringLiteral("%1 row has %2 columns").arg(table).arg(row.size());
    for (int column = 0; column < columns; ++column) {
        const QVariant &value = row.at(column);
        // A text that is set but empty passes here; checkBasal relies on that for its spare
        // column.
        if (!value.isValid() || value.isNull())
            return QStringLiteral("%1 column %2 is not set").arg(table).arg(column);
        if (value.toString().contains(QLatin1Char('|')))
            return QStringLiteral("%1 column %2 holds a |").arg(table).arg(column);
    }
    // Rows that come through here hold the body code in column 0.
    if (!matches(row.at(0).toString(), bodyCodePattern))
        return QStringLiteral("%1 body code \"%2\"").arg(table, row.at(0).toString());
    return {};
}

QString checkParameters(const QVariantList &row)
{
    using namespace ParameterColumn;
    QString fault = checkRow(row, Count, QStringLiteral("parameter"));
    if (!fault.isEmpty())
        return fault;
    if (!matches(row.at(SystemTime).toString(), systemTimePattern))
        return QStringLiteral("system time \"%1\"").arg(row.at(SystemTime).toString());
    fault = checkMode(row.at(InfuseMode).toString());
    if (!fault.isEmpty())
        return fault;
    // InfuseMode is skipped because it holds a name, already checked above; the columns from
    // BoxVolume on must otherwise be numbers.
    for (int column = BoxVolume; column < Count; ++column)
        if (column != InfuseMode && !matches(row.at(column).toString(), decimalPattern))
            return QStringLiteral("parameter column %1 \"%2\" is not a decimal").arg(column).arg(row.at(column).toString());
    return {};
}

QString checkBasal(const QVariantList &row)
{
    const QString fault = checkRow(row, BasalColumn::Count, QStringLiteral("basal"));
    if (!fault.isEmpty())
        return fault;
    if (!row.at(BasalColumn::Spare).toString().isEmpty())
        return QStringLiteral("basal spare column \"%1\"").arg(row.at(BasalColumn::Spare).toString());
    // Columns count from FirstPeriod, while the message counts periods from 1.
    for (int period = 0; period < BasalColumn::periods; ++period) {
        const QString text = row.at(BasalColumn::FirstPeriod + period).toString();
        if (!matches(text, basalPattern))
            return QStringLiteral("basal period %1 \"%2\"").arg(period + 1).arg(text);
    }
    return {};
}

QString checkRegistration(const QVariantList &row)
{
    using namespace RegistrationColumn;
    // This row does not go through checkRow, so its size is tested here before any column is read.
    if (row.size() != Count)
        return QStringLiteral("registration row has %1 columns").arg(row.size());
    if (!matches(row.at(BodyCode).toString(), bodyCodePattern))
        return QStringLiteral("registration body code \"%1\"").arg(row.at(BodyCode).toString());
    if (row.at(DownloadTime).toString() != QLatin1String("2012-05-23 14:30"))
        return QStringLiteral("download time \"%1\"").arg(row.at(DownloadTime).toString());
    if (row.at(UserName).toString() != userName)
        return QStringLiteral("user name \"%1\"").arg(row.at(UserName).toString());
    return {};
}

QString checkRecords(const QList<QVariantList> &rows, bool alarm)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList &row = rows.at(i);
        QString fault = checkRow(row, RecordColumn::Count, QStringLiteral("record"));
        if (!fault.isEmpty())
            return fault;
        // The row at index 0 must hold 1, the next 2 and so on. A value that is not a number reads
        // as 0 and so is reported.
        if (row.at(RecordColumn::Number).toInt() != i + 1)
            return QStringLiteral("record %1 numbered %2").arg(i + 1).arg(row.at(RecordColumn::Number).toInt());
        if (!matches(row.at(RecordColumn::Date).toString(), datePattern))
            return QStringLiteral("record date \"%1\"").arg(row.at(RecordColumn::Date).toString());
        if (!matches(row.at(RecordColumn::Time).toString(), timePattern))
            return QStringLiteral("record time \"%1\"").arg(row.at(RecordColumn::Time).toString());
        const QString value = row.at(RecordColumn::Value).toString();
        // An alarm's value is a name or an unknown-alarm text; the other record kinds hold a
        // decimal.
        fault = alarm ? checkAlarm(value)
                      : (matches(value, decimalPattern) ? QString() : QStringLiteral("record value \"%1\"").arg(value));
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}

} // namespace

QString checkRows(QByteArrayView input)
{
    // An exactly sized copy, so that AddressSanitizer sees any read past the frame.
    const std::vector<char> copy(input.begin(), input.end());
    // fromRawData copies nothing, so copy must outlive frame. A deep copy would put a terminating
    // zero behind the bytes and hide a read just past the end.
    const PumpFrame frame = QByteArray::fromRawData(copy.data(), qsizetype(copy.size()));
    DownloadedData data;
    bool decoded[FrameKind::all.size()] = {};
    for (size_t i = 0; i < FrameKind::all.size(); ++i) {
        // The same bytes are decoded as each kind in turn into one data object. Length alone
        // decides: a frame shorter than the kind's minimum must be refused and a longer or equal
        // one accepted, whatever its header says.
        decoded[i] = decodeFrame(frame, FrameKind::all[i], data);
        if (decoded[i] != (frame.size() >= minimumFrameLength(FrameKind::all[i])))
            return QStringLiteral("decodeFrame of %1 bytes as kind %2 accepted or refused wrongly")
                .arg(frame.size())
                .arg(FrameKind::all[i], 0, 16);
    }
    if (!decoded[size_t(FrameKind::indexOf(FrameKind::Identity))])
        return {};

    QString fault = checkRegistration(registrationRow(data, userName, downloadedAt));
    // The parameter row and the basal row both depend on the system parameters frame, so neither
    // is checked when that frame was refused.
    if (fault.isEmpty() && decoded[size_t(FrameKind::indexOf(FrameKind::SystemParameters))]) {
        fault = checkParameters(parameterRow(data));
        if (fault.isEmpty())
            fault = checkBasal(basalRow(data));
    }
    // The lists are referenced inside data, not copied. A kind that yields no rows passes, as
    // checkRecords then has nothing to loop over.
    const struct {
        const QList<PumpRecord> &records;
        bool alarm;
    } recordKinds[] = {{data.bolusRecords, false}, {data.dailyTotalRecords, false},
                       {data.primingRecords, false}, {data.alarmRecords, true}};
    for (const auto &kind : recordKinds)
        if (fault.isEmpty())
            fault = checkRecords(recordRows(data.bodyCode, kind.records, kind.alarm), kind.alarm);
    return fault;
}
