#include "changeactions.h"

#include "downloadsave.h"
#include "messageboxanswer.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "registpump.h"
#include "storecopy.h"
#include "storedpumps.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace ChangeActions {

SimPump samplePump()
{
    return PumpEncoder::samplePump(3, 40);
}

QString sampleCode()
{
    return StoredPumps::bodyCode(samplePump());
}

Result run(const std::shared_ptr<PumpStore> &store, Action action, const QString &workstationFile)
{
    PumpDatabase db(store);
    db.open();
    switch (action) {
    case Action::Save: {
        const bool ok = saveDownload(db, decodedDownload(samplePump()), QStringLiteral("张三"), StoredPump::Absent,
                                     QDateTime::currentDateTime());
        return {ok, ok ? db.successText(QStringLiteral("保存成功")) : db.failureText(QStringLiteral("保存失败"))};
    }
    case Action::Delete: {
        const bool ok = deletePump(db, sampleCode());
        return {ok, ok ? db.successText(QStringLiteral("删除成功")) : db.failureText(QStringLiteral("删除失败"))};
    }
    case Action::RegistrationUpdate: {
        RegistPump dialog(store);
        dialog.loadPump(sampleCode());
        dialog.findChild<QLineEdit *>("editAge")->setText(QStringLiteral("41"));
        MessageBoxAnswer box(QMessageBox::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnSave"), Qt::LeftButton);
        return {box.text().startsWith(QStringLiteral("更新成功")), box.text()};
    }
    case Action::Copy: {
        const StoreCopy::Outcome outcome = StoreCopy::copyFile(workstationFile, db);
        return {outcome.ok && outcome.copiedPumps.contains(sampleCode()), outcome.error};
    }
    }
    return {};
}

} // namespace ChangeActions
