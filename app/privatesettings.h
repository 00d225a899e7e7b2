#pragma once

class QSettings;
class QString;
class QVariant;

// After the settings were written: whether they are stored for this account's eyes only, with
// key holding value (an invalid value: the key removed). A settings file is made readable by its
// owner alone. The Windows registry has no file to protect: there the settings must be in the
// account's own branch (every user reads the machine's), and the value must read back as written
// from that branch alone.
bool keptPrivate(QSettings &settings, const QString &key, const QVariant &value);
