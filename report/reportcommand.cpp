#include "reportcommand.h"

#include "csvexport.h"
#include "exchangefiles.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "recordsource.h"
#include "reportpdf.h"
#include "xlsxexport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

static ReportOutcome failure(ReportOutcome::End end, const QString &message)
{
    return {end, message, {}};
}

// The exchange format asked for, and where it goes.
static std::optional<std::pair<ExchangeFiles::Format, QString>> exchangeTarget(const ReportRequest &request)
{
    if (!request.fhirPath.isEmpty())
        return std::pair{ExchangeFiles::Format::Fhir, request.fhirPath};
    if (!request.nightscoutFolder.isEmpty())
        return std::pair{ExchangeFiles::Format::Nightscout, request.nightscoutFolder};
    if (!request.tidepoolPath.isEmpty())
        return std::pair{ExchangeFiles::Format::Tidepool, request.tidepoolPath};
    return std::nullopt;
}

static QStringList existingOutputs(const ReportRequest &request, const PumpRecords &data)
{
    if (const auto exchange = exchangeTarget(request))
        return ExchangeFiles::existingFiles(exchange->first, exchange->second);
    if (!request.csvFolder.isEmpty())
        return CsvExport::existingFiles(request.csvFolder, data);
    const QString &file = request.xlsxPath.isEmpty() ? request.pdfPath : request.xlsxPath;
    return QFileInfo::exists(file) ? QStringList{file} : QStringList{};
}

static bool writeOutput(const ReportRequest &request, PumpDatabase &db, const PumpRecords &data, QString *summary,
                        QString *error)
{
    if (const auto exchange = exchangeTarget(request)) {
        ExchangeSummary said;
        const bool written = ExchangeFiles::write(exchange->first, exchange->second, data, request.range, &said, error);
        *summary = said.text();
        return written;
    }
    if (!request.csvFolder.isEmpty())
        return CsvExport::write(request.csvFolder, data, error);
    if (!request.xlsxPath.isEmpty()) {
        StoredRecords records(db, request.bodyCode);
        return XlsxExport::write(request.xlsxPath, data, records, error, request.range);
    }
    return writeReportPdf(request.pdfPath, data, QDateTime::currentDateTime(), error, request.range);
}

ReportOutcome runReportRequest(const DatabaseUrl &database, const ReportRequest &request)
{
    // A report only reads: it creates no file, no table and no row.
    DatabaseUrl url = database;
    url.readOnly = true;
    if (url.backend == DatabaseUrl::Backend::Sqlite && !QFileInfo::exists(url.path))
        return failure(ReportOutcome::End::UnusableDatabase,
                       QStringLiteral("找不到数据库文件“%1”").arg(QDir::current().absoluteFilePath(url.path)));
    PumpDatabase db(std::make_shared<PumpStore>(url));
    db.open();
    if (const QString problem = db.unusableReason(); !problem.isEmpty())
        return failure(ReportOutcome::End::UnusableDatabase, problem);

    PumpRecords data;
    QString error;
    // The workbook reads each record table itself as it writes its sheet.
    const RecordsRead records = request.xlsxPath.isEmpty() ? RecordsRead::All : RecordsRead::None;
    switch (readPumpRecords(db, request.bodyCode, &data, &error, records)) {
    case ReadResult::UnknownPump:
        return failure(ReportOutcome::End::UnknownPump, QStringLiteral("数据库中没有机身码为“%1”的记录").arg(request.bodyCode));
    case ReadResult::DatabaseError:
        return failure(ReportOutcome::End::UnusableDatabase, QStringLiteral("读取记录失败：%1").arg(error));
    case ReadResult::Found:
        break;
    }

    if (const QStringList existing = existingOutputs(request, data); !request.overwrite && !existing.isEmpty())
        return failure(ReportOutcome::End::Unwritable, QStringLiteral("文件已存在，未覆盖（需要覆盖时加 --overwrite）：%1")
                                                   .arg(QDir::toNativeSeparators(existing.join(QStringLiteral("，")))));
    QString summary;
    if (!writeOutput(request, db, data, &summary, &error))
        return failure(ReportOutcome::End::Unwritable, error);
    return {ReportOutcome::End::Written, {}, summary};
}
