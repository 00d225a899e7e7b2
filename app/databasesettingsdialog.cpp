#include "databasesettingsdialog.h"

#include "databasechoice.h"
#include "databaseconnection.h"
#include "databaseurl.h"
#include "privatesettings.h"
#include "pumpdatabase.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

static QString currentDatabaseText(const DatabaseUrl &url)
{
    if (url.backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("数据库服务器（%1）").arg(url.serverDescription());
    return QStringLiteral("数据库文件 %1").arg(url.path);
}

DatabaseSettingsDialog::DatabaseSettingsDialog(const DatabaseUrl &inUse, QWidget *parent) : QDialog(parent)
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
    layout->addWidget(new QLabel(QStringLiteral("本次运行使用：%1").arg(currentDatabaseText(inUse))));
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

DatabaseSettingsDialog::Found DatabaseSettingsDialog::check()
{
    const DatabaseUrlParse parsed = parseDatabaseUrl(m_url->text());
    // A parse error takes the place of a connection problem, so one test below serves both.
    ConnectionTry tried{parsed.error, {}};
    if (parsed.ok) {
        showStatus(QStringLiteral("正在连接……"));
        // The connection is tried within this same call, before the event loop can paint again, so
        // the label is painted at once.
        m_status->repaint();
        tried = tryConnection(parsed.url);
    }
    if (!tried.problem.isEmpty()) {
        showStatus(QStringLiteral("连接失败：%1").arg(tried.problem));
        return Found::Unusable;
    }
    // Reached only when the try found no problem; the missing file gets its own result so that
    // save() can ask about it.
    if (parsed.url.backend == DatabaseUrl::Backend::Sqlite && !QFileInfo::exists(parsed.url.path)) {
        showStatus(QStringLiteral("文件不存在；保存后将新建一个空数据库"));
        return Found::NoFileYet;
    }
    // A server's link says whether patient data crosses the network in the clear.
    showStatus(tried.encryption.isEmpty() ? QStringLiteral("连接成功。")
                                          : QStringLiteral("连接成功。%1").arg(tried.encryption));
    return Found::Database;
}

void DatabaseSettingsDialog::showStatus(const QString &text)
{
    m_status->setText(text);
    // A long message takes more lines: the dialog grows to hold them rather than squeezing the
    // help text and the buttons into each other.
    layout()->activate();
    // The wrapped labels make the height depend on the width, so it is asked for at the present
    // width. The dialog only grows: at height 300 a need of 340 resizes it, while 260 leaves it as
    // it is.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

bool DatabaseSettingsDialog::newFileConfirmed()
{
    // check() has already parsed this text, so the result is not tested again. The full path is
    // shown because a bare db.mdb would not say which folder it lands in.
    const QString path = QFileInfo(parseDatabaseUrl(m_url->text()).url.path).absoluteFilePath();
    QMessageBox box(QMessageBox::Question, QStringLiteral("数据库设置"),
                    QStringLiteral("文件“%1”不存在。\n保存后，下次启动时将在此新建一个空数据库，其中没有任何记录。\n\n"
                                   "确定使用这个文件吗？")
                        .arg(path),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::No)->setText(QStringLiteral("取消"));
    // A mistyped path must not be saved by a reflex.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without choosing counts as no.
    return box.exec() == QMessageBox::Yes;
}

void DatabaseSettingsDialog::save()
{
    const Found found = check();
    if (found == Found::Unusable || (found == Found::NoFileYet && !newFileConfirmed()))
        return;
    const QString text = m_url->text().trimmed();
    QSettings settings;
    if (text.isEmpty())
        settings.remove(databaseSettingKey);
    else
        settings.setValue(databaseSettingKey, text);
    // The setting names the clinic's server and its user: for this account's eyes only.
    if (!keptPrivate(settings, databaseSettingKey, text.isEmpty() ? QVariant() : QVariant(text))) {
        showStatus(QStringLiteral("设置无法保存：配置文件 %1 不可写入。").arg(settings.fileName()));
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("数据库设置"),
                    QStringLiteral("设置已保存，将在下次启动时生效。"), QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("立即重新启动"));
    box.button(QMessageBox::No)->setText(QStringLiteral("稍后"));
    m_restart = box.exec() == QMessageBox::Yes;
    accept();
}
