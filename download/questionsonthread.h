#pragma once

#include "downloadfinish.h"

class QObject;

// The questions of finishing a download, asked on the thread of context (the window's) when the
// download is finished on another: the box is shown there and the finishing thread waits for the
// answer, as long as the person takes to give it.
FinishQuestions askedOnThreadOf(QObject *context, const FinishQuestions &questions);
