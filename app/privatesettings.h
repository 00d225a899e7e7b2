#pragma once

class QSettings;
class QString;
class QVariant;

// After the settings were written: whether they are stored for this account's eyes only, with
// key holding value (an invalid value: the key removed). A settings file is made readable by its
// owner alone. The Windows registry has no file to protect (its per-user branch is the account's
// own already), so there the stored value must read back as written.
bool keptPrivate(QSettings &settings, const QString &key, const QVariant &value);
