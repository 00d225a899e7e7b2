/*
 * Turns checked frames into the texts and numbers of one DownloadedData. decodeFrame tests the
 * frame's length against its kind's minimum before it picks a decoder, so the decoders can read at
 * the fixed layout offsets directly. Identity and parameter frames replace their fields, while
 * record frames append to their kind's list. Those lists therefore keep earlier records until
 * clearRecords empties them.
 */
#include "framedecoder.h"

#include "framekind.h"
#include "frametext.h"

// Empties the four record lists only; the body code and the settings stay.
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
    // Built apart and then assigned, so a repeated identity frame replaces the code. Only the low
    // nibble counts: 0x31 adds "1", 0x0A adds "a".
    QString code;
    for (int offset = IdentityLayout::firstCodeByte; offset <= IdentityLayout::lastCodeByte; ++offset)
        code += QString::number(byteAt(frame, offset) & 0x0F, 16);
    data.bodyCode = code;
}

void decodeSystemParameters(const PumpFrame &frame, DownloadedData &data)
{
    using namespace ParameterLayout;
    // pumpClockWarning parses exactly this form; digits are not checked here.
    data.systemTime = QStringLiteral("%1-%2-%3%4%5:%6")
                          .arg(bcdText(byteAt(frame, year)), bcdText(byteAt(frame, month)), bcdText(byteAt(frame, day)),
                               QStringLiteral(" "), bcdText(byteAt(frame, hour)), bcdText(byteAt(frame, minute)));
    data.boxVolume = tenths(readU16(frame, boxVolume));
    data.infuseMode = byteAt(frame, infuseMode);
    data.bolusSetting = tenths(readU16(frame, bolusSetting));
    // The rates are appended below, so without this a second parameter frame would leave 48
    // instead of 24.
    data.basalRates.clear();
    for (int period = 0; period < basalPeriods; ++period)
        data.basalRates << tenths(byteAt(frame, firstBasalRate + period));
    // Four steps give 100 percent.
    data.tempBasalPercent = float(byteAt(frame, tempBasalSteps) * 25);
    data.tempBasalMinutes = readU16(frame, tempBasalMinutes);
    data.dayInfused = tenths(readU16(frame, dayInfused));
    data.paramWord48 = readU16(frame, paramWord48);
    data.paramByte50 = byteAt(frame, paramByte50);
    data.maxBasal = tenths(byteAt(frame, maxBasal));
    data.maxBolus = tenths(readU16(frame, maxBolus));
    data.maxDaily = tenths(readU16(frame, maxDaily));
    data.paramByte56 = byteAt(frame, paramByte56);
    data.insulinCoef = tenths(byteAt(frame, insulinCoef));
    data.choCoef = tenths(byteAt(frame, choCoef));
    data.targetBlood = tenths(byteAt(frame, targetBlood));
}

void decodeRecords(const PumpFrame &frame, bool alarm, QList<PumpRecord> &records)
{
    using namespace RecordLayout;
    // A 25-byte frame has its checksum at 20 and holds two records, at 4 and 12; a 24-byte one
    // holds only the first.
    const int checksumOffset = int(frame.size()) - FrameEnvelope::trailerSize;
    // Only whole records inside the body; a trailing partial record is dropped.
    for (int r = firstRecord; r + size <= checksumOffset; r += size) {
        PumpRecord record;
        record.date = QStringLiteral("%1年%2月%3日")
                          .arg(bcdText(byteAt(frame, r + year)), bcdText(byteAt(frame, r + month)),
                               bcdText(byteAt(frame, r + day)));
        record.time =
            QStringLiteral("%1时%2分").arg(bcdText(byteAt(frame, r + hour)), bcdText(byteAt(frame, r + minute)));
        // Alarm byte 0x05 gives "5", the unpadded form alarmText looks up. For amounts, bytes 7D
        // 00 read as 125 and give "12.5".
        record.value = alarm ? QString::number(byteAt(frame, r + value), 16)
                             : QStringLiteral("%1").arg(numberText(tenths(readU16(frame, r + value))));
        records << record;
    }
}

} // namespace

bool decodeFrame(const PumpFrame &frame, FrameKind::Code kind, DownloadedData &data)
{
    // Must come before the length test, so that an unknown kind is accepted whatever its size.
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
    case FrameKind::None: break;
    }
    return true;
}
