#pragma once

#include <QString>

class QWidget;

// Types text into a focused widget as a person would: ASCII through key presses, every other
// character committed by an input method, the way Chinese and full-width text arrive.
void typeText(QWidget *widget, const QString &text);
