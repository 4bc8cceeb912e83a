/*
 * Checks the convert window's outcome display and closing, and the about dialog's texts. convert
 * runs the given conversion. A returned file list means success and shows a bold dark-blue
 * message. A thrown torvane::Error or standard exception means failure, and its message goes into
 * the reason label. showNotes fills that label only after a success, and a click on the window or
 * its label closes it.
 */
#include "app/codegen/convertwindow.h"
#include "core/model/error.h"
#include "app/shell/aboutdialog.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

TEST(ConvertWindow, ReportsSuccessOnlyAfterSuccess)
{
    ConvertWindow ok;
    EXPECT_EQ(ok.windowTitle(), QStringLiteral("Конвертирование проекта"));
    // The conversion returns the list of files it wrote.
    ok.convert([] { return QStringList{QStringLiteral("/p/src/Etap0data.java")}; });
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.outcomeLabel->text(), QStringLiteral("Конвертирование успешно завершено"));
    EXPECT_TRUE(ok.outcomeLabel->font().bold());
    EXPECT_EQ(ok.outcomeLabel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(ok.reason->isHidden());
    // An empty list of notes leaves the reason label hidden.
    ok.showNotes({});
    EXPECT_TRUE(ok.reason->isHidden());
    ok.showNotes({QStringLiteral("Файл /p/src/qnmk.java заменён")});
    EXPECT_FALSE(ok.reason->isHidden()) << "a replaced class is told";
    EXPECT_EQ(ok.reason->text(), QStringLiteral("Файл /p/src/qnmk.java заменён"));

    // One failure throws the program's own Error and one throws a standard exception. Both
    // messages must reach the reason label unchanged.
    const struct {
        std::function<QStringList()> conversion;
        const char *reason;
    } failures[] = {
        {[]() -> QStringList { throw torvane::Error(QStringLiteral("Нет файла draft/Etap0.java")); }, "Нет файла draft/Etap0.java"},
        {[]() -> QStringList { throw std::runtime_error("disk full"); }, "disk full"},
    };
    for (const auto &c : failures) {
        ConvertWindow w;
        w.convert(c.conversion);
        EXPECT_FALSE(w.succeeded());
        EXPECT_FALSE(w.outcomeLabel->text().contains(QStringLiteral("успешно"))) << w.outcomeLabel->text().toStdString();
        EXPECT_EQ(w.outcomeLabel->text(), QStringLiteral("Конвертирование не выполнено"));
        EXPECT_FALSE(w.reason->isHidden());
        EXPECT_EQ(w.reason->text(), QString::fromUtf8(c.reason));
        // After a failure, the window reports no files.
        EXPECT_TRUE(w.files().isEmpty());
        w.showNotes({QStringLiteral("заменён")});
        // Notes never replace the reason for a failure.
        EXPECT_EQ(w.reason->text(), QString::fromUtf8(c.reason)) << "the error stays";
    }
}

TEST(ConvertWindow, AClickOnTheLabelOrWindowClosesIt)
{
    // The same check runs for a click on the label and for a click on the window itself.
    for (bool onLabel : {true, false}) {
        ConvertWindow w;
        w.convert([] { return QStringList(); });
        w.show();
        ASSERT_TRUE(w.isVisible());
        // The click lands at (2, 2), near the top-left corner of whichever widget is chosen.
        QTest::mouseClick(onLabel ? static_cast<QWidget *>(w.outcomeLabel) : &w, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(w.isVisible()) << onLabel;
    }
}

TEST(AboutBox, Texts)
{
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О нас"));
    QStringList texts;
    for (QLabel *l : about.findChildren<QLabel *>())
        texts << l->text();
    // Each expected text must be the whole text of one label, not just part of one.
    for (const char *t : {"Torvane", "конструктор мобильных игр", "V. alpha[1.0.2]", "Разработчики:", "Команда Torvane"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}
