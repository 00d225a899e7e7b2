/*
 * Answers the questions of a save with message boxes. Both callbacks go through askYesNo, which
 * waits until the box is closed. They hold only the parent's pointer, so the parent must still
 * exist when they are called.
 */
#include "overwritequestion.h"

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
        // An answer is given in either case, never an empty optional, so No still saves and merges
        // the download.
        return std::optional<StoredPump>(askYesNo(parent, QStringLiteral("数据保存"), overwriteQuestionText(figures))
                                             ? StoredPump::Overwrite
                                             : StoredPump::KeepRecords);
    };
    questions.rename = [parent](const QString &bodyCode, const QString &storedName, const QString &typedName) {
        return std::optional<bool>(
            askYesNo(parent, QStringLiteral("使用者姓名"), renameQuestionText(bodyCode, storedName, typedName)));
    };
    return questions;
}
