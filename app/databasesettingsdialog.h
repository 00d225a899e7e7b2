#pragma once

#include <QDialog>

struct DatabaseUrl;
class QLabel;
class QLineEdit;

// "数据库设置...": the database this workstation uses from its next start. A choice is saved
// only after a connection to it worked, or, for a file not there yet, once the user confirmed that
// an empty one is to be made; a URL with a password is refused, never saved.
class DatabaseSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // inUse: the database of this run.
    explicit DatabaseSettingsDialog(const DatabaseUrl &inUse, QWidget *parent = nullptr);

    // After exec(): the user saved and chose "立即重新启动".
    bool restartRequested() const { return m_restart; }

private:
    enum class Found { Unusable, Database, NoFileYet };

    // Parses and connects; says the outcome under the field.
    Found check();
    void save();
    // A file not there yet would be a new, empty database from the next start: the user says so.
    bool newFileConfirmed();
    void showStatus(const QString &text);

    QLineEdit *m_url;
    QLabel *m_status;
    bool m_restart = false;
};
