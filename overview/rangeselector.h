#pragma once

#include "dayrange.h"
#include "rangerequest.h"

#include <QWidget>

class QComboBox;
class QDateEdit;

// The range of days a figure covers: 最近7天, 最近14天, 最近30天, 全部, or 自定义 between two
// dates, which can be picked only for 自定义.
class RangeSelector : public QWidget
{
    Q_OBJECT

public:
    explicit RangeSelector(QWidget *parent = nullptr);

    RangeChoice choice() const;
    QDate from() const;
    QDate to() const;
    void setChoice(RangeChoice choice);
    // The choice with its dates, as a report takes it; a request's open date keeps the picker's.
    RangeRequest request() const;
    void setRequest(const RangeRequest &request);
    // Dates the pickers start from when 自定义 is chosen: the pump's own span.
    void suggestDates(const DayRange &days);

signals:
    void changed();

private:
    void updatePickers();

    QComboBox *choices;
    QDateEdit *fromEdit;
    QDateEdit *toEdit;
};
