/*
 * Turns the command line into a SimSettings: it declares the options, lets QCommandLineParser read
 * them, converts the values and then refuses combinations that contradict each other. Wrong input
 * does not come back to the caller of readSettings, as quit() prints a message and ends the
 * process. parseKinds reports through its error argument instead, and kindsOption turns that into
 * a quit.
 */
#include "simoptions.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

// Takes names and hex bytes mixed, and keeps order and duplicates: "bolus,F1,bolus" gives F2 F1
// F2. Empty items are skipped, so an empty list succeeds with no kinds. *kinds changes only on
// success.
bool parseKinds(const QString &list, QByteArray *kinds, QString *error)
{
    static const struct {
        const char *name;
        quint8 kind;
    } names[] = {{"identity", PumpEncoder::identityKind}, {"parameters", PumpEncoder::parametersKind},
                 {"bolus", PumpEncoder::bolusKind},       {"daily", PumpEncoder::dailyTotalKind},
                 {"priming", PumpEncoder::primingKind},   {"alarm", PumpEncoder::alarmKind}};
    QByteArray result;
    for (const QString &item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Lower case because QString::number writes hex digits that way; FA would not match
        // otherwise.
        const QString word = item.trimmed().toLower();
        // An int, so that -1 can mean not found without clashing with a kind byte.
        int found = -1;
        for (const auto &entry : names)
            if (word == QLatin1String(entry.name) || word == QString::number(entry.kind, 16))
                found = entry.kind;
        if (found < 0) {
            *error = QStringLiteral("unknown frame kind \"%1\"").arg(item.trimmed());
            return false;
        }
        result.append(char(found));
    }
    *kinds = result;
    return true;
}

// Declared noreturn, so callers need no path for going on after an error. The status 1 is the one
// run() returns for input it cannot load.
[[noreturn]] static void quit(const QString &message)
{
    std::fprintf(stderr, "pumpsim: %s\n", qPrintable(message));
    std::exit(1);
}

// Text such as "12x", "1.5" or an empty value fails the conversion and is refused like a number
// out of range. An option not given yields its default, which passes through the same check.
static int wholeNumber(const QCommandLineParser &parser, const QString &option, int max)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0 || value > max)
        quit(QStringLiteral("--%1 needs a whole number from 0 to %2").arg(option).arg(max));
    return value;
}

// An option not given has an empty value, which parseKinds accepts, so the result is then an empty
// list and no error.
static QByteArray kindsOption(const QCommandLineParser &parser, const QString &option)
{
    QByteArray kinds;
    QString error;
    if (!parseKinds(parser.value(option), &kinds, &error))
        quit(QStringLiteral("--%1: %2").arg(option, error));
    return kinds;
}

