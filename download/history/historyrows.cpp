#include "historyrows.h"

#include "showntext.h"

namespace HistoryRows {

QStringList columnTitles()
{
    // 记录号 is the number a re-import's 串口 names: 重新导入（记录N）.
    return {QStringLiteral("记录号"), QStringLiteral("机身码"), QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("工作站"),
            QStringLiteral("串口"),   QStringLiteral("结果"),     QStringLiteral("字节数"),   QStringLiteral("已截取")};
}

QStringList cells(const DownloadLog::Entry &entry, bool otherPump)
{
    QStringList cells{QString::number(entry.number),
            entry.bodyCode,
            DownloadLog::timeText(entry.start),
            DownloadLog::timeText(entry.end),
            entry.workstation,
            entry.port,
            otherPump ? QStringLiteral("%1（机身码不符）").arg(entry.result) : entry.result,
            QString::number(entry.byteCount),
            entry.trimmed ? QStringLiteral("是") : QString()};
    for (QString &cell : cells)
        cell = shownText(cell);
    return cells;
}

QString exportFileName(const DownloadLog::Entry &entry)
{
    // An entry without a body code still gets a telling name. The time format has no colons, which
    // some file systems refuse in a file name.
    const QString pump = entry.bodyCode.isEmpty() ? QStringLiteral("无机身码") : entry.bodyCode;
    return QStringLiteral("%1_%2.bin").arg(pump, entry.start.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

} // namespace HistoryRows
