/*
 * A level editor pane built from a palette scroll area on the left and a fixed-size level picture
 * inside a coloured scroll frame, with a label below. The pointer events of both widgets go to
 * TFrLevelEditor handlers. Each handler wraps its work in command(), which runs the body through
 * the main form, shows any picture problems not reported yet, and marks the project modified when
 * the editing reports a change. The level's context menus and the behaviour dialogs also act on
 * the level editing object. Drawing always goes through redraw() into m_picture, and the view then
 * repaints from that image.
 */
#include "level/leveleditor.h"

#include "level/behaviourdialogs.h"
#include "shell/mainform.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

using namespace torvane::level;

namespace {

// Reference layout of the pane.
const QRect kPaletteArea(0, 0, 65, 609);
const QRect kLevelFrame(80, 0, 921, 665);
const QPoint kPictureInFrame(2, 1);
const QPoint kLabelPos(40, 680);
const QColor kFrameColor(153, 180, 209); // the active caption colour of the reference desktop
// The panel is one slot wide with the same margin on both sides of it.
constexpr int kPanelWidth = kSlotLeft + kSlotWidth + kSlotLeft;

} // namespace

// The palette panel: draws the slots and reports pointer moves and releases.
class PalettePanel : public QWidget {
public:
    // Mouse tracking makes moves reach the pane even when no button is held.
    PalettePanel(TFrLevelEditor &pane, QWidget *parent) : QWidget(parent), m_pane(pane) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().window());
        // Slots are numbered from 1, so slot n draws image n - 1. Only slots that overlap the
        // damaged area are painted.
        for (int n = 1; n <= m_pane.m_slotImages.size(); ++n) {
            const QRect r = slotRect(n);
            if (r.intersects(event->rect()))
                p.drawImage(r.topLeft(), m_pane.m_slotImages[n - 1]);
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_pane.pnObjectsListMouseMove(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The final position is sent before the release, so the editing sees the pointer where it
        // was let go.
        m_pane.pnObjectsListMouseMove(event->position().toPoint());
        m_pane.pnObjectsListMouseUp();
    }

private:
    TFrLevelEditor &m_pane;
};

