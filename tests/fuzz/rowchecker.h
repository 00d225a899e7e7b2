#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes arbitrary bytes (an exactly sized copy, so AddressSanitizer sees a read past them) as a
// frame of every kind into one download: each kind refuses exactly the bytes too short for it.
// Then checks the rows a save would store against their columns' rules:
// - body code: 11 lowercase hex digits; system time "yy-mm-dd hh:mm";
// - record dates "yy年mm月dd日" and times "hh时mm分", each pair two lowercase hex digits (BCD that
//   is not valid stays visible as hex); records numbered 1, 2, ... in order;
// - numbers as decimal texts, basal rates with exactly one decimal;
// - mode a known name or "未知模式（n）" for n that has no name; alarm a known name or
//   "未知报警（代码x）" for a lowercase hex x that has none;
// - no "|" in any text, every column filled, the user name and download time as given.
// Rows are checked only when the identity frame was accepted, as a save never runs without it.
QString checkRows(QByteArrayView input);
