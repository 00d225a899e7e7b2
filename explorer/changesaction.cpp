#include "changesaction.h"

#include "changestext.h"
#include "chosenpump.h"
#include "lastchanges.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

namespace {
const QString title = QStringLiteral("与上次下载比较");
} // namespace

ChangesAction::ChangesAction(std::shared_ptr<PumpStore> store, QWidget *window, QMenu *menu, const ChosenPump *chosen)
    : QObject(window), m_window(window), m_chosen(chosen),
      m_action(new QAction(QStringLiteral("与上次下载比较(&C)..."), this)),
      m_store(std::move(store))
{
    m_action->setObjectName(QStringLiteral("compareDownloadsAct"));
    menu->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &ChangesAction::compare);
    const auto updateEnabled = [this] { m_action->setEnabled(m_chosen->isChosen()); };
    connect(chosen, &ChosenPump::changed, this, updateEnabled);
    updateEnabled();
}

void ChangesAction::compare()
{
    const QString bodyCode = m_chosen->bodyCode();
    PumpDatabase db(m_store);
    db.open();
    LastChanges last;
    QString error;
    if (!readLastChanges(db, bodyCode, &last, &error)) {
        QMessageBox::warning(m_window, title, QStringLiteral("无法比较：%1").arg(error));
        return;
    }
    QMessageBox::information(m_window, title, changesText(bodyCode, last));
}
