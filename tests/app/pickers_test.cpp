#include "tests/app/events_support.h"
#include "app/events/objectpicker.h"
#include "app/events/valuedialogs.h"
#include "app/events/valuehelp.h"
#include "tests/support/placing.h"

#include <QToolButton>

namespace {

// Chooses the object at `row` of the dialog's object list and confirms.
DialogAnswer pick(int row, const char *confirm, QStringList *listed = nullptr)
{
    return [=](QWidget *w) {
        auto *picker = w->findChild<ObjectPicker *>();
        if (!picker) {
            ADD_FAILURE() << "no object list in " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        if (listed) {
            for (int i = 0; i < picker->count(); ++i)
                *listed << picker->item(i)->text();
        }
        picker->setCurrentRow(row);
        click(w, confirm);
    };
}

} // namespace

// Every dialog that asks for an object number lists the level's active
// objects; the chosen one's number is what the condition or action names.
TEST(ObjectPickers, TheChosenObjectsNumberIsUsed)
{
    EventsFixture f(3, 0, 0);
    QStringList listed;
    addRow(f, "imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), pick(2, "confirmButton", &listed));
    EXPECT_EQ(listed, (QStringList{"hero 1", "ghost2 2", "ghost3 3"}));
    ASSERT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("столкновение 1 с 3"));

    addRow(f, "imevent9", "PopupMenu8", items({"обнаружение объекта"}), [](QWidget *w) {
        setNumber(w, "SpinEdit2", 40);
        pick(0, "confirmButton")(w);
    });
    ASSERT_EQ(f.level().rowCount(), 2);
    EXPECT_EQ(filled(f.level().events[2].condRefs), (QStringList{"2", "1"}));

    placeAction(f, 1, 8, "pmObjects", items({"режим", "преследование"}), pick(1, "confirmButton"));
    EXPECT_TRUE(f.level().events[1].actionCode[8].contains(QStringLiteral("gr_obj[2][kr2]")))
        << f.level().events[1].actionCode[8].toStdString();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

// Typing a number chooses its object in the list; a number of no object chooses none.
TEST(ObjectPickers, TypedNumbersFollowTheList)
{
    ScriptedDialogs dialogs;
    CollisionObjectDialog d(dialogs);
    QSpinBox *spin = d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
    ObjectPicker *picker = attachPicker(&d, spin, {{1, QStringLiteral("hero"), {}}, {4, QStringLiteral("bat"), {}}});
    ASSERT_NE(picker, nullptr);
    const struct {
        int typed, row;
    } cases[] = {{4, 1}, {1, 0}, {7, -1}, {0, -1}};
    for (const auto &c : cases) {
        spin->setValue(c.typed);
        EXPECT_EQ(picker->currentRow(), c.row) << c.typed;
    }
    EXPECT_EQ(attachPicker(&d, spin, {}), nullptr) << "no list without objects";
}

// The value dialogs check the value as it is typed and offer the vocabulary:
// the check says what each word of the value means, or why it cannot be used,
// and a value it accepts is one that «Да» takes.
TEST(ValueHelp, LiveCheckAndInsertMenu)
{
    ScriptedDialogs dialogs;
    ValueDialog d(dialogs);
    auto *field = d.findChild<QLineEdit *>(QStringLiteral("valueEdit"));
    const QList<VocabularyItem> words =
        vocabulary({{1, QStringLiteral("hero"), {}, QPoint(40, 60)}, {2, QStringLiteral("bat"), {}, QPoint(100, 20)}});
    QLabel *check = addValueHelp(field, words);
    ASSERT_NE(check, nullptr);
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"", "✗ Значение не введено"},
        {"12", "✓ Принято: число"},
        {"жизни + 2", "✓ Принято: жизни — число жизней игрока"},
        {"Х[объект2]*2", "✓ Принято: Х[объект2] — X-координата размещённого объекта 2 («bat» в 100, 20)"},
        {"Xn[объект1]-Х[объект1]",
         "✓ Принято: Xn[объект1] — начальная X-координата размещённого объекта 1 («hero» в 40, 60); Х[объект1] — "
         "X-координата размещённого объекта 1 («hero» в 40, 60)"},
        // Latin X is not the position word.
        {"X[объект1]", "✗ Значение \"X[объект1]\" не может быть переведено: непонятно \"X[объект1]\""},
        {"abc", "✗ Значение \"abc\" не может быть переведено: непонятно \"abc\""},
        {"Х[объект0]", "✗ Значение \"Х[объект0]\" не может быть переведено: непонятно \"Х[объект0]\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(check->text().toStdString(), c.shown);
        // What the check accepts, «Да» takes; what it refuses, «Да» refuses with the same reason.
        const bool accepted = check->text().startsWith(QStringLiteral("✓"));
        dialogs.errors.clear();
        d.setResult(QDialog::Rejected);
        d.confirmClicked();
        EXPECT_EQ(d.QDialog::result() == QDialog::Accepted, accepted);
        if (accepted) {
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        } else if (!field->text().isEmpty()) {
            ASSERT_EQ(dialogs.errors.size(), 1);
            EXPECT_EQ((QStringLiteral("✗ ") + dialogs.errors[0]).toStdString(), check->text().toStdString());
        }
    }
    field->setText(QStringLiteral("1+"));
    auto *insert = d.findChild<QToolButton *>(QStringLiteral("valueEditInsert"));
    ASSERT_NE(insert, nullptr);
    QAction *lives = nullptr;
    for (QAction *a : insert->menu()->actions()) {
        if (a->text().startsWith(QStringLiteral("жизни")))
            lives = a;
    }
    ASSERT_NE(lives, nullptr);
    lives->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("1+жизни"));
    EXPECT_EQ(check->text(), QStringLiteral("✓ Принято: жизни — число жизней игрока"));
}

