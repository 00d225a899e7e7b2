#pragma once

#include "pumprecords.h"
#include "rangerequest.h"

#include <QDialog>

class QLabel;
class RangeSelector;

// Asked before a report is previewed, printed or written: the range of its figures, with the
// 概览 tab's own selector, starting from the given choice; the days it stands for are shown.
class ReportRangeDialog : public QDialog
{
    Q_OBJECT

public:
    ReportRangeDialog(const PumpRecords &data, const RangeRequest &preset, QWidget *parent = nullptr);

    RangeRequest request() const;

private:
    void showDays();

    const PumpRecords &data;
    RangeSelector *selector;
    QLabel *days;
};
