#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;
struct Visits;

// 就诊对比: one row per saved download of the pump, newest first, with the notes on what the
// averages cover and what was left out.
class VisitsTable : public QWidget
{
    Q_OBJECT

public:
    explicit VisitsTable(QWidget *parent = nullptr);

    // unread: why the download log could not be read; the table is then empty.
    void showVisits(const Visits &visits, const QString &unread = {});

private:
    QLabel *notes;
    QTableWidget *table;
};
