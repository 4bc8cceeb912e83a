// The "Проект" menu of the main window: check, build and play the phone game.

#include "app/shell/mainwindow.h"

#include "core/build/phonebuild.h"
#include "core/build/webbuild.h"
#include "app/codegen/checkwindow.h"
#include "app/events/eventseditorpane.h"
#include "core/model/error.h"
#include "app/shell/scenariopane.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

// Every action is stored in m_menu for other windows and tests. Handlers are called through member
// pointers, so any argument-less MainWindow method can be wired the same way. An empty key
// sequence ({}) leaves an action without a shortcut.
void MainWindow::createProjectMenu()
{
    Menu &m = m_menu;
    m.project = menuBar()->addMenu(QStringLiteral("Проект"));
    auto add = [this, &m](const QString &text, void (MainWindow::*handler)(), QKeySequence keys) {
        QAction *a = m.project->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    m.checkProject = add(QStringLiteral("Проверить проект"), &MainWindow::checkProjectClick, {});
    m.buildGame = add(QStringLiteral("Собрать игру"), &MainWindow::buildGameClick, QKeySequence(Qt::CTRL | Qt::Key_B));
    // This checkable action has no handler: buildKind() reads its check state each time a build
    // starts.
    m.debugBuild = m.project->addAction(QStringLiteral("Отладочная сборка"));
    m.debugBuild->setObjectName(QStringLiteral("debugBuildAction"));
    m.debugBuild->setCheckable(true);
    m.debugBuild->setStatusTip(QStringLiteral("Собранная игра показывает на экране ошибку событий: уровень, строку и действие"));
    m.project->addSeparator();
    m.play = add(QStringLiteral("Запустить"), &MainWindow::playClick, QKeySequence(Qt::Key_F5));
    m.playLevel = add(QStringLiteral("Запустить с этого уровня"), &MainWindow::playLevelClick,
                      QKeySequence(Qt::SHIFT | Qt::Key_F5));
    m.project->addSeparator();
    m.buildWeb = add(QStringLiteral("Собрать для браузера"), &MainWindow::buildWebClick, {});
    m.playWeb = add(QStringLiteral("Запустить в браузере"), &MainWindow::playWebClick, {});
}

bool MainWindow::showProblems(const QList<torvane::Problem> &problems, bool offerBuild)
{
    CheckWindow window(problems, offerBuild, this);
    // With the test hook set, exec() is not called, so result() and chosen() reflect only what the
    // hook did to the window.
    if (m_checkHook)
        m_checkHook(window);
    else
        window.exec();
    // A chosen problem (a double-click) takes priority over the buttons. The window navigates to
    // that place and the caller gets false, so an offered build does not start.
    if (window.chosen()) {
        goToProblem(*window.chosen());
        return false;
    }
    return window.result() == QDialog::Accepted;
}

void MainWindow::checkProjectClick()
{
    QList<torvane::Problem> problems;
    // If the check throws, runCommand has already shown the error. Unlike checkAndBuild, the
    // window opens even for an empty list, and it offers no build.
    if (runCommand([&] { problems = torvane::checkProject(project()); }))
        showProblems(problems, false);
}

void MainWindow::goToProblem(const torvane::Problem &problem)
{
    // A problem whose level no longer exists, for example after levels were deleted, is ignored.
    // The level is selected first through the scenario pane, so the editor shown next displays
    // that level.
    if (problem.level < 1 || problem.level > project().levelCount)
        return;
    m_scriptEditor->levelButtonClick(problem.level);
    if (problem.place == torvane::Problem::Place::Event) {
        eventsEditorClick();
        // rowButton may return null when there is no such row; the events editor is then shown
        // without moving the focus.
        if (QPushButton *row = m_eventsEditor->rowButton(problem.eventRow))
            row->setFocus(Qt::OtherFocusReason);
    } else {
        levelEditorClick();
    }
}

bool MainWindow::checkAndBuild(const std::function<void(QList<torvane::Problem> *refused)> &build)
{
    QList<torvane::Problem> problems;
    // The order matters: first the check, then the problem window only when there are problems,
    // where the user must choose "Собрать". The build itself runs outside runCommand, so that the
    // places it refused can be listed instead of a plain message.
    if (!runCommand([&] { problems = torvane::checkProject(project()); }))
        return false;
    if (!problems.isEmpty() && !showProblems(problems, true))
        return false;

    QList<torvane::Problem> refused;
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        build(&refused);
    } catch (const torvane::Error &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // Both catch branches fall through to this point, so the wait cursor is removed after a
    // success and after either kind of error.
    QApplication::restoreOverrideCursor();
    if (failure.isEmpty())
        return true;
    // The places the compiler or the web build refused, where a double-click reaches them.
    if (!refused.isEmpty())
        showProblems(refused, false);
    else
        m_dialogs->error(this, failure);
    return false;
}

torvane::BuildKind MainWindow::buildKind() const
{
    return m_menu.debugBuild->isChecked() ? torvane::BuildKind::Debug : torvane::BuildKind::Release;
}

QString MainWindow::buildGame(bool tellSuccess)
{
    torvane::BuildReport report;
    // The JAR path is empty when the check failed, the user declined, or the build failed; play()
    // relies on this.
    if (!checkAndBuild([&](QList<torvane::Problem> *refused) {
            report = torvane::buildGame(project(), m_programDir, {}, refused, buildKind());
        }))
        return {};
    if (tellSuccess) {
        QString text = QStringLiteral("Игра собрана:\n%1 (%2 КБ)\n%3\n\nЧтобы установить игру на телефон, скопируйте "
                                      "на него оба файла (или откройте JAD в эмуляторе).")
                           .arg(QDir::toNativeSeparators(report.jar))
                           .arg((report.jarSize + 1023) / 1024)
                           .arg(QDir::toNativeSeparators(report.jad));
        for (const torvane::Problem &p : report.warnings)
            text += QStringLiteral("\n\nПредупреждение: %1").arg(p.text);
        for (const torvane::Replacement &r : report.conversion.replaced)
            text += QStringLiteral("\n\n") + torvane::replacementMessage(r);
        m_dialogs->information(this, text);
    } else if (!report.conversion.replaced.isEmpty()) {
        QStringList notes;
        for (const torvane::Replacement &r : report.conversion.replaced)
            notes << torvane::replacementMessage(r);
        m_dialogs->information(this, notes.join(QStringLiteral("\n\n")));
    }
    return report.jar;
}

void MainWindow::buildGameClick()
{
    buildGame(true);
}

QString MainWindow::buildWebGame(bool tellSuccess)
{
    torvane::WebBuildReport report;
    if (!checkAndBuild([&](QList<torvane::Problem> *refused) {
            report = torvane::buildWebGame(project(), m_programDir, {}, refused, buildKind());
        }))
        return {};
    if (tellSuccess) {
        QString text = QStringLiteral("Игра для браузера собрана:\n%1\n%2 (%3 КБ)\n\nПапку можно выложить на любой "
                                      "веб-сервер, архив — загрузить на игровой портал.")
                           .arg(QDir::toNativeSeparators(report.folder), QDir::toNativeSeparators(report.zip))
                           .arg((report.zipSize + 1023) / 1024);
        // Only the phone build's warnings are listed; template replacements are not reported for
        // the web game.
        for (const torvane::Problem &p : report.phone.warnings)
            text += QStringLiteral("\n\nПредупреждение: %1").arg(p.text);
        m_dialogs->information(this, text);
    }
    // This is reached only after a successful build; every failure returns an empty path above.
    return QDir(report.folder).filePath(QStringLiteral("index.html"));
}

void MainWindow::buildWebClick()
{
    buildWebGame(true);
}

void MainWindow::playWebClick()
{
    const QString page = buildWebGame(false);
    if (page.isEmpty())
        return;
    // A failure to open the page becomes a torvane::Error inside runCommand, so it is shown like
    // any other command error.
    runCommand([&] {
        const QUrl url = QUrl::fromLocalFile(page);
        const bool opened = m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
        if (!opened)
            throw torvane::Error(QStringLiteral("Не удалось открыть страницу %1 в браузере").arg(QDir::toNativeSeparators(page)));
    });
}

void MainWindow::play(int startLevel)
{
    // The build is silent, and startLevel is 0 from playClick or the current level from
    // playLevelClick. The player's program and arguments come from torvane::playerCommand, using
    // the screen size of the project. m_launcher replaces QProcess::startDetached when it is set.
    const QString jar = buildGame(false);
    if (jar.isEmpty())
        return;
    runCommand([&] {
        const torvane::PlayerCommand c = torvane::playerCommand(m_programDir, jar, project().screenWidth,
                                                                project().screenHeight, startLevel);
        const bool started = m_launcher ? m_launcher(c.program, c.arguments) : QProcess::startDetached(c.program, c.arguments);
        if (!started)
            throw torvane::Error(QStringLiteral("Не удалось запустить плеер %1").arg(QDir::toNativeSeparators(c.program)));
    });
}

void MainWindow::playClick()
{
    play(0);
}

void MainWindow::playLevelClick()
{
    play(project().currentLevel);
}
