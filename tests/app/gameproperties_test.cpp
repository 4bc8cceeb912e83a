/*
 * Tests the screen size dialog and the game settings dialog that opens it, answering every modal
 * window through ScriptedDialogs and whenModal handlers. ScreenSizeDialog turns its radio buttons
 * and the two custom edits into chosen(). The custom edits are enabled only while the custom radio
 * is checked. A width that does not parse is reported and keeps the dialog open.
 * GameSettingsDialog shows the chosen size on its button but writes it to the Project only when
 * confirmClicked runs. The main menu path shows that the screen size leaves the project
 * unmodified.
 */
#include "tests/app/scripteddialogs.h"
#include "core/model/project.h"
#include "app/shell/screensizedialog.h"
#include "app/shell/gamesettingsdialog.h"
#include "app/shell/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QDir>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using torvane::ScreenSize;

TEST(GameProperties, DisplayDialogChoices)
{
    ScriptedDialogs dialogs;
    {
        ScreenSizeDialog d(dialogs);
        // A fresh dialog starts with no choice at all: the custom edits are prefilled with 100 but
        // stay disabled until the custom radio is clicked.
        EXPECT_FALSE(d.size128x128Button->isChecked() || d.size128x176Button->isChecked() || d.customSizeButton->isChecked());
        EXPECT_EQ(d.customWidthEdit->text(), QStringLiteral("100"));
        EXPECT_EQ(d.customHeightEdit->text(), QStringLiteral("100"));
        EXPECT_FALSE(d.customWidthEdit->isEnabled() || d.customHeightEdit->isEnabled());
        EXPECT_EQ(d.size128x128Button->text(), QStringLiteral("128 x 128"));
        EXPECT_EQ(d.size128x176Button->text(), QStringLiteral("128 x 176"));
        d.show();
        d.customSizeButton->click();
        EXPECT_TRUE(d.customWidthEdit->isEnabled() && d.customHeightEdit->isEnabled());
        d.size128x176Button->click();
        EXPECT_FALSE(d.customWidthEdit->isEnabled() || d.customHeightEdit->isEnabled());
    }

    // Radio codes: 0 clicks nothing, 1 is 128 x 128, 2 is 128 x 176, 6 is custom. The edits are
    // always filled after the radio, so rows 1 and 2 show that the text is ignored unless custom
    // is chosen.
    const struct {
        int radio; // 0 none, 1, 2, 6
        const char *width, *height;
        std::optional<ScreenSize> chosen;
    } cases[] = {
        {0, "100", "100", std::nullopt},
        {1, "100", "100", ScreenSize{128, 128}},
        {2, "100", "100", ScreenSize{128, 176}},
        {6, " 120 ", "160", ScreenSize{120, 160}},
        {6, "99,5", "100.5", ScreenSize{100, 100}},
    };
    // The last two rows show that surrounding spaces are trimmed and that both a comma and a dot
    // are taken as the decimal mark: "99,5" and "100.5" both come out as 100.
    for (const auto &c : cases) {
        ScreenSizeDialog d(dialogs);
        d.show();
        // With code 0 no radio is clicked, yet the dialog is still accepted and chosen() stays
        // empty.
        if (c.radio)
            (c.radio == 1 ? d.size128x128Button : c.radio == 2 ? d.size128x176Button : d.customSizeButton)->click();
        d.customWidthEdit->setText(QString::fromUtf8(c.width));
        d.customHeightEdit->setText(QString::fromUtf8(c.height));
        QTest::mouseClick(d.confirmButton, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.radio;
        EXPECT_EQ(d.chosen(), c.chosen) << c.radio << " " << c.width;
    }
    // None of the cases may report an error, not even the fractional ones.
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A width that is not a number is reported in the core's own wording; the dialog stays open and
// accepts a corrected value on the next confirm.
TEST(GameProperties, NotANumberKeepsTheDialogOpen)
{
    ScriptedDialogs dialogs;
    ScreenSizeDialog d(dialogs);
    d.show();
    d.customSizeButton->click();
    d.customWidthEdit->setText(QStringLiteral("12a"));
    d.customHeightEdit->setText(QStringLiteral("160"));
    QTest::mouseClick(d.confirmButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'12a' is not a valid floating point value")});
    EXPECT_TRUE(d.isVisible());
    // Although the height "160" is valid, nothing is chosen, because the pair is taken only as a
    // whole.
    EXPECT_EQ(d.chosen(), std::nullopt) << "the height is not taken on its own";

    d.customWidthEdit->setText(QStringLiteral("120"));
    QTest::mouseClick(d.confirmButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.chosen(), (ScreenSize{120, 160}));
}

namespace {

// Answers the next screen size dialog: `radio` then "Да", or closes it without.
void answerDisplay(QRadioButton *ScreenSizeDialog::*radio)
{
    // The handler is queued for the next modal window. A null member pointer rejects the dialog,
    // which is a close without a choice; otherwise the named radio is clicked and then confirmed.
    whenModal([radio](QWidget *w) {
        auto *d = qobject_cast<ScreenSizeDialog *>(w);
        ASSERT_NE(d, nullptr);
        if (!radio) {
            d->reject();
            return;
        }
        (d->*radio)->click();
        QTest::mouseClick(d->confirmButton, Qt::LeftButton);
    });
}

} // namespace

TEST(GameProperties, FeatureWindowSetsTheScreenSize)
{
    ScriptedDialogs dialogs;
    torvane::Project project;
    project.screenWidth = 50;
    project.screenHeight = 60;
    {
        // The project starts at 50 x 60, so the button text shows that the dialog reads the
        // current size.
        GameSettingsDialog w(project, dialogs);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства игры"));
        EXPECT_EQ(w.sizeButton->text(), QStringLiteral("размер: 50 x 60")) << "the size set now is shown";
        EXPECT_EQ(w.confirmButton->text(), QStringLiteral(" Да"));
        // The first answer rejects the size dialog, so the label must stay at 50 x 60.
        answerDisplay(nullptr);
        w.sizeClicked();
        EXPECT_EQ(w.sizeButton->text(), QStringLiteral("размер: 50 x 60")) << "a closed size dialog chooses nothing";
        answerDisplay(&ScreenSizeDialog::size128x176Button);
        w.sizeClicked();
        EXPECT_EQ(w.sizeButton->text(), QStringLiteral("размер: 128 x 176"));
        // The label already shows 128 x 176, but the project still holds 50, because only
        // confirmClicked writes the size.
        EXPECT_EQ(project.screenWidth, 50) << "only \" Да\" sets the size";
        w.confirmClicked();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // Checked after w is destroyed: the confirmed size is what remains in the project.
    EXPECT_EQ(project.screenWidth, 128);
    EXPECT_EQ(project.screenHeight, 176);

    GameSettingsDialog again(project, dialogs);
    EXPECT_EQ(again.sizeButton->text(), QStringLiteral("размер: 128 x 176"));
    again.gameName->setText(QStringLiteral("Слизни"));
    // Confirming without opening the size dialog writes the game name and keeps the stored size.
    again.confirmClicked();
    EXPECT_EQ(project.game.name, QStringLiteral("Слизни"));
    EXPECT_EQ(project.screenWidth, 128) << "confirmed without a choice: the size is kept";
    EXPECT_EQ(project.screenHeight, 176);

    torvane::Project unset;
    GameSettingsDialog none(unset, dialogs);
    // A default Project shows the label prefix with no numbers after it.
    EXPECT_EQ(none.sizeButton->text(), QStringLiteral("размер: ")) << "no size set: nothing to show";
}

TEST(GameProperties, FromTheMainMenu)
{
    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    MainWindow main(program.path(), &dialogs);
    dialogs.files << QDir(root.path()).filePath(QStringLiteral("game/project.prg"));
    main.newClick();

    // Closed without " Да": nothing changes.
    whenModal([](QWidget *w) { w->close(); });
    // The handler only closes the settings window, so the new project's width stays 0.
    main.gameSettingsClick();
    EXPECT_EQ(main.project().screenWidth, 0);

    // answerDisplay is queued from inside the settings handler, so it answers the size dialog that
    // sizeClicked opens from there.
    whenModal([](QWidget *w) {
        auto *feature = qobject_cast<GameSettingsDialog *>(w);
        ASSERT_NE(feature, nullptr);
        answerDisplay(&ScreenSizeDialog::size128x128Button);
        feature->sizeClicked();
        feature->confirmClicked();
    });
    main.gameSettingsClick();
    EXPECT_EQ(main.project().screenWidth, 128);
    EXPECT_EQ(main.project().screenHeight, 128);
    // The project is still unmodified after a confirmed size change.
    EXPECT_FALSE(main.isModified()) << "the screen size is not part of the project file";
}
