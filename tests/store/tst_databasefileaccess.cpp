#include "databasefileaccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using DatabaseFileAccess::Facts;

class DatabaseFileAccessTest : public QObject
{
    Q_OBJECT
private slots:
    void readOnlyProblem_data();
    void readOnlyProblem();
    void sharedFolderSharesTheFile_data();
    void sharedFolderSharesTheFile();
};

void DatabaseFileAccessTest::readOnlyProblem_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("problem"); // how it starts; empty: it can save
    QTest::newRow("file and folder writable") << true << true << true << "";
    QTest::newRow("a new file in a writable folder") << false << false << true << "";
    QTest::newRow("a file another account created 0644")
        << true << false << true << "数据库文件“/srv/pumps/db.mdb”是只读的，下载的数据将无法保存。";
    QTest::newRow("a writable file in a folder without room for the journal")
        << true << true << false << "数据库文件所在的文件夹“/srv/pumps”不可写入";
    QTest::newRow("no file and a folder that cannot take one")
        << false << false << false << "数据库文件所在的文件夹“/srv/pumps”不可写入";
}

// A save that would fail is known before a download, with what an administrator does.
void DatabaseFileAccessTest::readOnlyProblem()
{
    QFETCH(bool, exists);
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    QFETCH(QString, problem);
    const QString said =
        DatabaseFileAccess::readOnlyProblem(Facts{QStringLiteral("/srv/pumps/db.mdb"), exists, fileWritable, folderWritable});
    QVERIFY2(problem.isEmpty() ? said.isEmpty() : said.startsWith(problem), qPrintable(said));
    if (!problem.isEmpty()) {
        QVERIFY2(said.contains(QStringLiteral("chmod g+rw “/srv/pumps/db.mdb”")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("chmod g+rwxs “/srv/pumps”")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("数据库设置...")), qPrintable(said));
    }
}

void DatabaseFileAccessTest::sharedFolderSharesTheFile_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("expected");
    QTest::newRow("a group's folder: the group may write the file") << 02775 << 0644 << 0664;
    QTest::newRow("an account's own folder: left as it is") << 0700 << 0600 << 0600;
    QTest::newRow("a folder the group only reads: left as it is") << 0755 << 0644 << 0644;
}

void DatabaseFileAccessTest::sharedFolderSharesTheFile()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("pumps"));
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/db.mdb");
    {
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
    }
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
    DatabaseFileAccess::shareWithFolderGroup(file);
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &status) == 0);
    QCOMPARE(int(status.st_mode & 07777), expected);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
}

QTEST_GUILESS_MAIN(DatabaseFileAccessTest)
#include "tst_databasefileaccess.moc"
