/*
 * Turns a SimPump into the bytes of its frames: body() picks the builder for a kind, frame() puts
 * header, checksum and trailer around the result, and frames() does this for the kinds in sending
 * order. Numbers of two bytes go out low byte first, times as BCD bytes. The functions share no
 * state; samplePump supplies a filled pump to feed them.
 */
#include "pumpencoder.h"

namespace PumpEncoder {

// Low byte first: 300 is 0x012C and goes out as 2C 01.
static void putU16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

// One decimal digit per half byte: 23 becomes 0x23. Holds for 0 to 99 only, so callers reduce
// years to two digits first.
static quint8 bcd(int value)
{
    return quint8(((value / 10) << 4) | (value % 10));
}

QByteArray header(quint8 kind, quint16 length)
{
    QByteArray bytes;
    bytes.append(char(startByte));
    bytes.append(char(kind));
    putU16(bytes, length);
    return bytes;
}

// Keeps the low 16 bits of the sum, so large bodies wrap around: a total of 65,541 gives 5.
quint16 checksum(quint32 length, quint32 bodySum)
{
    return quint16(length + bodySum);
}

QByteArray frame(quint8 kind, const QByteArray &body, const QByteArray &trailer)
{
    // Counts the whole frame: an identity body of 11 bytes gives 4 + 11 + 5 = 20. The field has 16
    // bits, so a body may have at most 65,526 bytes.
    const int length = headerSize + int(body.size()) + trailerSize;
    QByteArray bytes = header(kind, quint16(length));
    bytes.append(body);
    quint32 sum = 0;
    // Summed as unsigned bytes. Where char is signed, 0xFA would otherwise subtract 6 instead of
    // adding 250.
    for (char c : body)
        sum += quint8(c);
    putU16(bytes, checksum(quint32(length), sum));
    // Cut or filled with zeros to exactly three bytes, because withChecksumBroken finds the
    // checksum by counting back from the end.
    bytes.append(trailer.left(3).leftJustified(3, '\0'));
    return bytes;
}

// Works on its own copy. Flipping one bit moves the checksum field by exactly 1, so it cannot
// match, while length and body stay intact. The frame must have at least trailerSize bytes.
QByteArray withChecksumBroken(QByteArray frame)
{
    const qsizetype checksumAt = frame.size() - trailerSize;
    frame[checksumAt] = char(frame[checksumAt] ^ 0x01);
    return frame;
}

QByteArray identityBody(const QByteArray &bodyCode)
{
    return bodyCode.left(11).leftJustified(11, '0');
}

// The offsets at the right count from the frame's start byte, so the clock fills 4..8 after the
// header. The body is 62 bytes long, and adding or resizing a field shifts all those behind it.
QByteArray parametersBody(const SimPump &p)
{
    QByteArray b;
    for (quint8 c : p.clock)
        b.append(char(c));
    b.append(char(0));                 // 9
    putU16(b, p.boxVolume);            // 10..11
    b.append(char(p.infuseMode));      // 12
    putU16(b, p.bolusSetting);         // 13..14
    b.append(QByteArray(4, '\0'));     // 15..18
    for (quint8 rate : p.basalRates)   // 19..42
        b.append(char(rate));
    b.append(char(p.tempBasalSteps));  // 43
    putU16(b, p.tempBasalMinutes);     // 44..45
    putU16(b, p.dayInfused);           // 46..47
    putU16(b, p.word48);               // 48..49
    b.append(char(p.byte50));          // 50
    b.append(char(p.maxBasal));        // 51
    putU16(b, p.maxBolus);             // 52..53
    putU16(b, p.maxDaily);             // 54..55
    b.append(char(p.byte56));          // 56
    b.append(char(p.insulinCoef));     // 57
    b.append(char(p.choCoef));         // 58
    b.append(char(p.targetBlood));     // 59
    b.append(QByteArray(6, '\0'));     // 60..65
    return b;
}

// Eight bytes per record and no count: the number of records follows from the frame's length. No
// records give an empty body and a frame of 9 bytes.
QByteArray recordsBody(const QList<SimRecord> &records)
{
    QByteArray b;
    for (const SimRecord &r : records) {
        b.append(char(r.year));
        b.append(char(r.month));
        b.append(char(r.day));
        b.append(char(r.hour));
        b.append(char(r.minute));
        b.append(char(0));
        putU16(b, r.value);
    }
    return b;
}

QByteArray body(const SimPump &pump, quint8 kind)
{
    switch (kind) {
    case identityKind: return identityBody(pump.bodyCode);
    case parametersKind: return parametersBody(pump);
    case bolusKind: return recordsBody(pump.bolusRecords);
    case dailyTotalKind: return recordsBody(pump.dailyTotalRecords);
    case primingKind: return recordsBody(pump.primingRecords);
    case alarmKind: return recordsBody(pump.alarmRecords);
    default: return {};
    }
}

std::array<quint8, 5> clockAt(const QDateTime &time)
{
    const QDate date = time.date();
    return {bcd(date.year() % 100), bcd(date.month()), bcd(date.day()), bcd(time.time().hour()),
            bcd(time.time().minute())};
}

QList<QByteArray> frames(const SimPump &pump)
{
    QList<QByteArray> result;
    for (quint8 kind : kinds)
        result << frame(kind, body(pump, kind));
    return result;
}

// Apart from the clock, the same arguments give the same pump. Seed 1 gives the body code
// 31415933919.
SimPump samplePump(int recordsPerKind, int seed)
{
    SimPump p;
    // A pump that keeps time, so that a download of it raises no clock warning.
    p.clock = clockAt(QDateTime::currentDateTime());
    // Body codes on the wire are ASCII digits.
    p.bodyCode = QByteArray::number(31415926000LL + seed * 7919LL).right(11);
    // A typical profile: low at night, higher in the morning, in tenths.
    static const quint8 profile[24] = {6, 6, 5, 5, 6, 8, 10, 12, 11, 9, 8, 8,
                                       9, 9, 8, 8, 9, 10, 11, 10, 9, 8, 7, 6};
    for (int h = 0; h < 24; ++h)
        p.basalRates[size_t(h)] = quint8(profile[h] + (seed % 3));
    p.infuseMode = quint8(seed % 4);
    p.dayInfused = quint16(183 + seed);

    // Four records a day and 28 days a month, so that each date exists in any month. The month
    // moves on every 112 records and the year every 1344: record 113 falls on day 1 of month 2.
    // Hours are spread over the day but not sorted.
    auto recordAt = [](int i, quint16 value) {
        SimRecord r;
        const int day = 1 + (i / 4) % 28;
        const int month = 1 + (i / 112) % 12;
        r.year = bcd(12 + (i / 1344) % 80);
        r.month = bcd(month);
        r.day = bcd(day);
        r.hour = bcd((7 + i * 5) % 24);
        r.minute = bcd((i * 13) % 60);
        r.value = value;
        return r;
    };
    // Record i has the same time in all four lists; only the values differ, with bolus from 20 to
    // 109 and daily totals from 300 to 549.
    for (int i = 0; i < recordsPerKind; ++i) {
        p.bolusRecords << recordAt(i, quint16(20 + (i * 7 + seed) % 90));
        p.dailyTotalRecords << recordAt(i, quint16(300 + (i * 11 + seed) % 250));
        p.primingRecords << recordAt(i, quint16(5 + (i * 3) % 40));
        p.alarmRecords << recordAt(i, quint16((i + seed) % 7)); // 6 has no name
    }
    return p;
}

} // namespace PumpEncoder
