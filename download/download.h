#pragma once

#include "downloadcapture.h"
#include "downloadeddata.h"
#include "downloadsave.h"
#include "framescanner.h"
#include "pumpdatabase.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QSerialPort>

class QTimer;

namespace Ui {
class Download;
}

// One download from the pump: the user names the pump's user and the port, then the dialog
// listens, scans the received bytes once a second and saves the pump when all six kinds are in.
// Accepted only after a successful save.
class Download : public QDialog
{
    Q_OBJECT
public:
    explicit Download(QWidget *parent = nullptr);
    ~Download() override;

    QString bodyCode() const;
    // Bytes received and not yet consumed by the scan.
    qsizetype pendingBytes() const { return scanner.pendingBytes(); }

public slots:
    // Closing by any means (关闭, Escape, the window's close button) lands here.
    void reject() override;

private slots:
    void readComm();
    void scanData();
    void on_btnDownload_clicked();
    void on_btnClose_clicked();
    void on_btnBrush_clicked();

private:
    enum class State {
        Idle,      // nothing started, or the last attempt ended; "下载" may be pressed
        Receiving, // port open, scanning once a second
        Finishing, // all six kinds in, port closed; the next tick saves
        Saving,    // the overwrite question and the save
    };
    // The one place that switches the button, the port and the timer for a state.
    void enterState(State next);
    // Ends an attempt that will not be saved: says why and lets the user start again.
    void fail(const QString &message);
    // Scans what has arrived; moves on to finishing once all six kinds are in.
    void scan(FrameScanner::Line line);

    void resetDownload();
    // Opens the typed port at 9600 baud, 8N1; on failure *error says why, in Chinese.
    bool openPort(QString *error);
    // Closes the port if open and lets it go; safe to call when there is none.
    void releasePort();
    void portFailed(QSerialPort::SerialPortError error);
    void updateWaitingText();
    bool confirmClose();
    // Asks before overwriting a pump the database already holds.
    StoredPump prepareSave();
    void save();
    // Logs an attempt that saved nothing; a failure to log leaves the user's message as it is.
    void logUnsaved(const QString &result);

    Ui::Download *ui;
    State state = State::Idle;
    QSerialPort *port = nullptr;
    QString portName;
    QTimer *timer;
    QElapsedTimer sinceOpened;
    QElapsedTimer sinceBytes;
    bool quietWarningShown = false;
    FrameScanner scanner;
    DownloadedData data;
    DownloadCapture capture; // what the line brought, for the receive area and the log
    QDateTime started;
    QString userName;
    PumpDatabase database;
};
