#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QWidget;

// The widgets of a download dialog, found by the object names its form gives them.
struct DownloadForm {
    explicit DownloadForm(QWidget &dialog);

    QLineEdit *userName;
    QComboBox *port;
    QProgressBar *progress;
    QLabel *status;
    QPushButton *download;
    QPushButton *close;
    QPushButton *brush;
    QTextEdit *received;

    // Types the port and the user's name and presses "下载", as a user would.
    void start(const QString &portName, const QString &user) const;
};
