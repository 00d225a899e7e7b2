/*
 * Builds two lists of starting inputs in memory, one of database URLs and one of pump captures.
 * The URL texts become inputs byte for byte. Each capture is joined from encoded frames, in some
 * cases with noise or damage, and captureInput then packs it together with a list of piece sizes.
 */
#include "inputseeds.h"

#include "capturechecker.h"
#include "linenoise.h"
#include "pumpencoder.h"

QList<FuzzSeed> urlSeeds()
{
    // Each text ends at its first zero byte when it is turned into a QByteArray, so a text with a
    // zero inside would be cut there.
    const char *const texts[] = {
        "",
        "db.mdb",
        "/srv/泵/db.mdb",
        "sqlite:data/db.mdb",
        "SQLITE: /tmp/a b.mdb",
        "sqlite:",
        "postgresql://",
        "postgresql:///pumps",
        "postgresql://nurse@pumps.clinic:5433/pumps?sslmode=require&connect_timeout=3",
        "postgres://nurse@10.0.0.5/pumps#part",
        "PostgreSQL://u@[::1]:5432/d?sslmode=verify-full",
        "postgresql://%E6%8A%A4%E5%A3%AB@h/%E6%B3%B5",
        "postgresql://nurse:s3cret@h/d",
        "postgresql://nurse:@h/d",
        "postgres://n:%73ecret@h/d",
        "postgresql://nurse@h/d?pass%77ord=s3cret",
        "postgresql://u:p@h:99999/d",
        "postgresql://h/d?options=-cfoo&sslmode=maybe",
        "postgresql://h/d?connect_timeout=0",
        "postgresql://h/d?connect_timeout=61",
        "postgresql://a,b/d/x",
        "postgresql://a%27b@h:0/a%20b",
        "postgresql://nurse@pumps.clinic/pumps?sslmode=verify-full&sslrootcert=/etc/pumpdownload/clinic-ca.crt",
        "postgresql://h/d?sslrootcert=/srv/%E8%AF%8A%E6%89%80%20ca/a%27b%5Cc.crt&sslmode=verify-ca",
        "postgresql://h/d?sslmode=require&sslrootcert=/ca.crt",
        "postgresql://h/d?sslmode=verify-full&sslrootcert=ca%3Bpassword=x",
    };
    QList<FuzzSeed> seeds;
    // The name takes the list's size before the append, so the empty text is url-0 and "db.mdb" is
    // url-1. A text inserted in the middle renumbers those after it.
    for (const char *text : texts)
        seeds << FuzzSeed{QStringLiteral("url-%1").arg(seeds.size()), QByteArray(text)};
    return seeds;
}

QList<FuzzSeed> captureSeeds()
{
    // Kept as separate frames too, because seeds below damage one frame, put noise between frames
    // or need the last frame's length.
    const QList<QByteArray> six = PumpEncoder::frames(PumpEncoder::samplePump(3, 1));
    const QByteArray capture = six.join();
    const QByteArray longer = PumpEncoder::frames(PumpEncoder::samplePump(8, 3)).join();
    // A kind header whose length runs far past the bytes that follow.
    const QByteArray hugeLength("\x55\xF2\xFF\xF0", 4);
    // Damages the third frame, so the encoder has to return at least three.
    const QByteArray broken = PumpEncoder::withChecksumBroken(six[2]);

    // The broken frame comes ahead of a whole capture, so the same frame arrives damaged first and
    // intact later. The pulled capture loses half of its last frame, rounded down: of 25 bytes, 12
    // are dropped and 13 stay.
    return {
        {QStringLiteral("whole"), captureInput({}, capture)},
        {QStringLiteral("no records"), captureInput({}, PumpEncoder::frames(PumpEncoder::samplePump(0, 2)).join())},
        {QStringLiteral("odd pieces"), captureInput({7, 13, 29, 2, 63}, longer)},
        {QStringLiteral("byte by byte"), captureInput({1}, capture)},
        {QStringLiteral("noise between frames"), captureInput({11, 40}, LineNoise::amid(six, 15, 1, LineNoise::dense))},
        {QStringLiteral("broken checksum first"), captureInput({5}, broken + capture)},
        {QStringLiteral("every frame twice"), captureInput({37}, capture + capture)},
        {QStringLiteral("huge length before the frames"), captureInput({3, 200}, hugeLength + capture)},
        {QStringLiteral("pulled mid frame"), captureInput({17}, capture.left(capture.size() - six.last().size() / 2))},
        {QStringLiteral("noise only"), captureInput({50}, LineNoise::noise(600, 4, LineNoise::dense))},
    };
}
