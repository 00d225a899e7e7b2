/*
 * Draws everything from the caller's generator, so the same seed and the same sequence of calls
 * repeat a soak exactly.
 */
#include "soakplan.h"

namespace {

constexpr int maxRecords = 40;
constexpr int maxNoise = 32;
constexpr int pulledOneIn = 10;

QByteArray randomNoise(QRandomGenerator &random)
{
    // The upper bound is exclusive, hence the + 1; a gap may also be empty.
    QByteArray noise(random.bounded(maxNoise + 1), Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    return noise;
}

} // namespace

SoakDownload soakDownload(QRandomGenerator &random, int index)
{
    SoakDownload download;
    download.pump = PumpEncoder::samplePump(random.bounded(maxRecords + 1), index + 1);
    const QList<QByteArray> frames = PumpEncoder::frames(download.pump);
    const bool pulled = random.bounded(pulledOneIn) == 0;
    const int pulledFrame = random.bounded(int(frames.size()));
    for (int i = 0; i < frames.size(); ++i) {
        download.bytes += randomNoise(random);
        // Must run before the frame is appended, while the size still marks its start. A 20-byte
        // frame is cut after 1 to 18 bytes. The bytes stay complete; pullAt only marks the cut.
        if (pulled && i == pulledFrame) {
            // Somewhere after the start byte and before the last byte.
            download.pullAt = download.bytes.size() + 1 + random.bounded(int(frames.at(i).size()) - 2);
            download.framesBeforePull = i;
        }
        download.bytes += frames.at(i);
    }
    download.bytes += randomNoise(random);
    return download;
}
