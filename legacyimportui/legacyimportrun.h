#pragma once

#include <QString>

#include <memory>

class PumpStore;
class QWidget;

// The import of an older Access file from a window: the file opened (or a box saying why not),
// the preview, a progress bar with 取消, and a summary box, into store. database names the current database
// for the user. Returns whether any pump was added or merged.
bool runLegacyImport(QWidget *parent, std::shared_ptr<PumpStore> store, const QString &accessFile, const QString &database);
