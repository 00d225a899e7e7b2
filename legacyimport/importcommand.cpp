#include "importcommand.h"

#include "accessfile.h"
#include "legacyimport.h"
#include "legacysource.h"
#include "pumpdatabase.h"

#include <QFileInfo>

ImportCommandOutcome runImportCommand(std::shared_ptr<PumpStore> store, const QString &accessFile)
{
    QString error;
    std::unique_ptr<AccessFile> file = AccessFile::open(accessFile, &error);
    if (!file)
        return {ImportCommandOutcome::End::Unreadable, error};
    PumpDatabase db(std::move(store));
    db.open();
    if (const QString problem = db.unusableReason(); !problem.isEmpty())
        return {ImportCommandOutcome::End::UnusableDatabase, problem};
    LegacySource source(*file);
    const LegacyPreview preview = previewLegacyFile(source, &db);
    const QString name = QFileInfo(accessFile).absoluteFilePath();
    const LegacyImportSummary summary = importLegacyFile(source, preview, db, name);
    const QString text = summary.text(name);
    if (!summary.failure.isEmpty())
        return {ImportCommandOutcome::End::SaveFailed, text};
    if (!summary.refused.isEmpty() || !preview.notes.isEmpty())
        return {ImportCommandOutcome::End::ContentRefused, text};
    return {ImportCommandOutcome::End::Imported, text};
}
