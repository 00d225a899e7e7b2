#include "downloadform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

template<typename T>
static T *named(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("download form has no %s", name);
    return widget;
}

DownloadForm::DownloadForm(QWidget &dialog)
    : userName(named<QLineEdit>(dialog, "editUserName")),
      port(named<QComboBox>(dialog, "Comms_PortID")),
      progress(named<QProgressBar>(dialog, "progressBar")),
      status(named<QLabel>(dialog, "label_progress")),
      download(named<QPushButton>(dialog, "btnDownload")),
      close(named<QPushButton>(dialog, "btnClose")),
      brush(named<QPushButton>(dialog, "btnBrush")),
      received(named<QTextEdit>(dialog, "textEdit_rec"))
{
}

void DownloadForm::start(const QString &portName, const QString &user) const
{
    port->setEditText(portName);
    userName->setText(user);
    QTest::mouseClick(download, Qt::LeftButton);
}
