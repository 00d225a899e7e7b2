#pragma once

#include <QComboBox>

// The toolbar's choice of stored pump. A code read from a foreign file may be any length: the
// box and its list lay out at most a bounded part of it, so a hostile row cannot stall the window.
class BodyCodeSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit BodyCodeSelector(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
