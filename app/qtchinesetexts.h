#pragma once

class QCoreApplication;

// Qt's own dialogs (print, preview, file choice) in Simplified Chinese; without the translation
// files installed they keep their English texts.
void useChineseQtTexts(QCoreApplication &app);
