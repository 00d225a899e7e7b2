#include "legacyimportrun.h"

#include "accessfile.h"
#include "legacyimport.h"
#include "legacypreviewdialog.h"
#include "legacysource.h"
#include "pumpdatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace {
const QString title = QStringLiteral("导入旧版数据库");
}

bool runLegacyImport(QWidget *parent, std::shared_ptr<PumpStore> store, const QString &accessFile, const QString &database)
{
    QString error;
    std::unique_ptr<AccessFile> file = AccessFile::open(accessFile, &error);
    if (!file) {
        QMessageBox::warning(parent, title, error);
        return false;
    }
    PumpDatabase db(std::move(store));
    db.open();
    if (const QString problem = db.unusableReason(); !problem.isEmpty()) {
        QMessageBox::warning(parent, title, QStringLiteral("当前数据库无法使用，未导入。%1").arg(problem));
        return false;
    }
    const QString path = QFileInfo(accessFile).absoluteFilePath();
    LegacySource source(*file);
    LegacyPreview preview;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        preview = previewLegacyFile(source, &db);
        QApplication::restoreOverrideCursor();
    }
    LegacyPreviewDialog dialog(preview, path, database, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const int total = preview.count(LegacyPump::Status::New) + preview.count(LegacyPump::Status::Stored);
    QProgressDialog progress(QStringLiteral("正在导入旧版数据……"), QStringLiteral("取消"), 0, total, parent);
    progress.setObjectName(QStringLiteral("progressDialog_import"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    LegacyImportOptions options;
    options.progress = [&progress](int done, int) {
        // Before the value: a modal progress dialog handles events inside setValue.
        progress.setLabelText(QStringLiteral("正在导入旧版数据……已导入 %1 / %2 台泵").arg(done).arg(progress.maximum()));
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    const LegacyImportSummary summary = importLegacyFile(source, preview, db, path, options);
    progress.close();

    QMessageBox box(summary.failure.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, title,
                    summary.text(path), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox_importSummary"));
    box.exec();
    return summary.added + summary.merged > 0;
}
