/*
 * Shows the project's levels as a scrollable table: a row per level with a number button, a
 * thumbnail and a caption, plus one more button below the last level that offers "новый уровень".
 * Row widgets are only ever added, by ensureRows; rebuild() hides those beyond levelCount + 1 and
 * places and colours the rest from the project, so the project's levelCount and selectedLevel
 * decide what is shown. Level commands go through the EditorContext: adding runs inside runCommand
 * and step, while deleting and moving run as steps, and each ends with rebuild(). fitContent sizes
 * the scrolled content after every rebuild and every resize.
 */
#include "app/shell/scenariopane.h"

#include "app/common/editorcontext.h"
#include "app/common/standarddialogs.h"
#include "core/shell/scenario.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace scenario = torvane::scenario;

// levelsSurface: the table lines, drawn for the number of levels of the last redraw.
class ScenarioPane::Surface : public QWidget {
public:
    // The level count starts at 1, and setLevelCount calls update() so the table lines are
    // repainted for the new count.
    explicit Surface(QWidget *parent) : QWidget(parent) {}
    void setLevelCount(int n)
    {
        m_levels = n;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        scenario::drawTable(p, size(), m_levels);
    }

private:
    int m_levels = 1;
};

// A level thumbnail: the picture scaled to fit, keeping its proportions,
// anchored at the top left corner. Empty until a picture is set.
class ScenarioPane::Thumbnail : public QWidget {
public:
    // Mouse clicks on the picture reach the widget underneath instead of stopping at the
    // thumbnail.
    explicit Thumbnail(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // For example, a 200x100 picture in a 150x120 widget is drawn at 150x75 from the top left
        // corner, and the 45 pixels below it stay unpainted.
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint(0, 0), fitted), m_picture);
    }

private:
    QImage m_picture;
};

// widgetResizable is false, so the content's size comes only from fitContent. The surface's
// 2000x1500 starting size is replaced there on the first resize or rebuild.
ScenarioPane::ScenarioPane(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);

    m_imMain = new Surface(m_content);
    m_imMain->setGeometry(0, scenario::tableTop, 2000, 1500);

    auto header = [this](const QString &text, QRect geometry) {
        auto *b = new QPushButton(text, m_content);
        b->setGeometry(geometry);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_numberHeader = header(QStringLiteral("№"), QRect(0, 0, 33, 33));
    m_pictureHeader = header(QStringLiteral("Вид"), QRect(32, 0, 153, 33));
    m_commentHeader = header(QStringLiteral("Комментарии"), QRect(184, 0, 369, 33));

    m_addMenu = new QMenu(this);
    m_addMenu->addAction(QStringLiteral("новый уровень"), this, &ScenarioPane::addLevelClicked);
    m_levelMenu = new QMenu(this);
    // The context-menu handler in ensureRows enables these actions by index (0 delete, 1
    // separator, 2 up, 3 down), so this order must stay. Each action reads m_menuLevel, which is
    // set just before the menu pops up.
    m_levelMenu->addAction(QStringLiteral("Удалить уровень"), this, [this] { deleteLevelClick(m_menuLevel); });
    m_levelMenu->addSeparator();
    m_levelMenu->addAction(QStringLiteral("Вверх"), this, [this] { moveLevelClick(m_menuLevel, -1); });
    m_levelMenu->addAction(QStringLiteral("Вниз"), this, [this] { moveLevelClick(m_menuLevel, +1); });
}

void ScenarioPane::start()
{
    // Two rows exist before the first redraw: level 1 and the add button below it.
    ensureRows(2);
    rebuild();
}

void ScenarioPane::clear()
{
    auto &project = m_context.project();
    // The reset writes to the project itself, so rows beyond level 1 are hidden by the rebuild and
    // are not destroyed.
    project.levelCount = 1;
    project.selectedLevel = 1;
    rebuild();
}

void ScenarioPane::ensureRows(int count)
{
    // Rows are numbered from 1, and each button captures its own number i. Because levelCount is
    // read at click time, the same button acts as a level button or as the add button, depending
    // on the current count. With 3 levels, a click on button 4 opens the add menu just below that
    // button.
    while (m_buttons.size() < count) {
        const int i = static_cast<int>(m_buttons.size()) + 1;

        auto *thumb = new Thumbnail(m_content);
        thumb->setGeometry(scenario::thumbnail(i));
        m_thumbnails.append(thumb);

        auto *caption = new QLabel(scenario::captionText(i), m_content);
        caption->move(scenario::caption(i));
        caption->adjustSize();
        m_captions.append(caption);

        auto *button = new QPushButton(QString::number(i), m_content);
        button->setFocusPolicy(Qt::NoFocus);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::clicked, this, [this, i, button] {
            if (i <= m_context.project().levelCount)
                levelButtonClick(i);
            else
                showAddMenu(button, QPoint(0, button->height()));
        });
        // A right-click on button levels + 1 opens the add menu. On a level button it remembers
        // the level and enables "Удалить уровень" only when more than one level exists, "Вверх"
        // for every level but the first, and "Вниз" for every level but the last. With 3 levels
        // and i = 3, delete and up are enabled and down is disabled. Higher buttons are hidden and
        // do nothing.
        connect(button, &QPushButton::customContextMenuRequested, this, [this, i, button](QPoint at) {
            const int levels = m_context.project().levelCount;
            if (i == levels + 1) {
                showAddMenu(button, at);
            } else if (i <= levels) {
                m_menuLevel = i;
                const QList<QAction *> items = m_levelMenu->actions();
                items[0]->setEnabled(levels > 1);
                items[2]->setEnabled(i > 1);
                items[3]->setEnabled(i < levels);
                m_levelMenu->popup(button->mapToGlobal(at));
            }
        });
        m_buttons.append(button);
    }
}

