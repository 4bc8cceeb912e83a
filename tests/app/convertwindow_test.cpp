#include "codegen/convertwindow.h"
#include "model/error.h"
#include "shell/about.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

TEST(ConvertWindow, ReportsSuccessOnlyAfterSuccess)
{
    TfmConvert ok;
    EXPECT_EQ(ok.windowTitle(), QStringLiteral("Конвертирование проекта"));
    ok.convert([] { return QStringList{QStringLiteral("/p/src/Etap0data.java")}; });
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.Label1->text(), QStringLiteral("Конвертирование успешно завершено"));
    EXPECT_TRUE(ok.Label1->font().bold());
    EXPECT_EQ(ok.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(ok.reason->isHidden());
    ok.showNotes({});
    EXPECT_TRUE(ok.reason->isHidden());
    ok.showNotes({QStringLiteral("Файл /p/src/qnmk.java заменён")});
    EXPECT_FALSE(ok.reason->isHidden()) << "a replaced class is told";
    EXPECT_EQ(ok.reason->text(), QStringLiteral("Файл /p/src/qnmk.java заменён"));

    const struct {
        std::function<QStringList()> conversion;
        const char *reason;
    } failures[] = {
        {[]() -> QStringList { throw torvane::Error(QStringLiteral("Нет файла draft/Etap0.java")); }, "Нет файла draft/Etap0.java"},
        {[]() -> QStringList { throw std::runtime_error("disk full"); }, "disk full"},
    };
    for (const auto &c : failures) {
        TfmConvert w;
        w.convert(c.conversion);
        EXPECT_FALSE(w.succeeded());
        EXPECT_FALSE(w.Label1->text().contains(QStringLiteral("успешно"))) << w.Label1->text().toStdString();
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Конвертирование не выполнено"));
        EXPECT_FALSE(w.reason->isHidden());
        EXPECT_EQ(w.reason->text(), QString::fromUtf8(c.reason));
        EXPECT_TRUE(w.files().isEmpty());
        w.showNotes({QStringLiteral("заменён")});
        EXPECT_EQ(w.reason->text(), QString::fromUtf8(c.reason)) << "the error stays";
    }
}

TEST(ConvertWindow, AClickOnTheLabelOrWindowClosesIt)
{
    for (bool onLabel : {true, false}) {
        TfmConvert w;
        w.convert([] { return QStringList(); });
        w.show();
        ASSERT_TRUE(w.isVisible());
        QTest::mouseClick(onLabel ? static_cast<QWidget *>(w.Label1) : &w, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(w.isVisible()) << onLabel;
    }
}

TEST(AboutBox, Texts)
{
    TAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О нас"));
    QStringList texts;
    for (QLabel *l : about.findChildren<QLabel *>())
        texts << l->text();
    for (const char *t : {"Torvane", "конструктор мобильных игр", "V. alpha[1.0.2]", "Разработчики:", "Команда Torvane"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}
