#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <array>

// Builds the byte frames a pump sends. Used by the simulator, the tests and the benchmarks;
// written independently of the receiving side so that each checks the other.

struct SimRecord {
    quint8 year = 0x12, month = 0x05, day = 0x23, hour = 0x14, minute = 0x30; // BCD
    quint16 value = 0; // tenths, or the alarm code in the low byte
};

struct SimPump {
    QByteArray bodyCode = "12345678901"; // one character per byte on the wire
    std::array<quint8, 5> clock{0x12, 0x05, 0x23, 0x14, 0x30};  // yy mm dd hh mm, BCD
    quint16 boxVolume = 1500;    // tenths
    quint8 infuseMode = 1;
    quint16 bolusSetting = 45;   // tenths
    std::array<quint8, 24> basalRates{}; // tenths
    quint8 tempBasalSteps = 4;   // x 25 percent
    quint16 tempBasalMinutes = 120;
    quint16 dayInfused = 183;    // tenths
    quint16 word48 = 300;
    quint8 byte50 = 7;
    quint8 maxBasal = 20;        // tenths
    quint16 maxBolus = 150;      // tenths
    quint16 maxDaily = 600;      // tenths
    quint8 byte56 = 37;
    quint8 insulinCoef = 25;     // tenths
    quint8 choCoef = 100;        // tenths
    quint8 targetBlood = 60;     // tenths
    QList<SimRecord> bolusRecords, dailyTotalRecords, primingRecords, alarmRecords;
};

namespace PumpEncoder {

inline constexpr quint8 identityKind = 0xFA;
inline constexpr quint8 parametersKind = 0xF1;
inline constexpr quint8 bolusKind = 0xF2;
inline constexpr quint8 primingKind = 0xF3;
inline constexpr quint8 dailyTotalKind = 0xF6;
inline constexpr quint8 alarmKind = 0xF7;
// The kind bytes in the order a pump sends them.
inline constexpr std::array<quint8, 6> kinds{identityKind, parametersKind, bolusKind,
                                             dailyTotalKind, primingKind, alarmKind};

inline constexpr quint8 startByte = 0x55;
// Before the body: start byte, kind byte, u16 length (the whole frame's). After it: u16 checksum
// and three trailer bytes.
inline constexpr int headerSize = 4;
inline constexpr int trailerSize = 5;

// 0x55, kind, u16 length, body, u16 checksum (length + body bytes, low 16 bits), trailer.
QByteArray frame(quint8 kind, const QByteArray &body, const QByteArray &trailer = QByteArray("\x0D\x0A\xAA", 3));
// The first headerSize bytes of a frame of that kind announcing that length.
QByteArray header(quint8 kind, quint16 length);
// The checksum field of a frame of that length whose body bytes add up to bodySum.
quint16 checksum(quint32 length, quint32 bodySum);
// The frame with the low byte of its checksum changed: a receiver must reject it.
QByteArray withChecksumBroken(QByteArray frame);

QByteArray identityBody(const QByteArray &bodyCode);
QByteArray parametersBody(const SimPump &pump);
QByteArray recordsBody(const QList<SimRecord> &records);

// The body a pump sends in the frame of the given kind byte; empty for unknown kinds.
QByteArray body(const SimPump &pump, quint8 kind);

// A time as the pump's clock bytes.
std::array<quint8, 5> clockAt(const QDateTime &time);

// The six frames of a pump, in the order identity, parameters, bolus, daily total, priming, alarm.
QList<QByteArray> frames(const SimPump &pump);

// A realistic pump: a day's basal profile, recordsPerKind records of each kind over past days,
// several alarm codes, its clock set to the current time. Different seeds give different body
// codes and values.
SimPump samplePump(int recordsPerKind = 30, int seed = 1);

} // namespace PumpEncoder
