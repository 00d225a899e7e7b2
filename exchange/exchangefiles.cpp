#include "exchangefiles.h"

#include "exchangerecords.h"
#include "fhirbundle.h"
#include "fileerrortext.h"
#include "nightscoutexport.h"
#include "tidepoolexport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimeZone>

namespace ExchangeFiles {

QStringList paths(Format format, const QString &target)
{
    if (format != Format::Nightscout)
        return {target};
    const QDir dir(target);
    return {dir.filePath(NightscoutExport::treatmentsFile), dir.filePath(NightscoutExport::profileFile)};
}

QStringList existingFiles(Format format, const QString &target)
{
    QStringList existing;
    for (const QString &path : paths(format, target))
        if (QFileInfo::exists(path))
            existing << path;
    return existing;
}

static bool writeWhole(const QString &path, const QJsonDocument &document, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(document.toJson(QJsonDocument::Indented)) >= 0 && file.commit())
        return true;
    *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), fileErrorText(file));
    return false;
}

bool write(Format format, const QString &target, const PumpRecords &data, const RangeRequest &range,
           ExchangeSummary *summary, QString *error)
{
    const ExchangeRecords records = exchangeRecords(data, range, QTimeZone::systemTimeZoneId());
    switch (format) {
    case Format::Fhir:
        return writeWhole(target, QJsonDocument(FhirBundle::bundle(data, records, summary)), error);
    case Format::Tidepool:
        return writeWhole(target, QJsonDocument(TidepoolExport::data(data, records, summary)), error);
    case Format::Nightscout:
        break;
    }
    if (!QFileInfo(target).isDir()) {
        *error = QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(target));
        return false;
    }
    const NightscoutExport::Files files = NightscoutExport::files(data, records);
    *summary = files.summary;
    const QStringList targets = paths(format, target);
    return writeWhole(targets.at(0), QJsonDocument(files.treatments), error)
           && writeWhole(targets.at(1), QJsonDocument(files.profile), error);
}

} // namespace ExchangeFiles
