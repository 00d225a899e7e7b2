/*
 * Converts a SimPump to and from JSON by way of three tables that pair a key with the member it
 * belongs to. Both directions walk the same tables, so an entry added there is read, range-checked
 * and written without further code; the body code, the clock and the basal rates are handled one
 * by one. Reading fills a copy and stops at the first wrong field, so the caller's pump changes
 * completely or not at all. Keys it does not know are ignored.
 */
#include "pumpjson.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// A pointer to member lets one loop reach a different field on each pass. Bytes and words need
// separate tables because the pointer types and the upper limits differ.
struct ByteField {
    const char *name;
    quint8 SimPump::*member;
};
struct WordField {
    const char *name;
    quint16 SimPump::*member;
};
struct RecordList {
    const char *name;
    QList<SimRecord> SimPump::*member;
};

// The keys are the file format: renaming one makes existing files lose that setting silently, as
// unknown keys are skipped.
const ByteField byteFields[] = {
    {"infuseMode", &SimPump::infuseMode}, {"tempBasalSteps", &SimPump::tempBasalSteps},
    {"byte50", &SimPump::byte50},         {"maxBasal", &SimPump::maxBasal},
    {"byte56", &SimPump::byte56},         {"insulinCoef", &SimPump::insulinCoef},
    {"choCoef", &SimPump::choCoef},       {"targetBlood", &SimPump::targetBlood},
};
const WordField wordFields[] = {
    {"boxVolume", &SimPump::boxVolume},   {"bolusSetting", &SimPump::bolusSetting},
    {"tempBasalMinutes", &SimPump::tempBasalMinutes}, {"dayInfused", &SimPump::dayInfused},
    {"word48", &SimPump::word48},         {"maxBolus", &SimPump::maxBolus},
    {"maxDaily", &SimPump::maxDaily},
};
// Records of all four kinds have the same form, so one loop each way serves them.
const RecordList recordLists[] = {
    {"bolusRecords", &SimPump::bolusRecords},
    {"dailyTotalRecords", &SimPump::dailyTotalRecords},
    {"primingRecords", &SimPump::primingRecords},
    {"alarmRecords", &SimPump::alarmRecords},
};

using Stamp = std::array<quint8, 5>;

