#pragma once

#include <QString>

// A text as the patient search compares it: full-width letters, digits and spaces become their
// half-width forms, case is folded, and the ends are trimmed. "ＷＡＮＧ１" and "wang1" fold alike.
QString foldForSearch(const QString &text);
