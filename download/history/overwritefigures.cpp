#include "overwritefigures.h"

#include "downloadsave.h"
#include "pumpinstore.h"

// The member pointer picks which count to add up, so one function serves them all. Stored counts
// of 5, 3, 0 and 2 give 10.
int OverwriteFigures::total(int RecordFigures::*figure) const
{
    int sum = 0;
    for (const RecordFigures &table : tables)
        sum += table.*figure;
    return sum;
}

OverwriteFigures overwriteFigures(const DownloadedData &data, const PumpInStore &stored)
{
    OverwriteFigures figures;
    figures.bodyCode = data.bodyCode;
    if (stored.registration)
        figures.storedUser = stored.registration->userName;
    for (const RecordKind &kind : recordKinds(data)) {
        const QList<QVariantList> storedRows = stored.records.value(kind.table);
        const QList<QVariantList> rows = recordRows(data.bodyCode, kind.records, kind.alarm);
        figures.tables << RecordFigures{kind.label, int(storedRows.size()), int(rows.size()),
                                        int(recordsNotStored(storedRows, rows).size()),
                                        int(recordsNotStored(rows, storedRows).size())};
    }
    return figures;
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
