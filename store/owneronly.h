#pragma once

#include <QString>

// What belongs to one account alone: its data folder, the database file in it and its settings
// file, which names the clinic's server and user. A shared file is never made one of these.
namespace OwnerOnly {

// rwx------; false when the mode cannot be set.
bool folder(const QString &path);
// rw-------; false when the mode cannot be set.
bool file(const QString &path);

} // namespace OwnerOnly