// Prints each byte as two hex digits, which for BCD are the decimal ones: 0x23 gives 23. A byte
// that is not BCD keeps its value too: 0x3A gives 3a, which readStamp takes back.
QString stampText(const Stamp &bytes)
{
    auto hex = [](quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(hex(bytes[0]), hex(bytes[1]), hex(bytes[2]), hex(bytes[3]), hex(bytes[4]));
}

// Checks the form only, not the calendar: ff-ff-ff ff:ff passes, so a pump with an impossible time
// can be described. *bytes is left alone unless the form matches.
bool readStamp(const QJsonValue &value, Stamp *bytes)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9a-f]{2})-([0-9a-f]{2})-([0-9a-f]{2}) ([0-9a-f]{2}):([0-9a-f]{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    // A value that is not a string turns into an empty one here, which the form refuses.
    const QRegularExpressionMatch match = form.match(value.toString());
    if (!match.hasMatch())
        return false;
    // Read in base 16, so the text 23 becomes the BCD byte 0x23 and not the number 23. Capture 0
    // is the whole match, hence i + 1.
    for (int i = 0; i < 5; ++i)
        (*bytes)[size_t(i)] = quint8(match.captured(i + 1).toUInt(nullptr, 16));
    return true;
}

// Accepts whole numbers from 0 to max. JSON numbers arrive as doubles, so 12.5 is refused because
// it differs from int(12.5), which is 12.
bool readNumber(const QJsonValue &value, int max, int *number)
{
    const double d = value.toDouble(-1);
    // The range is tested before int(d), because converting a double that does not fit an int is
    // undefined.
    if (!value.isDouble() || d < 0 || d > max || d != int(d))
        return false;
    *number = int(d);
    return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(QString *error, const QString &field, const QString &expected)
{
    *error = QStringLiteral("%1: expected %2").arg(field, expected);
    return false;
}

} // namespace

bool pumpFromJson(const QJsonObject &json, SimPump *pump, QString *error)
{
    // Starts from the caller's pump, which is where the values of omitted keys come from.
    SimPump p = *pump;
    if (json.contains(QLatin1String("bodyCode"))) {
        const QString code = json.value(QLatin1String("bodyCode")).toString();
        // Printable ASCII only, so that each character is one byte in Latin-1, and no more than
        // the 11 bytes an identity body holds. A value that is not a string reads as empty and is
        // refused.
        if (code.isEmpty() || code.size() > 11 || !QRegularExpression(QStringLiteral("^[ -~]+$")).match(code).hasMatch())
            return fail(error, QStringLiteral("bodyCode"), QStringLiteral("1 to 11 ASCII characters"));
        p.bodyCode = code.toLatin1();
    }
    if (json.contains(QLatin1String("clock"))) {
        Stamp clock;
        if (!readStamp(json.value(QLatin1String("clock")), &clock))
            return fail(error, QStringLiteral("clock"), QStringLiteral("\"yy-mm-dd hh:mm\""));
        p.clock = clock;
    }
    int number = 0;
    for (const ByteField &field : byteFields) {
        if (!json.contains(QLatin1String(field.name)))
            continue;
        if (!readNumber(json.value(QLatin1String(field.name)), 255, &number))
            return fail(error, QLatin1String(field.name), QStringLiteral("a whole number 0..255"));
        // The limit of 255 checked above keeps this cast from cutting anything off; the words
        // below do the same with 65535.
        p.*field.member = quint8(number);
    }
    for (const WordField &field : wordFields) {
        if (!json.contains(QLatin1String(field.name)))
            continue;
        if (!readNumber(json.value(QLatin1String(field.name)), 65535, &number))
            return fail(error, QLatin1String(field.name), QStringLiteral("a whole number 0..65535"));
        p.*field.member = quint16(number);
    }
    if (json.contains(QLatin1String("basalRates"))) {
        // Anything but an array becomes an empty one, so the size check catches that too.
        const QJsonArray rates = json.value(QLatin1String("basalRates")).toArray();
        if (rates.size() != 24)
            return fail(error, QStringLiteral("basalRates"), QStringLiteral("24 numbers 0..255"));
        for (int h = 0; h < 24; ++h) {
            if (!readNumber(rates.at(h), 255, &number))
                return fail(error, QStringLiteral("basalRates"), QStringLiteral("24 numbers 0..255"));
            p.basalRates[size_t(h)] = quint8(number);
        }
    }
    for (const RecordList &list : recordLists) {
        if (!json.contains(QLatin1String(list.name)))
            continue;
        const QString expected = QStringLiteral("a list of {\"at\": \"yy-mm-dd hh:mm\", \"value\": 0..65535}");
        // Gathered in a new list, so the records in the file replace those in the pump and are not
        // appended; an empty list clears them.
        QList<SimRecord> records;
        for (const QJsonValue &item : json.value(QLatin1String(list.name)).toArray()) {
            Stamp at;
            // An item that is not an object reads as an empty one, so its missing time fails the
            // check.
            if (!readStamp(item.toObject().value(QLatin1String("at")), &at)
                || !readNumber(item.toObject().value(QLatin1String("value")), 65535, &number))
                return fail(error, QLatin1String(list.name), expected);
            records << SimRecord{at[0], at[1], at[2], at[3], at[4], quint16(number)};
        }
        p.*list.member = records;
    }
    *pump = p;
    return true;
}

// Writes all the keys pumpFromJson reads, also those at their defaults, so the output can serve as
// a template for a pump file.
QJsonObject pumpToJson(const SimPump &pump)
{
    QJsonObject json;
    json.insert(QLatin1String("bodyCode"), QString::fromLatin1(pump.bodyCode));
    json.insert(QLatin1String("clock"), stampText(pump.clock));
    for (const ByteField &field : byteFields)
        json.insert(QLatin1String(field.name), pump.*field.member);
    for (const WordField &field : wordFields)
        json.insert(QLatin1String(field.name), pump.*field.member);
    QJsonArray rates;
    for (quint8 rate : pump.basalRates)
        rates << rate;
    json.insert(QLatin1String("basalRates"), rates);
    for (const RecordList &list : recordLists) {
        QJsonArray records;
        for (const SimRecord &r : pump.*list.member)
            records << QJsonObject{{QLatin1String("at"), stampText({r.year, r.month, r.day, r.hour, r.minute})},
                                   {QLatin1String("value"), r.value}};
        json.insert(QLatin1String(list.name), records);
    }
    return json;
}
