/*
 * Checks the keypad dialog and the value dialogs that event conditions use. This covers their
 * titles, sizes, group boxes, fields, shown buttons and relation radio buttons, and the values
 * they return once confirmed. whenModal answers a dialog after exec shows it, and ScriptedDialogs
 * collects the error messages the dialogs would display, so failed confirmations can be checked
 * without user input.
 */
#include "tests/app/scripteddialogs.h"
#include "core/events/phonekeys.h"
#include "app/events/phonekeydialog.h"
#include "app/events/valuedialogs.h"
#include "core/model/error.h"
#include "app/common/hints.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <QRadioButton>
#include <QSpinBox>

#include <memory>

TEST(SelectKey, KeypadLayoutAndChosenKeys)
{
    {
        PhoneKeyDialog keys;
        EXPECT_EQ(keys.windowTitle(), QStringLiteral("Клавиша телефона"));
        // The keypad keeps its layout; the window is widened, keypad centred,
        // so that the title shows whole.
        EXPECT_EQ(keys.height(), 295);
        EXPECT_GE(keys.width(), std::max(143, hints::titleWindowWidth(keys.windowTitle(), keys.font())));
        // The keypad is centred horizontally. For example, a width of 203 gives a shift of 30
        // pixels.
        const int shift = (keys.width() - 143) / 2;
        int buttons = 0;
        for (const torvane::PhoneKey &k : torvane::phoneKeys()) {
            QAbstractButton *b = keys.keyButton(k.button);
            ASSERT_NE(b, nullptr) << k.button.toStdString();
            // Each key's place comes from the phoneKeys table, moved right by the centring shift,
            // and every key is 25 by 25.
            EXPECT_EQ(b->geometry(), QRect(k.left + shift, k.top, 25, 25)) << k.button.toStdString();
            EXPECT_EQ(b->text(), k.caption);
            EXPECT_FALSE(b->toolTip().isEmpty());
            ++buttons;
        }
        EXPECT_EQ(buttons, 19);
        EXPECT_EQ(keys.keyButton(QStringLiteral("SpeedButton1"))->text(), QStringLiteral("|"));
        EXPECT_EQ(keys.keyButton(QStringLiteral("SpeedButton2"))->geometry().topLeft(), QPoint(24 + shift, 56));
    }
    const struct {
        const char *button, *name, *code;
    } cases[] = {
        {"SpeedButton18", "0", "48"}, {"SpeedButton5", "venter", "-5"}, {"SpeedButton1", "vu", "-1"},
        {"SpeedButton19", "#", "35"}, {"SpeedButton6", "ls", "-6"},     {"SpeedButton7", "rs", "-7"},
    };
    for (const auto &c : cases) {
        PhoneKeyDialog keys;
        // The click accepts the dialog, so exec returns Accepted with the clicked key's name and
        // code.
        whenModal([&](QWidget *) { keys.keyButton(QLatin1String(c.button))->click(); });
        EXPECT_EQ(keys.exec(), QDialog::Accepted);
        EXPECT_EQ(keys.keyName(), QLatin1String(c.name));
        EXPECT_EQ(keys.keyCode(), QLatin1String(c.code));
    }
    PhoneKeyDialog closed;
    // Closing the box without choosing a key rejects the dialog, and both the name and the code
    // stay empty.
    whenModal([](QWidget *w) { w->close(); });
    EXPECT_EQ(closed.exec(), QDialog::Rejected);
    EXPECT_EQ(closed.keyName(), QString());
    EXPECT_EQ(closed.keyCode(), QString());
}

