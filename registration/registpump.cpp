#include "registpump.h"

#include "operationlog.h"
#include "pumpdatabase.h"
#include "registrationcheck.h"
#include "storedregistration.h"
#include "ui_registpump.h"
#include "username.h"

#include <QMessageBox>

#include <memory>

RegistPump::RegistPump(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QDialog(parent), ui(new Ui::RegistPump), database(std::move(store))
{
    ui->setupUi(this);
    ui->cbSex->addItem(QStringLiteral("男"));
    ui->cbSex->addItem(QStringLiteral("女"));
    // The body code names the row being edited; it is shown, never changed.
    ui->editPumpID->setEnabled(false);
}

RegistPump::~RegistPump()
{
    delete ui;
}

void RegistPump::loadPump(const QString &bodyCode)
{
    database.open();
    std::optional<StoredRegistration> registration;
    if (!readNewestRegistration(database, bodyCode, &registration) || !registration)
        return;
    ui->eiditUsername->setText(registration->userName);
    ui->editWeight->setText(registration->weight);
    ui->editAge->setText(registration->age);
    ui->editHeight->setText(registration->height);
    // A sex outside the list (a fresh download stores none) shows as no choice at all.
    ui->cbSex->setCurrentIndex(ui->cbSex->findText(registration->sex));
    ui->editPumpID->setText(bodyCode);
}

void RegistPump::on_btnSave_clicked()
{
    const UserName::Check name = UserName::check(ui->eiditUsername->text(), tr("使用者"));
    if (!name.problem.isEmpty()) {
        refuse(name.problem, ui->eiditUsername);
        return;
    }
    const RegistrationProblem problem =
        registrationProblem(ui->editAge->text(), ui->editHeight->text(), ui->editWeight->text());
    if (problem.field != RegistrationField::None) {
        QLineEdit *field = problem.field == RegistrationField::Age      ? ui->editAge
                           : problem.field == RegistrationField::Height ? ui->editHeight
                                                                        : ui->editWeight;
        refuse(problem.message, field);
        return;
    }
    int changed = 0;
    const QString bodyCode = ui->editPumpID->text();
    const bool ok = database.inTransaction([&] {
        StoredRegistration fields;
        fields.sex = ui->cbSex->currentText();
        fields.height = ui->editHeight->text();
        fields.age = ui->editAge->text();
        fields.weight = ui->editWeight->text();
        fields.userName = name.name;
        return changeRegistration(database, bodyCode, fields, &changed)
            && (changed == 0
                || OperationLog::append(database, OperationLog::Operation::RegistrationUpdate, bodyCode,
                                        tr("使用者：%1").arg(name.name)));
    }, bodyCode);
    if (ok && changed > 0) {
        QMessageBox::information(this, tr("仪器登记"), database.successText(tr("更新成功")));
        return;
    }
    const QString failure = ok ? tr("更新失败：没有该机身码的登记记录") : database.failureText(tr("更新失败"));
    QMessageBox::warning(this, tr("仪器登记"), failure);
}

// The message, then the named field, its text selected, so the next keys mend that value and
// no other.
void RegistPump::refuse(const QString &message, QLineEdit *field)
{
    QMessageBox::warning(this, tr("仪器登记"), message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void RegistPump::on_btnClose_clicked()
{
    close();
}
