/*
 * Tests for the level table of the scenario screen, the Session menu and change flags, and the
 * parsing of screen sizes. The level table is tested through its pure geometry, its hit testing
 * and the lines it paints onto an image. Level adding and selecting are tested on a Project, and
 * thumbnails as BMP files in the program's objects folder. Session tests follow the menu states
 * and whether a discard must ask, through the calls opened, markModified and saved. Screen-size
 * tests cover the fixed choices, the custom text fields and their refusals.
 */
#include "core/model/error.h"
#include "core/model/project.h"
#include "core/shell/displaysize.h"
#include "core/shell/scenario.h"
#include "core/shell/session.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>

using namespace torvane;

TEST(Scenario, RowGeometry)
{
    // Rows are 97 pixels apart from top 32, and each is 33 wide and 97 tall, so row 3 of 3 starts
    // at 32 + 2·97 = 226. The button after the last row starts at 32 + 3·97 = 323 and is the
    // add-level one.
    EXPECT_EQ(scenario::levelButton(1, 3), QRect(0, 32, 33, 97));
    EXPECT_EQ(scenario::levelButton(3, 3), QRect(0, 226, 33, 97));
    EXPECT_EQ(scenario::levelButton(4, 3), QRect(0, 323, 33, 33)) << "the add-level button is short";
    // Thumbnails are 137 by 81 and sit 8 pixels below their row top, so row 3 has its thumbnail at
    // 40 + 2·97 = 234.
    EXPECT_EQ(scenario::thumbnail(1), QRect(40, 40, 137, 81));
    EXPECT_EQ(scenario::thumbnail(3), QRect(40, 234, 137, 81));
    EXPECT_EQ(scenario::caption(2), QPoint(208, 145));
    EXPECT_EQ(scenario::captionText(12), QStringLiteral("Этап №12"));
    // The content height must reach past the add button of a full table, button 21 of 20 levels.
    EXPECT_GE(scenario::contentHeight(20), scenario::levelButton(21, 20).bottom() + 1);
}

