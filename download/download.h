#pragma once

#include "downloadrun.h"

#include <QDialog>

#include <functional>
#include <memory>

class PumpStore;

namespace Ui {
class Download;
}

// The form of one download: the user names the pump's user and the port and presses "下载"; the
// download run listens, and the dialog shows its progress, asks what it must ask and finishes the
// download. Accepted only after a successful save. The database work runs on a thread of its own
// while the dialog shows what it waits for; closing waits until it is over.
class Download : public QDialog
{
    Q_OBJECT
public:
    // The run's times come from clock, or from the wall clock when none is given.
    explicit Download(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr, DownloadClock *clock = nullptr);
    ~Download() override;

    QString bodyCode() const;
    const DownloadRun &run() const { return *m_run; }

public slots:
    // Closing by any means (关闭, Escape, the window's close button) lands here.
    void reject() override;

private slots:
    void on_btnDownload_clicked();
    void on_btnClose_clicked();
    void on_btnBrush_clicked();

private:
    // The button follows the run: "下载" may be pressed only while nothing is under way.
    void updateButton();
    // Ends an attempt that will not be saved: says why and lets the user start again.
    void fail(const QString &message);
    void lineInterrupted();
    void lineSilent();
    void finish();
    bool confirmClose();
    // Logs an attempt that saved nothing; a failure to log leaves the user's message as it is.
    void logUnsaved(const QString &result);
    // Runs database work on a thread of its own; the dialog cannot be closed until it is over.
    void onStoreThread(const std::function<void(const std::shared_ptr<PumpStore> &work)> &work);

    Ui::Download *ui;
    DownloadRun *m_run;
    QString m_userName;
    bool m_storeBusy = false;
    std::shared_ptr<PumpStore> m_store;
};
