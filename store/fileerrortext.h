#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be opened, read or written, in Chinese, with the system's own words after
// it for whoever has to look further ("无法打开文件（Too many levels of symbolic links）").
QString fileErrorText(const QFileDevice &file);
