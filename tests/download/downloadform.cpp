/*
 * Gives the download tests one place to reach the dialog's widgets and start a download the way a
 * user does.
 */
#include "downloadform.h"

#include "namedchild.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The widgets are looked up once, by object name; the pointers are good only as long as the dialog
// lives.
DownloadForm::DownloadForm(QWidget &dialog)
    : userName(namedChild<QLineEdit>(&dialog, "editUserName")),
      port(namedChild<QComboBox>(&dialog, "Comms_PortID")),
      progress(namedChild<QProgressBar>(&dialog, "progressBar")),
      status(namedChild<QLabel>(&dialog, "label_progress")),
      download(namedChild<QPushButton>(&dialog, "btnDownload")),
      close(namedChild<QPushButton>(&dialog, "btnClose")),
      brush(namedChild<QPushButton>(&dialog, "btnBrush")),
      received(namedChild<QTextEdit>(&dialog, "textEdit_rec"))
{
}

void DownloadForm::start(const QString &portName, const QString &user) const
{
    // Typed as text, so the port need not be in the list. The click comes last, when both fields
    // are filled.
    port->setEditText(portName);
    userName->setText(user);
    QTest::mouseClick(download, Qt::LeftButton);
}
