#pragma once

#include <QString>

// The pump user's name as the tables keep it: trimmed, at most maxLength characters, no control
// characters and none that reorder the text around it (a name must not change how a list reads).
namespace UserName {

inline constexpr int maxLength = 64;

struct Check {
    QString name;    // trimmed; meaningful only when problem is empty
    QString problem; // Chinese, names the field; empty when the name can be stored
};

// field: how the form or option calls the name ("用户名", "--user", ...), for the message.
Check check(const QString &text, const QString &field);

} // namespace UserName
