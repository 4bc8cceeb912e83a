/*
 * Holds the fixed table of phone keys that the key chooser shows, and finds one key by its name.
 * The table is built once on first use and lives for the rest of the program, so pointers returned
 * by phoneKey stay valid.
 */
#include "core/events/phonekeys.h"

namespace torvane {

namespace {

// Builds one table entry from plain ASCII literals. When dbkeyName is omitted or null, the Java
// text of the double-press condition is the key name itself; only "*" and "#" pass their own text.
PhoneKey key(const char *button, const char *caption, int left, int top, const char *name, const char *code,
             const char *dbkeyName = nullptr)
{
    return {QLatin1String(button), QLatin1String(caption), left, top, QLatin1String(name), QLatin1String(code),
            QLatin1String(dbkeyName ? dbkeyName : name)};
}

} // namespace

const QList<PhoneKey> &phoneKeys()
{
    // The game compares the double-pressed key with the key name itself; "*" and
    // "#" are no Java names, so they are written as "star" and "pound".
    static const QList<PhoneKey> keys = {
        key("SpeedButton6", "L", 8, 8, "ls", "-6"),
        key("SpeedButton7", "R", 104, 8, "rs", "-7"),
        key("SpeedButton1", "|", 56, 24, "vu", "-1"),
        key("SpeedButton2", "--", 24, 56, "vl", "-3"),
        key("SpeedButton5", "E", 56, 56, "venter", "-5"),
        key("SpeedButton3", "--", 88, 56, "vr", "-4"),
        key("SpeedButton4", "|", 56, 88, "vd", "-2"),
        key("SpeedButton8", "1", 24, 128, "1", "49"),
        key("SpeedButton9", "2", 56, 128, "2", "50"),
        key("SpeedButton10", "3", 88, 128, "3", "51"),
        key("SpeedButton11", "4", 24, 160, "4", "52"),
        key("SpeedButton12", "5", 56, 160, "5", "53"),
        key("SpeedButton13", "6", 88, 160, "6", "54"),
        key("SpeedButton14", "7", 24, 192, "7", "55"),
        key("SpeedButton15", "8", 56, 192, "8", "56"),
        key("SpeedButton16", "9", 88, 192, "9", "57"),
        key("SpeedButton17", "*", 24, 224, "*", "42", "star"),
        key("SpeedButton18", "0", 56, 224, "0", "48"),
        key("SpeedButton19", "#", 88, 224, "#", "35", "pound"),
    };
    return keys;
}

const PhoneKey *phoneKey(const QString &keyName)
{
    // Linear search in table order. Every key name in the table is distinct, so the first match is
    // the only one.
    for (const PhoneKey &k : phoneKeys()) {
        if (k.keyName == keyName)
            return &k;
    }
    return nullptr;
}

} // namespace torvane
