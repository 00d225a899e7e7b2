#pragma once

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
    void resetDownload();
    // Opens the typed port at 9600 baud, 8N1; on failure *error holds the serial library's reason.
    bool openPort(QString *error);
    // Closes the port if open and lets it go; safe to call when there is none.
    void releasePort();
    void portFailed(QSerialPort::SerialPortError error);
    void updateWaitingText();
    // Asks before overwriting a pump the database already holds.
    StoredPump prepareSave();
    void save();

    Ui::Download *ui;
    QSerialPort *port = nullptr;
    QString portName;
    QTimer *timer;
    QElapsedTimer sinceOpened;
    FrameScanner scanner;
    DownloadedData data;
    QByteArray received; // the first bytes of the line, for the receive area
    QString userName;
    PumpDatabase database;
};
