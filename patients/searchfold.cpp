#include "searchfold.h"

QString foldForSearch(const QString &text)
{
    // Compatibility normalisation is what maps the full-width forms onto plain ASCII.
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
}
