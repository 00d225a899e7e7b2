#pragma once

#include <QByteArrayView>
#include <QString>

// Reads arbitrary bytes as the simulator's JSON pump file and checks:
// - a refused file names the wrong field and leaves the pump as it was;
// - an accepted pump writes back to JSON that reads to the same pump;
// - its frames, fed to the scan, decode to all six kinds with the pump's own values: the clock
//   text, every number, the basal rates, every record's date, time and value, and the body
//   code's digits.
QString checkPumpJson(QByteArrayView input);