SimSettings readSettings(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays an insulin pump on a serial line: sends its six data frames once and exits.\n"
        "Without --device it creates a pseudo-terminal, prints its path on the first line of\n"
        "standard output, waits until a reader opens it, sends, and keeps it open a little while.\n"
        "Frame kinds: identity, parameters, bolus, daily, priming, alarm (or their bytes: fa, f1, ...)."));
    parser.addHelpOption();
    // An entry with a value name takes a value, one without is a switch, and a fourth text is the
    // default. A default does not make isSet() true, which the checks further down rely on.
    const QList<QCommandLineOption> options{
        {QStringLiteral("device"), QStringLiteral("Write to this serial device (9600 8N1) instead of a new pseudo-terminal."), QStringLiteral("path")},
        {QStringLiteral("link"), QStringLiteral("Also make <path> a symbolic link to the pseudo-terminal."), QStringLiteral("path")},
        {QStringLiteral("pump"), QStringLiteral("Send the pump described in this JSON file (see --print-sample)."), QStringLiteral("file")},
        {QStringLiteral("capture"), QStringLiteral("Send the bytes of this file as they are (a capture exported from the download history)."), QStringLiteral("file")},
        {QStringLiteral("print-sample"), QStringLiteral("Print the built-in sample pump as JSON and exit.")},
        {QStringLiteral("records"), QStringLiteral("Records per kind of the built-in sample pump (default 30)."), QStringLiteral("n"), QStringLiteral("30")},
        {QStringLiteral("seed"), QStringLiteral("Varies the sample pump, the noise and the split points (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("clock-now"), QStringLiteral("Send the current time as the pump's clock, also for a --pump file (the built-in sample pump always does).")},
        {QStringLiteral("fast"), QStringLiteral("Send as fast as possible instead of at 9600 baud.")},
        {QStringLiteral("order"), QStringLiteral("Frame kinds to send, in this order, comma-separated (default: all six)."), QStringLiteral("kinds")},
        {QStringLiteral("noise"), QStringLiteral("Random bytes before each frame (default 0)."), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("corrupt"), QStringLiteral("Kinds first sent as a copy with a bad checksum."), QStringLiteral("kinds")},
        {QStringLiteral("repeat"), QStringLiteral("Kinds sent a second time, with different content."), QStringLiteral("kinds")},
        {QStringLiteral("split"), QStringLiteral("Split the writes at odd places (1 to 13 bytes each).")},
        {QStringLiteral("wait"), QStringLiteral("Seconds to wait for a reader to open the pseudo-terminal (default 0: no limit)."), QStringLiteral("s"), QStringLiteral("0")},
        {QStringLiteral("linger"), QStringLiteral("Seconds to keep the pseudo-terminal open after sending, unless the reader closes it first (default 5)."), QStringLiteral("s"), QStringLiteral("5")},
    };
    parser.addOptions(options);
    // Handles --help and unknown options by itself, printing and ending the process, so the code
    // below sees only known options.
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty())
        quit(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    SimSettings s;
    s.device = parser.value(QStringLiteral("device"));
    s.link = parser.value(QStringLiteral("link"));
    s.pumpFile = parser.value(QStringLiteral("pump"));
    s.captureFile = parser.value(QStringLiteral("capture"));
    s.printSample = parser.isSet(QStringLiteral("print-sample"));
    // A record takes 8 bytes, so 8000 of them make a frame of 64,009 bytes, which still fits the
    // 16-bit length field.
    s.records = wholeNumber(parser, QStringLiteral("records"), 8000);
    // At the upper limit the sample's body code comes to 39334926000, still eleven digits.
    s.stream.seed = quint32(wholeNumber(parser, QStringLiteral("seed"), 1000000));
    s.clockNow = parser.isSet(QStringLiteral("clock-now"));
    s.fast = parser.isSet(QStringLiteral("fast"));
    s.split = parser.isSet(QStringLiteral("split"));
    s.stream.noiseBytes = wholeNumber(parser, QStringLiteral("noise"), 100000);
    s.waitSeconds = wholeNumber(parser, QStringLiteral("wait"), 86400);
    s.lingerSeconds = wholeNumber(parser, QStringLiteral("linger"), 86400);
    // Set only when given, so that the field otherwise keeps its default; an empty list would
    // overwrite it. The two lists below need no such check, as empty means no kinds for them.
    if (parser.isSet(QStringLiteral("order")))
        s.stream.order = kindsOption(parser, QStringLiteral("order"));
    s.stream.corruptKinds = kindsOption(parser, QStringLiteral("corrupt"));
    s.stream.repeatKinds = kindsOption(parser, QStringLiteral("repeat"));
    // Asks isSet() and not the value, since the default of 30 is there even when the user gave
    // nothing.
    if (!s.pumpFile.isEmpty() && parser.isSet(QStringLiteral("records")))
        quit(QStringLiteral("--records applies to the built-in sample pump, not to --pump"));
    // These options shape a pump's stream, and a capture has none to shape. The seed is not among
    // them because it still decides the split points, and fast and split apply to a capture as
    // well.
    if (!s.captureFile.isEmpty())
        for (const char *pumpOption : {"pump", "print-sample", "records", "order", "noise", "corrupt", "repeat"})
            if (parser.isSet(QLatin1String(pumpOption)))
                quit(QStringLiteral("--%1 does not apply to --capture, which sends the file as it is").arg(QLatin1String(pumpOption)));
    // The link points to the path of the new pseudo-terminal, and with a device there is no such
    // path.
    if (!s.device.isEmpty() && !s.link.isEmpty())
        quit(QStringLiteral("--link applies to a pseudo-terminal, not to --device"));
    return s;
}
