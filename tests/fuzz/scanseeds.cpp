/*
 * Builds named inputs for the scan checker: frames of three sample pumps joined into streams, plus
 * bare headers and plain noise, played whole or in chunks with pauses. scanInput joins the control
 * bytes from steps() to each stream. The number closing an entry is how many kinds the scan has to
 * decode, so a change to a stream or its chunking may change it too.
 */
#include "scanseeds.h"

#include "linenoise.h"
#include "pumpencoder.h"
#include "scanchecker.h"

namespace {

QByteArray steps(std::initializer_list<quint8> list)
{
    // Copies the bytes, so the result does not depend on the list's lifetime.
    return QByteArray(reinterpret_cast<const char *>(list.begin()), qsizetype(list.size()));
}

} // namespace

QList<ScanSeed> scanSeeds()
{
    // Kept as separate frames as well, since the damaged and cut seeds take single ones by index.
    const QList<QByteArray> six = PumpEncoder::frames(PumpEncoder::samplePump(3, 1));
    const QByteArray stream = six.join();
    const QByteArray noRecords = PumpEncoder::frames(PumpEncoder::samplePump(0, 2)).join();
    const QByteArray longer = PumpEncoder::frames(PumpEncoder::samplePump(8, 3)).join();
    // A kind header whose length runs far past the bytes that follow: only going quiet frees it.
    const QByteArray hugeLength("\x55\xF2\xFF\xF0", 4);

    // In "pause splits a frame for good", scanStep(30, 3) sends 30 bytes and then three quiet
    // ticks, and the 0 sends the rest; the frame cut there is lost, hence 5.
    return {
        {"whole stream", scanInput({}, stream), 6},
        {"no records", scanInput({}, noRecords), 6},
        {"eight records in odd chunks", scanInput(steps({7, 13, 29, 2, 63}), longer), 6},
        {"byte by byte", scanInput(steps({1}), stream), 6},
        {"chunks with short pauses", scanInput(steps({scanStep(5, 1), scanStep(17, 2), scanStep(3)}), stream), 6},
        {"pause splits a frame for good", scanInput(steps({scanStep(30, 3), 0}), stream), 5},
        {"noise between frames", scanInput(steps({11, 40}), LineNoise::amid(six, 15, 1, LineNoise::dense)), 6},
        {"broken checksum before the good frame",
         scanInput({}, PumpEncoder::withChecksumBroken(six[0]) + six[0] + PumpEncoder::withChecksumBroken(six[1]) + stream.mid(six[0].size())), 6},
        {"every frame twice", scanInput(steps({37}), stream + stream), 6},
        {"huge length before the frames", scanInput({}, hugeLength + stream), 6},
        {"huge length freed mid stream", scanInput(steps({scanStep(5, 3), 0}), hugeLength + stream), 6},
        {"frame cut short at the end", scanInput({}, stream + six[1].left(30)), 6},
        {"headers only", scanInput(steps({9}), QByteArray("\x55\xF1\x41\x00\x55\xFA\x14\x00", 8).repeated(40)), 0},
        {"noise only", scanInput(steps({scanStep(50, 1)}), LineNoise::noise(600, 4, LineNoise::dense)), 0},
    };
}