void ScenarioPane::showAddMenu(QPushButton *button, QPoint at)
{
    m_addMenu->popup(button->mapToGlobal(at));
}

void ScenarioPane::rebuild()
{
    auto &project = m_context.project();
    const int levels = project.levelCount;
    // There is always one more row than there are levels, for the add button. Button geometry
    // depends on the level count too, so every button is placed again on each rebuild.
    ensureRows(levels + 1);
    for (int i = 1; i <= m_buttons.size(); ++i) {
        QPushButton *button = m_buttons[i - 1];
        const bool isRow = i <= levels;
        button->setGeometry(scenario::levelButton(i, levels));
        button->setVisible(i <= levels + 1);
        QPalette pal = button->palette();
        // The selected level's number is drawn in red and all others in black.
        pal.setColor(QPalette::ButtonText, i == project.selectedLevel ? Qt::red : Qt::black);
        button->setPalette(pal);
        button->setToolTip(isRow ? scenario::captionText(i) : QStringLiteral("новый уровень"));
        m_captions[i - 1]->setVisible(isRow);
        m_thumbnails[i - 1]->setVisible(isRow);
        if (isRow)
            m_thumbnails[i - 1]->setPicture(project.level(i).thumbnail);
    }
    m_imMain->setLevelCount(levels);
    torvane::scenario::applySelection(project);
    fitContent();
}

void ScenarioPane::addLevelClicked()
{
    m_context.runCommand([this] {
        // If the step fails, rebuild still runs and redraws the project that the step put back.
        m_context.step(QStringLiteral("новый уровень"), [this] { scenario::addLevel(m_context.project()); });
        rebuild();
    });
}

void ScenarioPane::levelButtonClick(int level)
{
    m_context.runCommand([this, level] {
        scenario::selectLevel(m_context.project(), level);
        rebuild();
        m_context.updateTitle();
    });
}

void ScenarioPane::deleteLevelClick(int level)
{
    // Events that jump to the deleted level keep its number. The question counts them, and the
    // step starts only after "Yes", so a refusal records no undo step.
    const int goingThere = scenario::actionsGoingTo(m_context.project(), level);
    QString question = QStringLiteral("Удалить уровень %1?").arg(level);
    if (goingThere > 0)
        question += QStringLiteral("\nПереходов на этот уровень в событиях: %1; они останутся с номером %2.")
                        .arg(goingThere)
                        .arg(level);
    if (m_context.dialogs().question(this, question) != StandardDialogs::Answer::Yes)
        return;
    m_context.step(QStringLiteral("удаление уровня"), [&] { scenario::deleteLevel(m_context.project(), level); });
    rebuild();
}

void ScenarioPane::moveLevelClick(int level, int delta)
{
    // The menu enables only moves that stay inside 1..levelCount, so delta is -1 or +1 here.
    m_context.step(QStringLiteral("перемещение уровня"), [&] { scenario::moveLevel(m_context.project(), level, delta); });
    rebuild();
}

void ScenarioPane::setThumbnail(int level, const QImage &picture)
{
    // A row is created when the level has none yet. The picture is also stored in the project, so
    // the next rebuild shows it again.
    ensureRows(level);
    m_context.project().level(level).thumbnail = picture;
    m_thumbnails[level - 1]->setPicture(picture);
}

QImage ScenarioPane::thumbnailPicture(int level) const
{
    // The picture is read from the widget, not from the project; a level without a row gives a
    // null image.
    if (level < 1 || level > m_thumbnails.size())
        return {};
    return m_thumbnails[level - 1]->picture();
}

QPushButton *ScenarioPane::levelButton(int i) const
{
    return i >= 1 && i <= m_buttons.size() ? m_buttons[i - 1] : nullptr;
}

QLabel *ScenarioPane::captionLabel(int i) const
{
    return i >= 1 && i <= m_captions.size() ? m_captions[i - 1] : nullptr;
}

void ScenarioPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll area always covers the whole pane.
    m_scroll->setGeometry(rect());
    fitContent();
}

void ScenarioPane::fitContent()
{
    // The drawing surface takes the pane's width and the window's height, and
    // grows downwards when the levels need more room; the pane then scrolls.
    const QSize view = m_scroll->maximumViewportSize();
    const int needed = scenario::contentHeight(m_context.project().levelCount);
    const int height = std::max(view.height(), needed);
    int width = std::max(view.width(), scenario::tableRight + 1);
    // When the content is taller than the viewport, a vertical scroll bar appears. The width then
    // leaves room for it, so no horizontal bar appears unless the table itself is wider. With an
    // 800x400 viewport and 900 needed, the height is 900 and the width is 800 minus the scroll
    // bar's width, but never less than tableRight + 1.
    if (height > view.height())
        width = std::max(scenario::tableRight + 1, view.width() - m_scroll->verticalScrollBar()->sizeHint().width());
    m_content->resize(width, height);
    // The surface starts below the headers at tableTop and fills the rest of the content.
    m_imMain->setGeometry(0, scenario::tableTop, width, height - scenario::tableTop);
}

QWidget *ScenarioPane::levelsSurface() const
{
    return m_imMain;
}
