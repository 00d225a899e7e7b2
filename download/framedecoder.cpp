/*
 * Turns one checked frame into fields of DownloadedData: decodeFrame picks a decoder by kind, and
 * that decoder reads the frame at fixed offsets. The identity and parameter decoders overwrite
 * their fields, while the record decoder appends to the list it is given. Length is tested once,
 * before the dispatch, because the byte reads below do no check of their own.
 */
#include "framedecoder.h"

#include "framekind.h"
#include "frametext.h"

// Record decoding only appends, so without this call a reused object would keep the earlier
// records ahead of the new ones. The body code and the settings stay.
void DownloadedData::clearRecords()
{
    bolusRecords.clear();
    primingRecords.clear();
    dailyTotalRecords.clear();
    alarmRecords.clear();
}

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed.
quint8 byteAt(const PumpFrame &frame, int offset)
{
    return quint8(frame[offset]);
}

float tenths(quint16 raw)
{
    return float(raw) / 10.0f;
}

void decodeIdentity(const PumpFrame &frame, DownloadedData &data)
{
    // Each of the eleven bytes gives its low four bits as one hex digit: 0x35 and 0x05 both add
    // "5".
    QString code;
    for (int offset = 4; offset <= 14; ++offset)
        code += QString::number(byteAt(frame, offset) & 0x0F, 16);
    data.bodyCode = code;
}

void decodeSystemParameters(const PumpFrame &frame, DownloadedData &data)
{
    data.systemTime = QStringLiteral("%1-%2-%3%4%5:%6")
                          .arg(bcdText(byteAt(frame, 4)), bcdText(byteAt(frame, 5)), bcdText(byteAt(frame, 6)),
                               QStringLiteral(" "), bcdText(byteAt(frame, 7)), bcdText(byteAt(frame, 8)));
    data.boxVolume = tenths(readU16(frame, 10));
    data.infuseMode = byteAt(frame, 12);
    data.bolusSetting = tenths(readU16(frame, 13));
    // The 24 rates are appended, so a second parameter frame would otherwise leave 48.
    data.basalRates.clear();
    for (int offset = 19; offset <= 42; ++offset)
        data.basalRates << tenths(byteAt(frame, offset));
    // The byte counts steps of 25 percent: 4 gives 100.
    data.tempBasalPercent = float(byteAt(frame, 43) * 25);
    data.tempBasalMinutes = readU16(frame, 44);
    data.dayInfused = tenths(readU16(frame, 46));
    data.paramWord48 = readU16(frame, 48);
    data.paramByte50 = byteAt(frame, 50);
    data.maxBasal = tenths(byteAt(frame, 51));
    data.maxBolus = tenths(readU16(frame, 52));
    data.maxDaily = tenths(readU16(frame, 54));
    data.paramByte56 = byteAt(frame, 56);
    data.insulinCoef = tenths(byteAt(frame, 57));
    data.choCoef = tenths(byteAt(frame, 58));
    data.targetBlood = tenths(byteAt(frame, 59));
}

void decodeRecords(const PumpFrame &frame, bool alarm, QList<PumpRecord> &records)
{
    constexpr int recordSize = 8;
    // The last five bytes are not record data. A 25-byte frame ends its records at 20 and holds
    // two, at 4 and 12; with 24 bytes the second no longer fits.
    const int checksumOffset = int(frame.size()) - 5;
    // Only whole records inside the body; a trailing partial record is dropped.
    for (int r = 4; r + recordSize <= checksumOffset; r += recordSize) {
        PumpRecord record;
        record.date = QStringLiteral("%1年%2月%3日")
                          .arg(bcdText(byteAt(frame, r)), bcdText(byteAt(frame, r + 1)), bcdText(byteAt(frame, r + 2)));
        record.time = QStringLiteral("%1时%2分").arg(bcdText(byteAt(frame, r + 3)), bcdText(byteAt(frame, r + 4)));
        // An alarm is one byte shown in hex, 0x1A as "1a"; other records hold a 16-bit count of
        // tenths, so 25 means 2.5.
        record.value = alarm ? QString::number(byteAt(frame, r + 6), 16)
                             : QStringLiteral("%1").arg(numberText(tenths(readU16(frame, r + 6))));
        records << record;
    }
}

} // namespace

bool decodeFrame(const PumpFrame &frame, int kind, DownloadedData &data)
{
    // An unknown kind counts as handled and leaves data untouched; false is kept for a frame too
    // short for its kind.
    if (FrameKind::indexOf(kind) < 0)
        return true;
    if (frame.size() < minimumFrameLength(kind))
        return false;
    switch (kind) {
    case FrameKind::Identity: decodeIdentity(frame, data); break;
    case FrameKind::SystemParameters: decodeSystemParameters(frame, data); break;
    case FrameKind::BolusRecords: decodeRecords(frame, false, data.bolusRecords); break;
    case FrameKind::DailyTotalRecords: decodeRecords(frame, false, data.dailyTotalRecords); break;
    case FrameKind::PrimingRecords: decodeRecords(frame, false, data.primingRecords); break;
    case FrameKind::AlarmRecords: decodeRecords(frame, true, data.alarmRecords); break;
    }
    return true;
}
