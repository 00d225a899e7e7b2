#pragma once

#include <QObject>

class QAction;
class QComboBox;
class QMenu;
class QWidget;

// "与上次下载比较..." for the pump chosen in the selector: lists what differs between its last two
// saved downloads. Added at the end of the given menu; disabled while no pump is chosen.
class ChangesAction : public QObject
{
    Q_OBJECT
public:
    ChangesAction(QWidget *window, QMenu *menu, QComboBox *selector);

    QAction *action() const { return m_action; }

public slots:
    void compare();

private:
    QWidget *m_window;
    QComboBox *m_selector;
    QAction *m_action;
};
