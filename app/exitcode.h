#pragma once

// Exit codes of every command-line mode (report, CSV, table creation, replay, copy, import), one number
// per meaning, so that a script can tell them apart whatever the mode. The modes live here; a
// library below says how its run ended in a typed outcome, turned into these by commandexit.h.
namespace ExitCode {
inline constexpr int done = 0;
inline constexpr int usage = 1;            // wrong options; nothing done
inline constexpr int unknownPump = 2;      // no such body code
inline constexpr int unusableDatabase = 3; // the database cannot be opened or lacks a pump table
inline constexpr int unwritable = 4;       // an output file exists (without --overwrite) or cannot be written
inline constexpr int unreadable = 5;       // a capture, a copied or an imported file cannot be read
inline constexpr int needsAnswer = 6;      // a stored pump without --overwrite, another name without --rename
inline constexpr int incomplete = 7;       // a capture without all six kinds
inline constexpr int saveFailed = 8;       // the database refused the save (an import keeps the pumps before it)
inline constexpr int countsDiffer = 9;     // the copy's recount found other counts on the server
inline constexpr int contentRefused = 10;  // the copy or the import left out what the file should not hold
} // namespace ExitCode
