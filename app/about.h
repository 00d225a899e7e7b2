/*
 * Declares the about dialog, which owns its form through a pointer.
 */
#pragma once

#include <QDialog>

namespace Ui {
class About;
}

// Product line and version.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(QWidget *parent = nullptr);
    ~About() override;

private:
    Ui::About *ui;
};
