#include "capturereplay.h"
#include "downloadcapture.h"
#include "downloadlogrows.h"
#include "downloadsession.h"
#include "linewriter.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "simstream.h"
#include "teststore.h"

#include <QtTest>

namespace {

const QString user = QStringLiteral("赵六");

QByteArray kinds(std::initializer_list<quint8> list)
{
    QByteArray bytes;
    for (quint8 kind : list)
        bytes.append(char(kind));
    return bytes;
}

StreamOptions withNoise(int bytes)
{
    StreamOptions options;
    options.noiseBytes = bytes;
    options.seed = 5;
    return options;
}

} // namespace

// Lets StreamOptions be a column type of the test data below. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StreamOptions)

// A download kept in the log replays to the rows the live download stored.
class ReplayEquivalenceTest : public QObject
{
    Q_OBJECT
private slots:
    void replayGivesTheLiveRows_data();
    void replayGivesTheLiveRows();
};

void ReplayEquivalenceTest::replayGivesTheLiveRows_data()
{
    QTest::addColumn<StreamOptions>("options");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("trimmed");

    StreamOptions shuffled;
    shuffled.order = kinds({PumpEncoder::alarmKind, PumpEncoder::identityKind, PumpEncoder::dailyTotalKind,
                            PumpEncoder::primingKind, PumpEncoder::parametersKind, PumpEncoder::bolusKind});
    StreamOptions repeatedAndCorrupt = withNoise(40);
    repeatedAndCorrupt.corruptKinds = kinds({PumpEncoder::identityKind, PumpEncoder::parametersKind});
    repeatedAndCorrupt.repeatKinds = kinds({PumpEncoder::bolusKind, PumpEncoder::alarmKind});

    QTest::newRow("in order") << StreamOptions() << false << false;
    QTest::newRow("shuffled") << shuffled << false << false;
    QTest::newRow("noise") << withNoise(500) << false << false;
    QTest::newRow("split writes") << withNoise(30) << true << false;
    QTest::newRow("repeated and corrupt frames") << repeatedAndCorrupt << true << false;
    // Six times 200,000 bytes of noise: past the cap, so the row keeps the frames alone.
    QTest::newRow("more than 1 MiB of noise") << withNoise(200000) << false << true;
}

void ReplayEquivalenceTest::replayGivesTheLiveRows()
{
    QFETCH(StreamOptions, options);
    QFETCH(bool, split);
    QFETCH(bool, trimmed);

    const SimPump pump = PumpEncoder::samplePump(7, 4);
    const QByteArray stream = pumpStream(pump, options);
    QList<QList<QStringList>> live;
    QByteArray logged;
    {
        TestStore store;
        {
            PseudoTerminal pty;
            DownloadSession session;
            std::unique_ptr<LineWriter> writer;
            QVERIFY(session.run(pty.slavePath(), user, [&] {
                writer = std::make_unique<LineWriter>(pty, split ? oddPieces(stream, 9) : evenPieces(stream, 4096));
            }, {QMessageBox::Ok}));
            QVERIFY(session.accepted());
        }
        live = pumpTableRows(store);
        const QList<DownloadLog::Entry> rows = downloadLogRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().trimmed, trimmed);
        logged = downloadLogBytes().value(0);
        // A repeat after the last new frame may still be on its way when the port closes.
        QVERIFY(rows.first().byteCount <= stream.size());
        if (trimmed)
            QVERIFY(logged.size() < DownloadCapture::rawLimit);
        else
            QCOMPARE(logged, stream.first(rows.first().byteCount));
    }

    TestStore fresh;
    PumpDatabase db(TestStore::store());
    db.open();
    const ReplayOutcome outcome =
        replayCapture(db, logged, user, {QStringLiteral("capture.bin"), {}, std::nullopt}, {});
    QCOMPARE(outcome.result, ReplayOutcome::Result::Saved);
    QCOMPARE(outcome.bodyCode, QString::fromLatin1(pump.bodyCode));
    QCOMPARE(pumpTableRows(fresh), live);
}

QTEST_MAIN(ReplayEquivalenceTest)
#include "tst_replayequivalence.moc"