// ImPositionObjects: shows the level picture and turns the pointer into the
// handlers in the order press, click, release, context menu.
class LevelView : public QWidget {
public:
    LevelView(TFrLevelEditor &pane, QWidget *parent) : QWidget(parent), m_pane(pane)
    {
        setMouseTracking(true);
        // The context menu request follows the release, sent by us.
        setContextMenuPolicy(Qt::PreventContextMenu);
        setFixedSize(kPictureSide, kPictureSide);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // Copies only the damaged part of the picture at one view pixel per picture pixel.
        p.drawImage(event->rect(), m_pane.m_picture, event->rect());
    }
    void mousePressEvent(QMouseEvent *event) override { m_pane.ImPositionObjectsMouseDown(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent *event) override { m_pane.ImPositionObjectsMouseMove(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        // A click counts only for a left release inside the view, so a drag that ends outside the
        // view is handled as a release alone. The order is always click, then release, then
        // context menu.
        if (event->button() == Qt::LeftButton && rect().contains(pos))
            m_pane.ImPositionObjectsClick();
        m_pane.ImPositionObjectsMouseUp();
        if (event->button() == Qt::RightButton)
            m_pane.frPos_Obj1ImPositionObjectsContextPopup(pos);
    }

private:
    TFrLevelEditor &m_pane;
};

TFrLevelEditor::TFrLevelEditor(TMainform &main, QWidget *parent)
    : QWidget(parent), m_main(main), m_renderer(main.programDir()), m_editing(main.project())
{
    m_paletteArea = new QScrollArea(this);
    m_paletteArea->setObjectName(QStringLiteral("pnObjectsList"));
    m_paletteArea->setGeometry(kPaletteArea);
    m_paletteArea->setFrameShape(QFrame::NoFrame);
    m_paletteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paletteArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_panel = new PalettePanel(*this, m_paletteArea);
    m_paletteArea->setWidget(m_panel);

    m_frame = new QScrollArea(this);
    m_frame->setObjectName(QStringLiteral("frPos_Obj1"));
    m_frame->setGeometry(kLevelFrame);
    // The colour shows around the picture only, not on the scroll bars.
    QPalette framePalette = m_frame->viewport()->palette();
    framePalette.setColor(QPalette::Window, kFrameColor);
    m_frame->viewport()->setPalette(framePalette);
    m_frame->viewport()->setBackgroundRole(QPalette::Window);
    m_frame->viewport()->setAutoFillBackground(true);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(framePalette);
    m_view = new LevelView(*this, content);
    m_view->setObjectName(QStringLiteral("ImPositionObjects"));
    m_view->move(kPictureInFrame);
    // The content widget is the picture offset by kPictureInFrame plus a 2 pixel margin on the
    // right and bottom.
    content->setFixedSize(kPictureInFrame.x() + kPictureSide + 2, kPictureInFrame.y() + kPictureSide + 2);
    m_frame->setWidget(content);

    m_label = new QLabel(QStringLiteral("Label1"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->move(kLabelPos);
    m_label->setMinimumWidth(120);

    m_backgroundMenu = new QMenu(this);
    connect(m_backgroundMenu->addAction(QStringLiteral("свойства")), &QAction::triggered, this, &TFrLevelEditor::N2Click);
    m_backgroundMenu->addSeparator();
    connect(m_backgroundMenu->addAction(QStringLiteral("удалить")), &QAction::triggered, this, &TFrLevelEditor::N4Click);
    m_activeMenu = new QMenu(this);
    connect(m_activeMenu->addAction(QStringLiteral("свойства")), &QAction::triggered, this, &TFrLevelEditor::N5Click);
    m_activeMenu->addSeparator();
    connect(m_activeMenu->addAction(QStringLiteral("удалить")), &QAction::triggered, this, &TFrLevelEditor::N7Click);

    // Starts from the blank picture and empty palette until start() is called.
    clear();
}

TFrLevelEditor::~TFrLevelEditor() = default;

void TFrLevelEditor::command(const std::function<void()> &body)
{
    m_main.runCommand(body);
    reportProblems();
    // The modified mark follows the editing's change report, so commands that change nothing leave
    // the project unmarked.
    if (m_editing.takeChanged())
        m_main.markModified();
}

void TFrLevelEditor::reportProblems()
{
    const QStringList taken = m_renderer.takeProblems();
    // A command that drew nothing says nothing about the pictures.
    if (taken.isEmpty() && !m_drew)
        return;
    m_drew = false;
    // Only what m_problems.fresh returns is shown, one problem per line in a single error dialog;
    // clear() calls forget() on it at every project reset.
    const QStringList fresh = m_problems.fresh(taken);
    if (!fresh.isEmpty())
        m_main.dialogs().error(this, fresh.join(QLatin1Char('\n')));
}

void TFrLevelEditor::redraw()
{
    // Every redraw renders the whole current level, with the editing overlay, into m_picture
    // before the view is asked to repaint.
    m_renderer.draw(m_main.project(), m_editing.overlay(), m_picture);
    m_drew = true;
    m_view->update();
}

void TFrLevelEditor::clear()
{
    // Closes the open path dialog and drops the chosen menu, so nothing from the previous project
    // can still act.
    m_editing.reset();
    if (m_plan)
        m_plan->close();
    m_chosenMenu = nullptr;
    m_renderer.pictures().clear();
    m_problems.forget();
    // kEmptySlots empty slots are kept so the palette keeps its shape with no project loaded.
    m_slots = QList<PaletteSlot>(kEmptySlots);
    m_slotImages.clear();
    for (const PaletteSlot &slot : m_slots)
        m_slotImages << m_renderer.slotImage(slot);
    m_panel->setFixedSize(kPanelWidth, kPaletteArea.height());
    m_panel->update();
    // Nothing of the previous project stays on the picture (it may become a thumbnail).
    m_picture = QImage(kPictureSide, kPictureSide, QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(0, 0, kPictureSide - 1, kPictureSide - 1);
    m_view->update();
}

void TFrLevelEditor::start()
{
    // The editing start and the blink reset run in one command; the palette and the picture each
    // follow in their own command.
    command([this] {
        m_editing.start();
        m_renderer.resetBlink();
    });
    start1();
    pereris();
}

void TFrLevelEditor::start1()
{
    command([this] {
        // Opens a pass on the renderer's picture cache before the slot pictures are loaded.
        m_renderer.pictures().beginPass();
        m_slots = buildPalette(m_main.project(), m_main.programDir());
        m_slotImages.clear();
        for (const PaletteSlot &slot : m_slots)
            m_slotImages << m_renderer.slotImage(slot);
        // Marked as drawn so that problems met while loading slot pictures are reported, even
        // though the level itself is not drawn here.
        m_drew = true;
        // Tall enough to scroll to the last kind.
        const int paletteCount = m_main.project().current().paletteCount;
        // The height is the larger of the area height and paletteCount times kSlotPitch, so the
        // area only scrolls once the slots overflow it.
        m_panel->setFixedSize(kPanelWidth, std::max(kPaletteArea.height(), paletteCount * kSlotPitch));
        m_panel->update();
    });
}

void TFrLevelEditor::pereris()
{
    command([this] { redraw(); });
}

void TFrLevelEditor::pnObjectsListMouseMove(QPoint pos)
{
    // Runs outside command(): nothing is redrawn or reported while the pointer moves over the
    // palette.
    m_editing.paletteMove(pos);
}

void TFrLevelEditor::pnObjectsListMouseUp()
{
    command([this] { m_editing.paletteRelease(m_slots); });
}

void TFrLevelEditor::ImPositionObjectsMouseMove(QPoint pos)
{
    command([this, pos] {
        // The label shows the text that the move returns. The carried object is drawn after
        // redraw(), because a redraw repaints the whole picture and would wipe it.
        m_label->setText(m_editing.move(pos));
        m_label->adjustSize();
        redraw();
        m_renderer.drawCarried(m_main.project(), pos, m_picture);
    });
}

void TFrLevelEditor::ImPositionObjectsMouseDown(QPoint pos)
{
    command([this, pos] { m_editing.press(pos); });
}

void TFrLevelEditor::ImPositionObjectsClick()
{
    command([this] {
        // One redraw per sort placed.
        for (int n = m_editing.click(); n > 0; --n)
            redraw();
    });
}

void TFrLevelEditor::ImPositionObjectsMouseUp()
{
    command([this] {
        // Release first, then a redraw, so the picture shows the state the release left behind.
        m_editing.release();
        redraw();
    });
}

void TFrLevelEditor::frPos_Obj1ImPositionObjectsContextPopup(QPoint pos)
{
    command([this, pos] {
        // With no object under the pointer, no menu opens and m_chosenMenu is cleared.
        switch (m_editing.contextMenu(pos)) {
        case LevelMenu::None:
            m_chosenMenu = nullptr;
            return;
        case LevelMenu::Background:
            m_chosenMenu = m_backgroundMenu;
            break;
        case LevelMenu::Active:
            m_chosenMenu = m_activeMenu;
            break;
        }
        // popup() does not block; the chosen action arrives later as a separate slot call, which
        // runs its own command.
        m_chosenMenu->popup(m_view->mapToGlobal(pos));
    });
}

void TFrLevelEditor::N2Click()
{
    command([this] {
        // One modal dialog is opened for each background the editing returns, each with
        // editedObject set to it first.
        for (int k : m_editing.backgroundsForProperties()) {
            m_editing.editedObject = k;
            TfmType_fon dialog(m_editing, k, this);
            dialog.exec();
        }
    });
}

void TFrLevelEditor::N4Click()
{
    command([this] {
        m_editing.deleteBackground();
        redraw();
    });
}

void TFrLevelEditor::N5Click()
{
    command([this] {
        for (int k : m_editing.activesForProperties()) {
            m_editing.editedObject = k;
            // The callback lets the "Запланированное" button open the plan dialog from inside the
            // movement dialog.
            TfmMovementType dialog(m_main.project().current().activeLevel, k, [this] { openPlan(); }, this);
            // "Отмена" and the close box leave the kind as it was.
            if (dialog.exec() == QDialog::Accepted)
                m_editing.applyMovement(k);
        }
    });
}

void TFrLevelEditor::N7Click()
{
    command([this] {
        m_editing.deleteActive();
        redraw();
    });
}

void TFrLevelEditor::openPlan()
{
    // The pane is the plan dialog's parent; show() returns at once because the dialog is not
    // modal.
    m_plan = new TfmsbPlan(*this);
    m_plan->show();
}

void TFrLevelEditor::pathStart()
{
    // Set directly, outside command(): nothing is redrawn and no change is reported until the next
    // press on the level.
    m_main.project().pathEditMode = 1;
}

void TFrLevelEditor::pathRemoveLast()
{
    command([this] {
        // Removing the last point and finishing the path both redraw inside the same command, so
        // the picture follows the change.
        m_editing.removeLastPathPoint();
        redraw();
    });
}

void TFrLevelEditor::pathDone()
{
    command([this] {
        m_editing.finishPath();
        redraw();
    });
}
