/*
 * Names one file per table from the body code and the table name, and writes them in turn.
 * filePaths is the single source of the names, so the files existingFiles finds are the ones write
 * would replace, given the same folder and data.
 */
#include "csvexport.h"

#include "csvtext.h"
#include "fileerrortext.h"
#include "filenamepart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace CsvExport {

QStringList filePaths(const QString &folder, const PumpReportData &data)
{
    const QDir dir(folder);
    QStringList paths;
    for (const StoredTable *table : data.tables())
        paths << dir.filePath(QStringLiteral("%1_%2.csv").arg(fileNamePart(data.bodyCode), table->name));
    return paths;
}

QStringList existingFiles(const QString &folder, const PumpReportData &data)
{
    QStringList existing;
    for (const QString &path : filePaths(folder, data))
        if (QFileInfo::exists(path))
            existing << path;
    return existing;
}

bool write(const QString &folder, const PumpReportData &data, QString *error)
{
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Both lists follow data.tables(), so the same index means the same table.
    const QStringList paths = filePaths(folder, data);
    const QList<const StoredTable *> tables = data.tables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QSaveFile file(paths.at(i));
        // QSaveFile puts the new content in place only at commit(), so a file that fails keeps its
        // former content; files committed earlier in the loop stay.
        const bool written = file.open(QIODevice::WriteOnly) && file.write(CsvText::table(*tables.at(i), data.latestYear())) >= 0
                             && file.commit();
        if (!written) {
            *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(paths.at(i)), fileErrorText(file));
            return false;
        }
    }
    return true;
}

} // namespace CsvExport
