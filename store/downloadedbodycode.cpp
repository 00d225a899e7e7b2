#include "downloadedbodycode.h"

bool isDownloadedBodyCode(const QString &code)
{
    if (code.size() != downloadedBodyCodeLength)
        return false;
    for (const QChar c : code)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}
