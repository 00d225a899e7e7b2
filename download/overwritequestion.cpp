#include "overwritequestion.h"

#include <QMessageBox>

StoredPump askOverwrite(QWidget *parent, const QString &bodyCode)
{
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        parent, QStringLiteral("数据保存"), QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(bodyCode),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? StoredPump::Overwrite : StoredPump::KeepRecords;
}
