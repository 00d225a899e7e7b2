#include "databasesettingsdialog.h"

#include "databasechoice.h"
#include "databaseconnection.h"
#include "databaseurl.h"
#include "pumpdatabase.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

static QString currentDatabaseText()
{
    const DatabaseUrl &url = PumpDatabase::configured();
    if (url.backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("数据库服务器（%1）").arg(url.serverDescription());
    return QStringLiteral("数据库文件 %1").arg(url.path);
}

DatabaseSettingsDialog::DatabaseSettingsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据库设置"));
    auto *layout = new QVBoxLayout(this);
    auto *help = new QLabel(QStringLiteral(
        "数据库地址：本机文件（如 db.mdb 或 sqlite:D:/数据/db.mdb），或诊所的数据库服务器"
        "（postgresql://用户@主机:端口/数据库）。留空则使用当前文件夹中的 db.mdb（如有），"
        "否则使用用户数据文件夹 %1 中的 db.mdb。\n"
        "密码不写在地址中，请写入 ~/.pgpass（或 PGPASSFILE 指定的文件）、服务文件，或设置 PGPASSWORD。").arg(userDataFolder()));
    help->setWordWrap(true);
    layout->addWidget(help);
    layout->addWidget(new QLabel(QStringLiteral("本次运行使用：%1").arg(currentDatabaseText())));
    m_url = new QLineEdit(QSettings().value(databaseSettingKey).toString());
    m_url->setObjectName(QStringLiteral("databaseUrl"));
    m_url->setMinimumWidth(420);
    layout->addWidget(m_url);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("connectionStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox;
    QPushButton *test = buttons->addButton(QStringLiteral("测试连接"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("testConnection"));
    QPushButton *save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveDatabase"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(test, &QPushButton::clicked, this, &DatabaseSettingsDialog::check);
    connect(buttons, &QDialogButtonBox::accepted, this, &DatabaseSettingsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool DatabaseSettingsDialog::check()
{
    const DatabaseUrlParse parsed = parseDatabaseUrl(m_url->text());
    QString problem = parsed.error;
    if (parsed.ok) {
        m_status->setText(QStringLiteral("正在连接……"));
        m_status->repaint();
        problem = tryConnection(parsed.url);
    }
    m_status->setText(problem.isEmpty() ? QStringLiteral("连接成功。") : QStringLiteral("连接失败：%1").arg(problem));
    return problem.isEmpty();
}

void DatabaseSettingsDialog::save()
{
    if (!check())
        return;
    const QString text = m_url->text().trimmed();
    QSettings settings;
    if (text.isEmpty())
        settings.remove(databaseSettingKey);
    else
        settings.setValue(databaseSettingKey, text);
    settings.sync();
    // The file names the clinic's server and its user: for this account's eyes only.
    const bool ownerOnly = settings.status() == QSettings::NoError
        && (!QFile::exists(settings.fileName())
            || QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (!ownerOnly) {
        m_status->setText(QStringLiteral("设置无法保存：配置文件 %1 不可写入。").arg(settings.fileName()));
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("数据库设置"),
                    QStringLiteral("设置已保存，将在下次启动时生效。"), QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("立即重新启动"));
    box.button(QMessageBox::No)->setText(QStringLiteral("稍后"));
    m_restart = box.exec() == QMessageBox::Yes;
    accept();
}
