#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;

// The phone key chooser: nineteen buttons laid out like a phone keypad. A
// button stores its key and closes the dialog as accepted; closing it with
// the close box rejects it and leaves both results empty.
class PhoneKeyDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhoneKeyDialog(QWidget *parent = nullptr);

    const QString &keyName() const { return m_keyName; }   // "vu", "5", "ls", ...
    const QString &keyCode() const { return m_keyCode; }   // decimal key code

    // The button named `name` ("SpeedButton1" ..), or nullptr.
    QAbstractButton *keyButton(const QString &name) const;

private:
    QString m_keyName;
    QString m_keyCode;
};
