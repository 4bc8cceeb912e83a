#pragma once

#include <QList>
#include <QString>

namespace torvane {

// One button of the phone key chooser and the key it stands for.
struct PhoneKey {
    QString button;        // control name, "SpeedButton1" ...
    QString caption;       // text on the button
    int left = 0, top = 0; // position of the 25 x 25 button in the chooser
    QString keyName;       // name shown in captions: "ls", "vu", "5", "*", ...
    QString keyCode;       // key code the game canvas reports, decimal text
    QString dbkeyName;     // Java text of the key in the double-press condition
};

// The nineteen keys of the chooser in its button order (L, R, the navigation
// keys, then 1..9, *, 0, #). The soft keys report -6 (left) and -7 (right).
const QList<PhoneKey> &phoneKeys();

// The key named `keyName`, or nullptr when no key has that name.
const PhoneKey *phoneKey(const QString &keyName);

} // namespace torvane
