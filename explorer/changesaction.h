#pragma once

#include <QObject>
#include <memory>

class PumpStore;

class ChosenPump;
class QAction;
class QMenu;
class QWidget;

// "与上次下载比较..." for the chosen pump: lists what differs between its last two
// saved downloads. Added at the end of the given menu; disabled while no pump is chosen.
class ChangesAction : public QObject
{
    Q_OBJECT
public:
    ChangesAction(std::shared_ptr<PumpStore> store, QWidget *window, QMenu *menu, const ChosenPump *chosen);

    QAction *action() const { return m_action; }

public slots:
    void compare();

private:
    QWidget *m_window;
    const ChosenPump *m_chosen;
    QAction *m_action;
    std::shared_ptr<PumpStore> m_store;
};
