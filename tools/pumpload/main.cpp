// pumpload FIRST LAST RECORDS: saves the sample pumps of seeds FIRST..LAST (either direction),
// RECORDS records per kind each, into ./db.mdb (or the database PUMP_DATABASE names) through the
// program's own save path.
// Prints "seed bodyCode" once a pump is committed; stops at the first failure with exit code 1.

#include "pumpdatabase.h"
#include "samplepumps.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

static bool number(const QString &text, int minimum, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= minimum;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int first = 0, last = 0, records = 0;
    if (args.size() != 4 || !number(args.at(1), 1, &first) || !number(args.at(2), 1, &last)
        || !number(args.at(3), 0, &records)) {
        std::fprintf(stderr, "用法：pumpload 起始种子 结束种子 每类记录数\n");
        return 2;
    }
    const std::shared_ptr<PumpStore> store = storeFromEnvironment();
    if (!store)
        return 2;
    PumpDatabase db(store);
    db.open();
    const int step = first <= last ? 1 : -1;
    for (int seed = first;; seed += step) {
        const QString code = storeSamplePump(db, seed, records);
        if (code.isEmpty()) {
            // An empty error means the sample itself did not decode.
            const QString error = db.lastError().isEmpty() ? QStringLiteral("样本解码失败") : db.lastError();
            std::fprintf(stderr, "%d 保存失败：%s\n", seed, qUtf8Printable(error));
            return 1;
        }
        // The line is the test's proof of a commit, so it must leave the process at once.
        std::printf("%d %s\n", seed, qUtf8Printable(code));
        std::fflush(stdout);
        if (seed == last)
            return 0;
    }
}
