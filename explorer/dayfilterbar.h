#pragma once

#include <QDate>
#include <QFrame>

class QLabel;
class QPushButton;

// The bar above the record tables while they show one day: "仅显示 2025-01-05 · 显示全部".
class DayFilterBar : public QFrame
{
    Q_OBJECT

public:
    explicit DayFilterBar(QWidget *parent = nullptr);

    // Shows the bar for day; an invalid day hides it.
    void showDay(const QDate &day);

signals:
    void showAllWanted();

private:
    QLabel *text;
    QPushButton *showAll;
};
