#include "questionsonthread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {

// Runs ask on context's thread and hands back its answer.
template<typename Answer>
Answer onThreadOf(QObject *context, const std::function<Answer()> &ask)
{
    if (QThread::currentThread() == context->thread())
        return ask();
    Answer answer;
    QMetaObject::invokeMethod(context, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

FinishQuestions askedOnThreadOf(QObject *context, const FinishQuestions &questions)
{
    FinishQuestions asked;
    asked.overwrite = [context, questions](const OverwriteFigures &figures) {
        return onThreadOf<std::optional<StoredPump>>(context, [&] { return questions.overwrite(figures); });
    };
    asked.rename = [context, questions](const QString &bodyCode, const QString &storedName, const QString &typedName) {
        return onThreadOf<std::optional<bool>>(context,
                                               [&] { return questions.rename(bodyCode, storedName, typedName); });
    };
    return asked;
}
