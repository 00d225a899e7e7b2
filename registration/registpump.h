#pragma once

#include "pumpdatabase.h"

#include <QDialog>
#include <memory>

class PumpStore;

class QLineEdit;
namespace Ui {
class RegistPump;
}

// Views and edits the personal data of a pump's user, kept in the registration row of the pump.
class RegistPump : public QDialog
{
    Q_OBJECT
public:
    explicit RegistPump(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);
    ~RegistPump() override;

    // Fills the fields from the pump's registration row; fields stay empty when there is none.
    void loadPump(const QString &bodyCode);

private slots:
    void on_btnSave_clicked();
    void on_btnClose_clicked();

private:
    void refuse(const QString &message, QLineEdit *field);
    Ui::RegistPump *ui;
    PumpDatabase database;
};
