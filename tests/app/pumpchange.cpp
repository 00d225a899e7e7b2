// pumpchange save SEED | pumpchange delete BODYCODE: another instance's change, through the
// program's own save and delete, in ./db.mdb or the database PUMP_DATABASE names.
// A save prints the body code; exit code 0 when the change committed.

#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "samplepumps.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "用法：pumpchange save 种子 | pumpchange delete 机身码\n");
        return 2;
    }
    const std::shared_ptr<PumpStore> store = storeFromEnvironment();
    if (!store)
        return 2;
    PumpDatabase db(store);
    db.open();
    bool done = false;
    if (args.at(1) == QStringLiteral("save")) {
        const QString code = storeSamplePump(db, args.at(2).toInt(), 3);
        done = !code.isEmpty();
        std::printf("%s\n", qUtf8Printable(code));
    } else if (args.at(1) == QStringLiteral("delete")) {
        done = deletePump(db, args.at(2));
    }
    if (!done)
        std::fprintf(stderr, "%s\n", qUtf8Printable(db.lastError()));
    return done ? 0 : 1;
}
