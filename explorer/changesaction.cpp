#include "changesaction.h"

#include "changestext.h"
#include "lastchanges.h"
#include "pumpdatabase.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>

namespace {
const QString title = QStringLiteral("与上次下载比较");
} // namespace

ChangesAction::ChangesAction(QWidget *window, QMenu *menu, QComboBox *selector)
    : QObject(window), m_window(window), m_selector(selector),
      m_action(new QAction(QStringLiteral("与上次下载比较(&C)..."), this))
{
    m_action->setObjectName(QStringLiteral("compareDownloadsAct"));
    menu->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &ChangesAction::compare);
    const auto updateEnabled = [this] { m_action->setEnabled(!m_selector->currentText().isEmpty()); };
    connect(selector, &QComboBox::currentIndexChanged, this, updateEnabled);
    updateEnabled();
}

void ChangesAction::compare()
{
    const QString bodyCode = m_selector->currentText();
    PumpDatabase db;
    db.open();
    LastChanges last;
    QString error;
    if (!readLastChanges(db, bodyCode, &last, &error)) {
        QMessageBox::warning(m_window, title, QStringLiteral("无法比较：%1").arg(error));
        return;
    }
    QMessageBox::information(m_window, title, changesText(bodyCode, last));
}
