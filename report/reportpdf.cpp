/*
 * Writes the report through a temporary file that replaces the target at commit(), so a failure on
 * the way leaves an existing file at path as it was. Failures go through one lambda that fills
 * *error, which must not be null, and returns false.
 */
#include "reportpdf.h"

#include "reportdocument.h"
#include "fileerrortext.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

// Fine enough for the charts' hairlines; text and rules are vector drawings anyway.
static constexpr int pdfResolution = 600;

bool writeReportPdf(const QString &path, const PumpReportData &data, const QDateTime &printedAt, QString *error,
                    const RangeRequest &range)
{
    QSaveFile file(path);
    const auto failed = [&](const QString &reason) {
        *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(fileErrorText(file));
    {
        // The inner block ends the writer before commit(), because it writes through the file and
        // must be finished by then.
        QPdfWriter writer(&file);
        writer.setResolution(pdfResolution);
        writer.setTitle(QStringLiteral("胰岛素泵数据报告 %1").arg(data.bodyCode));
        writer.setCreator(QStringLiteral("胰岛素泵数据下载软件"));
        if (!paintReport(writer, data, printedAt, range))
            return failed(QStringLiteral("无法生成 PDF"));
    }
    if (!file.commit())
        return failed(fileErrorText(file));
    return true;
}
