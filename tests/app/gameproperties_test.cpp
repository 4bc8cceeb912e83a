#include "app/scripteddialogs.h"
#include "model/project.h"
#include "shell/display.h"
#include "shell/feature.h"
#include "shell/mainform.h"
#include "support/testsupport.h"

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
        TfmDisplay d(dialogs);
        EXPECT_FALSE(d.RadioButton1->isChecked() || d.RadioButton2->isChecked() || d.RadioButton6->isChecked());
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("100"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("100"));
        EXPECT_FALSE(d.Edit1->isEnabled() || d.Edit2->isEnabled());
        EXPECT_EQ(d.RadioButton1->text(), QStringLiteral("128 x 128"));
        EXPECT_EQ(d.RadioButton2->text(), QStringLiteral("128 x 176"));
        d.show();
        d.RadioButton6->click();
        EXPECT_TRUE(d.Edit1->isEnabled() && d.Edit2->isEnabled());
        d.RadioButton2->click();
        EXPECT_FALSE(d.Edit1->isEnabled() || d.Edit2->isEnabled());
    }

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
    for (const auto &c : cases) {
        TfmDisplay d(dialogs);
        d.show();
        if (c.radio)
            (c.radio == 1 ? d.RadioButton1 : c.radio == 2 ? d.RadioButton2 : d.RadioButton6)->click();
        d.Edit1->setText(QString::fromUtf8(c.width));
        d.Edit2->setText(QString::fromUtf8(c.height));
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.radio;
        EXPECT_EQ(d.chosen(), c.chosen) << c.radio << " " << c.width;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST(GameProperties, NotANumberKeepsTheDialogOpen)
{
    ScriptedDialogs dialogs;
    TfmDisplay d(dialogs);
    d.show();
    d.RadioButton6->click();
    d.Edit1->setText(QStringLiteral("12a"));
    d.Edit2->setText(QStringLiteral("160"));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'12a' is not a valid floating point value")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.chosen(), std::nullopt) << "the height is not taken on its own";

    d.Edit1->setText(QStringLiteral("120"));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.chosen(), (ScreenSize{120, 160}));
}

namespace {

// Answers the next screen size dialog: `radio` then "Да", or closes it without.
void answerDisplay(QRadioButton *TfmDisplay::*radio)
{
    whenModal([radio](QWidget *w) {
        auto *d = qobject_cast<TfmDisplay *>(w);
        ASSERT_NE(d, nullptr);
        if (!radio) {
            d->reject();
            return;
        }
        (d->*radio)->click();
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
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
        TfmFeature w(project, dialogs);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства игры"));
        EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("размер: "));
        EXPECT_EQ(w.BitBtn2->text(), QStringLiteral(" Да"));
        answerDisplay(nullptr);
        w.BitBtn1Click();
        EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("размер: ")) << "a closed size dialog chooses nothing";
        answerDisplay(&TfmDisplay::RadioButton2);
        w.BitBtn1Click();
        EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("размер: 128 x 176"));
        EXPECT_EQ(project.screenWidth, 50) << "only \" Да\" sets the size";
        w.BitBtn2Click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(project.screenWidth, 128);
    EXPECT_EQ(project.screenHeight, 176);

    TfmFeature again(project, dialogs);
    again.BitBtn2Click();
    EXPECT_EQ(project.screenWidth, 0) << "confirmed without a choice: 0 x 0";
    EXPECT_EQ(project.screenHeight, 0);
}

TEST(GameProperties, FromTheMainMenu)
{
    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    TMainform main(program.path(), &dialogs);
    dialogs.files << QDir(root.path()).filePath(QStringLiteral("game/project.prg"));
    main.newClick();

    // Closed without " Да": nothing changes.
    whenModal([](QWidget *w) { w->close(); });
    main.gameSettingsClick();
    EXPECT_EQ(main.project().screenWidth, 0);

    whenModal([](QWidget *w) {
        auto *feature = qobject_cast<TfmFeature *>(w);
        ASSERT_NE(feature, nullptr);
        answerDisplay(&TfmDisplay::RadioButton1);
        feature->BitBtn1Click();
        feature->BitBtn2Click();
    });
    main.gameSettingsClick();
    EXPECT_EQ(main.project().screenWidth, 128);
    EXPECT_EQ(main.project().screenHeight, 128);
    EXPECT_FALSE(main.isModified()) << "the screen size is not part of the project file";
}
