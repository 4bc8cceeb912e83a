/*
 * Builds a fixed 143×295 keypad dialog with one 25-pixel tool button per entry of
 * torvane::phoneKeys(), at the entry's own left and top. A click records the key's name and code
 * and accepts the dialog. keyButton looks a button up by object name among direct children.
 */
#include "events/selectkey.h"

#include "events/phonekeys.h"

#include <QToolButton>

TfmSelectKey1::TfmSelectKey1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectKey1"));
    setWindowTitle(QStringLiteral("Клавиша телефона"));
    // The keypad is drawn at exact positions, so the window keeps its size.
    setFixedSize(143, 295);
    for (const torvane::PhoneKey &key : torvane::phoneKeys()) {
        auto *b = new QToolButton(this);
        b->setObjectName(key.button);
        b->setText(key.caption);
        b->setGeometry(key.left, key.top, 25, 25);
        b->setAutoRaise(false);
        const torvane::PhoneKey *k = &key;
        connect(b, &QToolButton::clicked, this, [this, k] {
            m_keyName = k->keyName;
            m_keyCode = k->keyCode;
            accept();
        });
    }
}

QAbstractButton *TfmSelectKey1::keyButton(const QString &name) const
{
    return findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
}
