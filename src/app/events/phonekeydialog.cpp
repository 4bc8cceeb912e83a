/*
 * Builds the phone key chooser: one 25-pixel tool button per entry of torvane::phoneKeys(), placed
 * at that entry's left and top offsets, labelled with its caption and given a hint. Clicking a
 * button records the key's name and code in the dialog and accepts it. keyButton finds a button by
 * its object name among the dialog's direct children.
 */
#include "app/events/phonekeydialog.h"

#include "core/events/phonekeys.h"

#include "app/common/hints.h"

#include <QToolButton>

namespace {

// Describes a key for its tooltip. The two soft keys and the five joystick keys have their own
// wording, and any other name is quoted, e.g. "5" gives "Клавиша «5»".
QString keyHint(const QString &keyName)
{
    if (keyName == QLatin1String("ls"))
        return QStringLiteral("Левая программная клавиша");
    if (keyName == QLatin1String("rs"))
        return QStringLiteral("Правая программная клавиша");
    if (keyName == QLatin1String("vu"))
        return QStringLiteral("Джойстик вверх");
    if (keyName == QLatin1String("vd"))
        return QStringLiteral("Джойстик вниз");
    if (keyName == QLatin1String("vl"))
        return QStringLiteral("Джойстик влево");
    if (keyName == QLatin1String("vr"))
        return QStringLiteral("Джойстик вправо");
    if (keyName == QLatin1String("venter"))
        return QStringLiteral("Центральная клавиша джойстика (выбор)");
    return QStringLiteral("Клавиша «%1»").arg(keyName);
}

} // namespace

PhoneKeyDialog::PhoneKeyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("phoneKeyDialog"));
    setWindowTitle(QStringLiteral("Клавиша телефона"));
    // The keypad is drawn at exact positions, so the window keeps its size;
    // it is only widened, keypad centred, for its title to show whole.
    const int width = std::max(143, hints::titleWindowWidth(windowTitle(), font()));
    // Half the extra width moves every button right, e.g. a width of 183 gives a shift of 20.
    const int shift = (width - 143) / 2;
    setFixedSize(width, 295);
    for (const torvane::PhoneKey &key : torvane::phoneKeys()) {
        auto *b = new QToolButton(this);
        b->setObjectName(key.button);
        b->setText(key.caption);
        b->setGeometry(key.left + shift, key.top, 25, 25);
        b->setToolTip(keyHint(key.keyName));
        b->setAutoRaise(false);
        const torvane::PhoneKey *k = &key;
        connect(b, &QToolButton::clicked, this, [this, k] {
            m_keyName = k->keyName;
            m_keyCode = k->keyCode;
            accept();
        });
    }
}

QAbstractButton *PhoneKeyDialog::keyButton(const QString &name) const
{
    return findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
}
