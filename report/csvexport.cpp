#include "csvexport.h"

#include "csvtext.h"
#include "filenamepart.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace CsvExport {

QStringList filePaths(const QString &folder, const PumpRecords &data)
{
    const QDir dir(folder);
    QStringList paths;
    for (const StoredTable *table : data.tables())
        paths << dir.filePath(QStringLiteral("%1_%2.csv").arg(fileNamePart(data.bodyCode), table->name));
    return paths;
}

QStringList existingFiles(const QString &folder, const PumpRecords &data)
{
    QStringList existing;
    for (const QString &path : filePaths(folder, data))
        if (QFileInfo::exists(path))
            existing << path;
    return existing;
}

bool write(const QString &folder, const PumpRecords &data, QString *error)
{
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QStringList paths = filePaths(folder, data);
    const QList<const StoredTable *> tables = data.tables();
    // The seven files are one export: none replaces an older one unless all are whole.
    WholeFileSet files;
    for (qsizetype i = 0; i < tables.size() && files.add(paths.at(i), CsvText::table(*tables.at(i), data.latestYear())); ++i) {
    }
    return files.commit(error);
}

} // namespace CsvExport
