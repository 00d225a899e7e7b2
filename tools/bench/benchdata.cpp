#include "benchdata.h"

#include "framekind.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumpframe.h"
#include "samplepumps.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include <vector>

QByteArray noiseWithFrames(qsizetype size)
{
    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(30));
    QRandomGenerator random(42);
    QByteArray bytes;
    bytes.reserve(size);
    const qsizetype gap = size / (frames.size() + 1);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        while (bytes.size() < gap * (i + 1)) {
            char c = char(random.bounded(256));
            if (!bytes.isEmpty() && bytes.back() == FrameEnvelope::startByte
                && frameKind(QByteArray(1, FrameEnvelope::startByte) + c) != FrameKind::None)
                c = 0;
            bytes.append(c);
        }
        bytes.append(frames.at(i));
    }
    while (bytes.size() < size)
        bytes.append(char(random.bounded(0x55)));
    return bytes;
}

// A random candidate matches its checksum once in 65,536; such a match would be decoded as a frame.
// The flood is meant to hold none, so the first body byte of each match is changed until none is left.
static void breakChanceChecksums(QByteArray &bytes)
{
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<quint32> prefix(size_t(bytes.size()) + 1, 0);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            prefix[size_t(i) + 1] = prefix[size_t(i)] + quint8(bytes[i]);
        for (qsizetype pos = 0; pos + FrameEnvelope::headerSize < bytes.size(); ++pos) {
            const QByteArrayView head(bytes.constData() + pos, bytes.size() - pos);
            const FrameKind::Code kind = frameKind(head);
            if (kind == FrameKind::None)
                continue;
            int length = 0;
            const auto sum = [&](qsizetype from, qsizetype to) { return prefix[size_t(pos + to)] - prefix[size_t(pos + from)]; };
            if (checkCandidate(head, kind, sum, &length) == TakeResult::Frame) {
                bytes[pos + FrameEnvelope::headerSize] = char(bytes[pos + FrameEnvelope::headerSize] ^ 1);
                changed = true;
            }
        }
    }
}

QByteArray headerFloodWithFrames(qsizetype size)
{
    const QByteArray frames = PumpEncoder::frames(PumpEncoder::samplePump(30)).join();
    QRandomGenerator random(7);
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size - frames.size()) {
        bytes.append(FrameEnvelope::startByte);
        bytes.append(char(PumpEncoder::kinds[random.bounded(int(PumpEncoder::kinds.size()))]));
        const quint16 length = quint16(random.bounded(0x10000));
        bytes.append(char(length & 0xFF));
        bytes.append(char(length >> 8));
        for (int i = random.bounded(4, 24); i > 0; --i)
            bytes.append(char(random.bounded(256)));
    }
    bytes.truncate(size - frames.size());
    breakChanceChecksums(bytes);
    return bytes + frames;
}

DownloadedData downloadWithRecords(int records)
{
    return decodedDownload(PumpEncoder::samplePump(records / 4));
}

void createPumpSchema(const QString &path)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    {
        PumpDatabase db;
        db.open();
        db.unusableReason();
    }
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    QDir::setCurrent(old);
}

void forgetSharedConnection()
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
}

ScratchStore::ScratchStore() : old(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
    forgetSharedConnection();
}

ScratchStore::~ScratchStore()
{
    forgetSharedConnection();
    QDir::setCurrent(old);
}
