#include "removalquestion.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// A message box answers a button's letter even without Alt; this takes such keys away first.
class BareLetterFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool bare = (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0;
            if (bare && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool confirmRemoval(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.setDefaultButton(QMessageBox::No); // Enter alone must not remove a patient's data
    BareLetterFilter filter;
    box.installEventFilter(&filter);
    return box.exec() == QMessageBox::Yes;
}
