/*
 * Counts what each answer to the overwrite question would do and words the question from it. The
 * download's rows are built with recordRows and compared with recordsNotStored, just as the save
 * does it, so the figures and the save follow the same rules.
 */
#include "overwritefigures.h"

#include "downloadsave.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "storedrows.h"
#include "pumpstatements.h"

// The member pointer picks which count to add up, so one function serves them all. Stored counts
// of 5, 3, 0 and 2 give 10.
int OverwriteFigures::total(int RecordFigures::*figure) const
{
    int sum = 0;
    for (const RecordFigures &table : tables)
        sum += table.*figure;
    return sum;
}

bool readOverwriteFigures(PumpDatabase &db, const DownloadedData &data, OverwriteFigures *figures)
{
    *figures = OverwriteFigures();
    figures->bodyCode = data.bodyCode;
    QList<QVariantList> registrations;
    if (!readPumpRows(db, PumpStatements::selectRegistration(PumpDatabase::backend()), data.bodyCode, &registrations))
        return false;
    // Newest first: the pump's identity.
    if (!registrations.isEmpty())
        figures->storedUser = registrations.first().value(RegistrationColumn::UserName).toString();
    for (const RecordKind &kind : recordKinds(data)) {
        QList<QVariantList> stored;
        if (!readPumpRows(db, PumpStatements::selectRecords(kind.table, PumpDatabase::backend()), data.bodyCode, &stored))
            return false;
        const QList<QVariantList> rows = recordRows(data.bodyCode, kind.records, kind.alarm);
        // The same comparison run both ways: stored rows missing from the download are those
        // removed, downloaded rows missing from the store are those added. With 10 stored, 12
        // downloaded and 9 in common, 1 is removed and 3 are added.
        figures->tables << RecordFigures{kind.label, int(stored.size()), int(rows.size()),
                                         int(recordsNotStored(stored, rows).size()),
                                         int(recordsNotStored(rows, stored).size())};
    }
    return true;
}

QString overwriteQuestionText(const OverwriteFigures &figures)
{
    return QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？\n"
                          "使用者：%2；已存 %3 条记录，本次下载 %4 条记录\n"
                          "是：以本次下载替换，删除本次未包含的 %5 条记录\n"
                          "否：保留已存记录，补充本次新增的 %6 条记录")
        .arg(figures.bodyCode, figures.storedUser.isEmpty() ? QStringLiteral("（未填写）") : figures.storedUser)
        .arg(figures.total(&RecordFigures::stored))
        .arg(figures.total(&RecordFigures::downloaded))
        .arg(figures.total(&RecordFigures::removed))
        .arg(figures.total(&RecordFigures::added));
}
