#include "overwritequestion.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

bool askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Enter must not delete records or rename a patient.
    box.setDefaultButton(QMessageBox::No);
    // Anything other than Yes counts as No, closing the box included.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

FinishQuestions askInBoxes(QWidget *parent)
{
    FinishQuestions questions;
    questions.overwrite = [parent](const OverwriteFigures &figures) {
        return std::optional<StoredPump>(askYesNo(parent, QStringLiteral("数据保存"), overwriteQuestionText(figures))
                                             ? StoredPump::Overwrite
                                             : StoredPump::KeepRecords);
    };
    questions.rename = [parent](const QString &bodyCode, const QString &storedName,
                                const QString &typedName) -> std::optional<bool> {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("使用者姓名"),
                        renameQuestionText(bodyCode, storedName, typedName),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消（不保存）"));
        // Enter keeps the stored name, as it always did; 取消 leaves everything as it was.
        box.setDefaultButton(QMessageBox::No);
        switch (box.exec()) {
        case QMessageBox::Yes: return true;
        case QMessageBox::No: return false;
        default: return std::nullopt;
        }
    };
    return questions;
}
