#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "数据库设置...": the database this workstation uses from its next start. A choice is saved
// only after a connection to it worked; a URL with a password is refused, never saved.
class DatabaseSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseSettingsDialog(QWidget *parent = nullptr);

    // After exec(): the user saved and chose "立即重新启动".
    bool restartRequested() const { return m_restart; }

private:
    // Parses and connects; says the outcome under the field. True when it can be saved.
    bool check();
    void save();

    QLineEdit *m_url;
    QLabel *m_status;
    bool m_restart = false;
};
