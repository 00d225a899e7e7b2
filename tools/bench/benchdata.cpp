#include "benchdata.h"

#include "linenoise.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumpstore.h"
#include "samplepumps.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {
// A device at the wrong baud rate: a header every 18 bytes or so.
constexpr LineNoise::Shape headerFlood{18, false};
} // namespace

QByteArray noiseWithFrames(qsizetype size)
{
    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(30));
    // Six frames leave seven gaps. With 1,000 bytes of frames and a size of 8,010, each gap is
    // 7,010 / 7 = 1,001 bytes, and the last 3 come from the extra noise below.
    const qsizetype gap = (size - frames.join().size()) / (frames.size() + 1);
    const QByteArray bytes = LineNoise::amid(frames, gap, 42, LineNoise::plain);
    return bytes + LineNoise::noise(size - bytes.size(), 41, LineNoise::plain);
}

QByteArray headerFloodWithFrames(qsizetype size)
{
    const QByteArray frames = PumpEncoder::frames(PumpEncoder::samplePump(30)).join();
    return LineNoise::noise(size - frames.size(), 7, headerFlood) + frames;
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
        PumpDatabase db(std::make_shared<PumpStore>());
        db.open();
        db.unusableReason();
    }
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    QDir::setCurrent(old);
}

QString storedSamplePump(const std::shared_ptr<PumpStore> &store, int recordsPerKind)
{
    PumpDatabase db(store);
    db.open();
    return storeSamplePump(db, 1, recordsPerKind);
}

void forgetSharedConnection()
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
}

std::shared_ptr<PumpStore> freshStore()
{
    forgetSharedConnection();
    return std::make_shared<PumpStore>();
}

ScratchStore::ScratchStore() : old(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
    m_store = freshStore();
}

ScratchStore::~ScratchStore()
{
    // The connection closes and the old directory returns before the member dir deletes the
    // folder.
    forgetSharedConnection();
    QDir::setCurrent(old);
}
