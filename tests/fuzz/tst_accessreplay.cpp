#include "accesschecker.h"

#include <QDir>
#include <QtTest>

// Replays the Access reader's fuzz seeds (the import's fixtures), cut and damaged copies of them,
// and every input the fuzzer ever failed on.
class AccessReplayTest : public QObject
{
    Q_OBJECT
private slots:
    void inputs_data();
    void inputs();
};

void AccessReplayTest::inputs_data()
{
    QTest::addColumn<QByteArray>("input");
    for (const QString &folder : {QStringLiteral(ACCESS_SEEDS_DIR), QStringLiteral(ACCESS_REGRESSIONS_DIR)}) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({"*.mdb", "*.accdb", "crash-*", "timeout-*", "leak-*", "oom-*"}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray bytes = file.readAll();
            QTest::newRow(qPrintable(name)) << bytes;
            if (folder != QLatin1String(ACCESS_SEEDS_DIR))
                continue;
            // Pages lost at the end, and one page of the catalogue's table overwritten.
            constexpr qsizetype page = 4096;
            QTest::newRow(qPrintable(name + " cut to 3 pages")) << bytes.left(3 * page);
            QByteArray damaged = bytes;
            for (qsizetype i = 2 * page + 16; i < 3 * page && i < damaged.size(); ++i)
                damaged[i] = char(i * 7);
            QTest::newRow(qPrintable(name + " page 2 damaged")) << damaged;
        }
    }
}

void AccessReplayTest::inputs()
{
    QFETCH(QByteArray, input);
    const QString violation = checkAccessFile(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

QTEST_GUILESS_MAIN(AccessReplayTest)
#include "tst_accessreplay.moc"