// "Х[объектN]" is placed object N of the level, whatever its kind: the insert
// menu of a value lists the placed objects by their numbers, with their kinds'
// names and pictures and where they stand; deleted ones are left out.
TEST(ValueHelp, TheInsertMenuListsPlacedObjectsNotKinds)
{
    EventsFixture f(2, 0, 0);
    torvane::Level &l = f.level();
    for (const auto &[kind, x, y] : {std::tuple{2, 10, 20}, {2, 30, 40}, {1, 50, 60}, {1, 70, 80}})
        placeActive(l, kind, x, y);
    l.placedActives[4].visible = false;
    const QList<PlacedChoice> placed = placedActiveChoices(f.project());
    ASSERT_EQ(placed.size(), 3);
    const struct {
        int number;
        const char *kind;
        QPoint at;
    } expected[] = {{1, "ghost2", {10, 20}}, {2, "ghost2", {30, 40}}, {3, "hero", {50, 60}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(placed[i].number, expected[i].number);
        EXPECT_EQ(placed[i].kindName, QString::fromUtf8(expected[i].kind));
        EXPECT_EQ(placed[i].position, expected[i].at);
        EXPECT_FALSE(placed[i].picture.isNull()) << "the kind's picture";
    }

    ScriptedDialogs dialogs;
    ValueDialog d(dialogs);
    auto *field = d.findChild<QLineEdit *>(QStringLiteral("valueEdit"));
    addValueHelp(field, vocabulary(placed));
    auto *insert = d.findChild<QToolButton *>(QStringLiteral("valueEditInsert"));
    ASSERT_NE(insert, nullptr);
    QStringList positions;
    for (QAction *a : insert->menu()->actions()) {
        if (a->text().startsWith(QStringLiteral("Х[")))
            positions << a->text();
    }
    EXPECT_EQ(positions, (QStringList{QStringLiteral("Х[объект1] — X-координата размещённого объекта 1 («ghost2» в 10, 20)"),
                                      QStringLiteral("Х[объект2] — X-координата размещённого объекта 2 («ghost2» в 30, 40)"),
                                      QStringLiteral("Х[объект3] — X-координата размещённого объекта 3 («hero» в 50, 60)")}));
}