TEST(ValueDialogs, CaptionsAndControls)
{
    ScriptedDialogs dialogs;
    const QStringList relationCaptions{"равно", "не равно", "больше", "больше или равно", "меньше", "меньше или равно"};
    // Each case lists a dialog's title and size, its group box titles in order, named fields,
    // visible button captions, and whether it has the six relation buttons.
    const struct {
        std::function<QDialog *()> make;
        const char *title;
        QSize size;
        QStringList groups, fields, buttons;
        bool relations;
    } cases[] = {
        {[&] { return new CompareOneDialog(dialogs); }, "Сравнение", {353, 264},
         {"Выберите способ отношения", "Введите первое значение"}, {"valueEdit"}, {"Да", "Нет"}, true},
        {[&] { return new CompareTwoDialog(dialogs); }, "Сравнение двух значений", {321, 301},
         {"Введите первое значение", "Выберите способ отношения", "Введите второе значение"}, {"valueEdit", "secondValueEdit"},
         {"Да", "Нет"}, true},
        {[&] { return new ValueDialog(dialogs); }, "Значение", {332, 163}, {"Введите значение"}, {"valueEdit"},
         {"Да", "Нет"}, false},
        {[&] { return new TimeDialog(dialogs); }, "Таймер", {301, 173}, {"Введите значение времени"},
         {"eMin", "eSec", "eSot"}, {"Да", "Отмена"}, false},
        {[&] { return new DetectionDialog(dialogs); }, "Обнаружение", {278, 261}, {},
         {"SpinEdit1", "SpinEdit2", "SpinEdit3"}, {"Да"}, false},
        {[&] { return new CollisionObjectDialog(dialogs); }, "Номер объекта", {174, 176}, {}, {"SpinEdit1"}, {"Да"}, false},
        {[&] { return new PursuitTargetDialog(dialogs); }, "Номер объекта", {251, 238}, {}, {"SpinEdit1"}, {"Да"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<QDialog> d(c.make());
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(d->size(), c.size);
        QStringList groups;
        for (QGroupBox *g : d->findChildren<QGroupBox *>())
            groups << g->title();
        EXPECT_EQ(groups, c.groups);
        for (const QString &field : c.fields) {
            QWidget *w = d->findChild<QWidget *>(field);
            ASSERT_NE(w, nullptr) << field.toStdString();
            if (auto *e = qobject_cast<QLineEdit *>(w)) {
                // Text fields start empty.
                EXPECT_TRUE(e->text().isEmpty());
            }
            if (auto *s = qobject_cast<QSpinBox *>(w)) {
                EXPECT_EQ(s->value(), 0);
                // Spin boxes start at 0 and accept -7.
                s->setValue(-7);
                EXPECT_EQ(s->value(), -7) << "number fields have no limits";
            }
        }
        QStringList shown;
        for (QPushButton *b : d->findChildren<QPushButton *>()) {
            // A hidden button must also be disabled, and it is left out of the shown captions.
            if (b->isHidden()) {
                EXPECT_FALSE(b->isEnabled()) << "hidden " << b->text().toStdString();
                continue;
            }
            shown << b->text();
        }
        EXPECT_EQ(shown, c.buttons);
        QStringList radios;
        for (QRadioButton *r : d->findChildren<QRadioButton *>())
            radios << r->text();
        EXPECT_EQ(radios, c.relations ? relationCaptions : QStringList());
        if (c.relations) {
            // In the dialogs that have relation buttons, RadioButton1 starts checked.
            EXPECT_TRUE(d->findChild<QRadioButton *>(QStringLiteral("RadioButton1"))->isChecked());
        }
    }
    DetectionDialog detection(dialogs);
    QCheckBox *obstacles = detection.findChild<QCheckBox *>();
    ASSERT_NE(obstacles, nullptr);
    EXPECT_EQ(obstacles->text(), QStringLiteral("С учетом припятствий"));
    // The obstacles check box exists but is hidden and disabled.
    EXPECT_TRUE(obstacles->isHidden());
    EXPECT_FALSE(obstacles->isEnabled());
}

TEST(ValueDialogs, ConfirmedResults)
{
    ScriptedDialogs dialogs;
    CompareOneDialog one(dialogs);
    one.findChild<QRadioButton *>(QStringLiteral("RadioButton3"))->setChecked(true);
    one.findChild<QLineEdit *>(QStringLiteral("valueEdit"))->setText(QStringLiteral("жизни"));
    // RadioButton3 with "жизни" gives the caption ">жизни" and the Java ">life", so the shown word
    // and its Java name both follow the relation sign.
    one.confirmClicked();
    EXPECT_EQ(one.result(), (torvane::ValueResult{QStringLiteral(">жизни"), QStringLiteral(">life")}));

    TimeDialog timer(dialogs);
    timer.findChild<QLineEdit *>(QStringLiteral("eMin"))->setText(QStringLiteral("1"));
    timer.findChild<QLineEdit *>(QStringLiteral("eSec"))->setText(QStringLiteral("30"));
    timer.findChild<QLineEdit *>(QStringLiteral("eSot"))->setText(QStringLiteral("0"));
    timer.confirmClicked();
    // 1 minute, 30 seconds and 0 hundredths give "1/30/0" and 60000 + 30000 + 0 = 90000
    // milliseconds.
    EXPECT_EQ(timer.result(), (torvane::TimeResult{QStringLiteral("1/30/0"), 90000}));

    // A check of the caller that fails keeps the dialog open and names the fault.
    PursuitTargetDialog target(dialogs);
    // The check runs on confirm. Its Error message goes into the collected errors, and the dialog
    // stays unaccepted.
    target.setCheck([] { throw torvane::Error(QStringLiteral("Номер объекта 0 недопустим")); });
    target.confirmClicked();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Номер объекта 0 недопустим")});
    EXPECT_EQ(target.result(), QDialog::Rejected) << "not accepted";
}
