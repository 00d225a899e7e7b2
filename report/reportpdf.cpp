#include "reportpdf.h"

#include "reportdocument.h"
#include "wholefile.h"

#include <QDir>
#include <QPdfWriter>

// Fine enough for the charts' hairlines; text and rules are vector drawings anyway.
static constexpr int pdfResolution = 600;

bool writeReportPdf(const QString &path, const PumpRecords &data, const QDateTime &printedAt, QString *error,
                    const RangeRequest &range)
{
    WholeFile file(path);
    if (file.open()) {
        QPdfWriter writer(&file);
        writer.setResolution(pdfResolution);
        writer.setTitle(QStringLiteral("胰岛素泵数据报告 %1").arg(data.bodyCode));
        writer.setCreator(QStringLiteral("胰岛素泵数据下载软件"));
        if (!paintReport(writer, data, printedAt, range) && file.whole()) {
            file.discard();
            *error = QStringLiteral("无法写入文件“%1”：无法生成 PDF").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    // The writer ignores a failed write: the file tells.
    if (file.commitWhole())
        return true;
    *error = file.failureText();
    return false;
}