TEST(Scenario, ButtonHitTest)
{
    // Button edges are inclusive, so button 1 covers x 0..32 and y 32..128: (32,128) still hits it
    // and (33,100) misses. With 20 levels, add button 21 spans y 1972..2004, so y 2100 hits
    // nothing. A result of 0 means no button.
    const struct {
        QPoint at;
        int levels;
        int button;
    } cases[] = {
        {{0, 32}, 3, 1},   {{32, 128}, 3, 1}, {{0, 129}, 3, 2}, {{10, 322}, 3, 3},
        {{10, 323}, 3, 4}, {{10, 355}, 3, 4}, {{10, 356}, 3, 0}, // below the short add button
        {{33, 100}, 3, 0}, {{-1, 100}, 3, 0}, {{10, 31}, 3, 0},  // beside and above
        {{10, 1972}, 20, 21}, {{10, 2100}, 20, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scenario::buttonAt(c.at, c.levels), c.button) << c.at.x() << "," << c.at.y() << " of " << c.levels;
}

namespace {

QImage drawnTable(int levels)
{
    QImage image(600, 400, QImage::Format_RGB32);
    // The red fill means a pixel that drawTable leaves unpainted is neither black nor white, so it
    // fails both kinds of check.
    image.fill(Qt::red);
    QPainter p(&image);
    scenario::drawTable(p, image.size(), levels);
    return image;
}

// These compare exact RGB values, so an antialiased or grey pixel counts as neither black nor
// white.
bool black(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }
bool white(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

} // namespace

TEST(Scenario, TableLinesOfThreeLevels)
{
    const QImage img = drawnTable(3);
    // Row tops at 97 i - 66, the first row's frame at 33, the table bottom at 97 * 3 + 31.
    for (int y : {31, 33, 128, 225, 322}) {
        EXPECT_TRUE(black(img, 100, y)) << "line at y " << y;
        EXPECT_TRUE(black(img, 400, y)) << "line at y " << y;
    }
    for (int y : {32, 34, 127, 129, 224, 226, 321, 323})
        EXPECT_TRUE(white(img, 100, y)) << "no line at y " << y;
    // Column edges at 33, 184 and 552 from the first row top to the bottom.
    for (int x : {33, 184, 552}) {
        // Column lines run only from y 31 to 322; the white pixels at 30 and 323 show they stop at
        // the table frame.
        EXPECT_TRUE(black(img, x, 31)) << x;
        EXPECT_TRUE(black(img, x, 200)) << x;
        EXPECT_TRUE(black(img, x, 322)) << x;
        EXPECT_TRUE(white(img, x, 30)) << x;
        EXPECT_TRUE(white(img, x, 323)) << x;
    }
    for (int x : {32, 34, 183, 185, 551, 553})
        EXPECT_TRUE(white(img, x, 200)) << x;
    EXPECT_TRUE(white(img, 599, 399)) << "the whole surface is painted white";
}

TEST(Scenario, TableOfOneLevelEndsBelowIt)
{
    const QImage img = drawnTable(1);
    EXPECT_TRUE(black(img, 100, 31));
    // With one level the bottom line is at 97 + 31 = 128. Nothing is drawn at 225, where a second
    // row would end.
    EXPECT_TRUE(black(img, 100, 128)) << "bottom of the only row";
    EXPECT_TRUE(white(img, 100, 129));
    EXPECT_TRUE(white(img, 100, 225));
    EXPECT_TRUE(white(img, 33, 140));
}

TEST(Scenario, AddAndSelectLevels)
{
    Project project;
    scenario::addLevel(project);
    scenario::addLevel(project);
    // Two adds from a new Project give three levels, so a new Project holds one.
    EXPECT_EQ(project.levelCount, 3);
    EXPECT_EQ(project.selectedLevel, 1) << "adding does not select";
    EXPECT_EQ(project.currentLevel, 1);

    scenario::selectLevel(project, 3);
    EXPECT_EQ(project.selectedLevel, 3);
    EXPECT_EQ(project.currentLevel, 3);

    // 0, -1 and 4 (one past the count) are refused with the number in the message, and both
    // selection fields keep their values.
    for (int bad : {0, 4, -1}) {
        EXPECT_ERROR_CONTAINS(scenario::selectLevel(project, bad), QString::number(bad));
        EXPECT_EQ(project.selectedLevel, 3);
        EXPECT_EQ(project.currentLevel, 3);
    }

    // The table is filled up to limits::levels; one more add then fails naming 20 and leaves the
    // count at 20.
    while (project.levelCount < limits::levels)
        scenario::addLevel(project);
    scenario::selectLevel(project, 20);
    EXPECT_EQ(project.currentLevel, 20);
    EXPECT_ERROR_CONTAINS(scenario::addLevel(project), QStringLiteral("20"));
    EXPECT_EQ(project.levelCount, 20);
}

TEST(Scenario, ThumbnailFilesInProgramObjects)
{
    ProgramFolder program;
    // The file name is etap plus the level number, in the program's objects folder.
    EXPECT_EQ(scenario::thumbnailFile(program.path(), 3), program.objects() + QStringLiteral("/etap3.bmp"));

    QImage canvas(1000, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    canvas.setPixel(10, 20, qRgb(0, 0, 255));
    scenario::saveThumbnail(canvas, program.path(), 3);
    // "BM" is the BMP signature. The round trip then checks the size and one coloured pixel.
    EXPECT_TRUE(readAll(scenario::thumbnailFile(program.path(), 3)).startsWith("BM"));
    const QImage back = scenario::loadThumbnail(program.path(), 3);
    ASSERT_EQ(back.size(), canvas.size());
    EXPECT_EQ(back.pixel(10, 20), qRgb(0, 0, 255));

    EXPECT_ERROR_CONTAINS(scenario::loadThumbnail(program.path(), 4), QStringLiteral("etap4.bmp"));
    // A folder where the file should be: the write fails and names the file.
    QDir(program.objects()).mkdir(QStringLiteral("etap5.bmp"));
    EXPECT_ERROR_CONTAINS(scenario::saveThumbnail(canvas, program.path(), 5), QStringLiteral("etap5.bmp"));
}

TEST(Session, MenusAndChangesFollowTheOpenProject)
{
    Session s;
    const MenuStates closed = s.menus();
    EXPECT_TRUE(closed.open && closed.create && closed.exit && closed.about);
    EXPECT_FALSE(closed.save || closed.saveAs || closed.gameSettings || closed.objects || closed.editors || closed.run);

    // Before opened() is called, a marked change does not make a discard ask.
    s.markModified();
    EXPECT_FALSE(s.mustAskBeforeDiscard()) << "nothing to save before a project is open";

    s.opened();
    const MenuStates open = s.menus();
    EXPECT_TRUE(open.save && open.saveAs && open.gameSettings && open.objects && open.editors && open.run);
    EXPECT_FALSE(s.mustAskBeforeDiscard());
    s.markModified();
    EXPECT_TRUE(s.mustAskBeforeDiscard());
    s.saved();
    EXPECT_FALSE(s.mustAskBeforeDiscard());
    s.markModified();
    // opened() clears any pending change, even one marked just before it.
    s.opened();
    EXPECT_FALSE(s.mustAskBeforeDiscard()) << "a project just read is unchanged";
}

TEST(DisplaySize, ChoicesAndCustomFields)
{
    // None gives no size, whatever the fields hold.
    EXPECT_EQ(chosenScreenSize(DisplayChoice::None, QStringLiteral("1"), QStringLiteral("2")), std::nullopt);
    EXPECT_EQ(chosenScreenSize(DisplayChoice::Size128x128, {}, {}), (ScreenSize{128, 128}));
    EXPECT_EQ(chosenScreenSize(DisplayChoice::Size128x176, {}, {}), (ScreenSize{128, 176}));

    // Custom fields are trimmed and take a comma or a dot as decimal sign. Halves round to the
    // even neighbour, so 24,5 gives 24 and 49.5 gives 50. Negative and zero sizes are not refused.
    const struct {
        const char *width, *height;
        ScreenSize size;
    } cases[] = {
        {" 120 ", "160", {120, 160}},   // left field is the width
        {"100", "100", {100, 100}},
        {"24,5", "49.5", {24, 50}},     // halves to the even neighbour
        {"-3", "0", {-3, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chosenScreenSize(DisplayChoice::Custom, QString::fromUtf8(c.width), QString::fromUtf8(c.height)), c.size)
            << c.width << " x " << c.height;
}

TEST(DisplaySize, NotANumberIsRefusedWithTheText)
{
    // Refusals quote the trimmed field text, and an empty field is refused too. 1e30 parses but is
    // still refused, with its value written as 1e+30.
    const struct {
        const char *width, *height, *message;
    } cases[] = {
        {"abc", "160", "'abc' is not a valid floating point value"},
        {"120", " 1x ", "'1x' is not a valid floating point value"},
        {"120", "", "'' is not a valid floating point value"},
        {"1e30", "10", "1e+30"},
    };
    for (const auto &c : cases)
        EXPECT_ERROR_CONTAINS(chosenScreenSize(DisplayChoice::Custom, QString::fromUtf8(c.width), QString::fromUtf8(c.height)),
                              QString::fromUtf8(c.message));
}

TEST(DisplaySize, Caption)
{
    // Zero sizes are printed as they are, with no special text.
    EXPECT_EQ(screenSizeCaption({128, 176}), QStringLiteral("размер: 128 x 176"));
    EXPECT_EQ(screenSizeCaption({0, 0}), QStringLiteral("размер: 0 x 0"));
}
