#pragma once

#include <QString>

// Whether this account can save into a database file, known before a download is taken: a save
// writes the file and creates its journal beside it, in the same folder.
namespace DatabaseFileAccess {

struct Facts {
    QString file;   // absolute path
    bool exists = false;
    bool fileWritable = false;   // for this account
    bool folderWritable = false; // for this account
};

// The facts of a file as the system gives them for this account.
Facts factsOf(const QString &file);
// Why a save would fail, with what an administrator does about it; empty when it can save.
QString readOnlyProblem(const Facts &facts);
// A file in a folder its group may write is one the group shares: the group may write the file
// too (a file SQLite creates gets the account's usual mode, which the group cannot write).
void shareWithFolderGroup(const QString &file);

} // namespace DatabaseFileAccess
