/*
 * A level editor pane built from a slot palette on the left, a zoomable level picture in a
 * coloured scroll frame, and an info row holding the pointer position, the zoom, a fit button and
 * a solid-cells toggle. The view turns pointer positions into level pixels through the current
 * zoom and passes them to LevelEditing. Every handler runs inside command(), which goes through
 * the editor context and then reports new picture problems. A press on the level opens a document
 * step that the release commits under a name chosen on the way. Menu and dialog actions each wrap
 * their change in a named m_context.step, and a history change clears the selection and rebuilds
 * the pane.
 */
#include "app/level/leveleditorpane.h"

#include "core/events/itemnumbers.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/itempropertiesdialog.h"
#include "app/level/objectpropertiesdialog.h"
#include "core/events/eventstable.h"
#include "core/events/objectnames.h"
#include "core/level/objectproperties.h"
#include "core/model/filenames.h"
#include "app/common/editorcontext.h"
#include "app/common/hints.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <QHelpEvent>
#include <QInputDialog>
#include <QContextMenuEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace torvane::level;

namespace {

// Layout of the pane: the palette on the left, the level frame filling the
// rest above a row for the position and the zoom.
const QRect kPaletteArea(0, 0, 65, 609);
constexpr int kFrameLeft = 80;
constexpr int kInfoRow = 26;
const QPoint kPictureInFrame(2, 1);
const QColor kFrameColor(153, 180, 209); // the active caption colour of the reference desktop
// The panel is one slot wide with the same margin on both sides of it.
constexpr int kPanelWidth = kSlotLeft + kSlotWidth + kSlotLeft;

} // namespace

// The palette panel: draws the slots and reports pointer moves and releases.
class PalettePanel : public QWidget {
public:
    // Mouse tracking sends moves to the pane without a button held, so tooltips and the palette
    // follow the pointer.
    PalettePanel(LevelEditorPane &pane, QWidget *parent) : QWidget(parent), m_pane(pane) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().window());
        for (int n = 1; n <= m_pane.m_slotImages.size(); ++n) {
            const QRect r = slotRect(n);
            if (r.intersects(event->rect()))
                p.drawImage(r.topLeft(), m_pane.m_slotImages[n - 1]);
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_pane.paletteMoved(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_pane.paletteMoved(event->position().toPoint());
        // A right release opens the kind menu instead of dropping the carried slot; every release
        // first reports its position.
        if (event->button() == Qt::RightButton)
            m_pane.paletteContextMenu(event->position().toPoint());
        else
            m_pane.paletteReleased();
    }
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        auto *help = static_cast<QHelpEvent *>(e);
        // The tip is tied to the slot's rectangle, so Qt hides it once the pointer leaves that
        // slot. A slot with an empty hint hides any tip and ignores the event.
        const int n = slotAt(m_pane.m_slots, help->pos());
        const QString text = m_pane.slotHint(n);
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this, slotRect(n));
        }
        // Tooltip events are always reported as handled here, so they never reach QWidget's own
        // tooltip handling.
        return true;
    }

private:
    LevelEditorPane &m_pane;
};

// ImPositionObjects: shows the level picture and turns the pointer into the
// handlers in the order press, click, release, context menu.
class LevelView : public QWidget {
public:
    LevelView(LevelEditorPane &pane, QWidget *parent) : QWidget(parent), m_pane(pane)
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
        const int zoom = m_pane.m_zoom;
        // At 100 % the damaged part is copied one to one, without a transform.
        if (zoom == 100) {
            p.drawImage(event->rect(), m_pane.m_picture, event->rect());
            return;
        }
        // Pixels stay sharp when enlarged; reduced pictures are smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 100);
        p.scale(zoom / 100.0, zoom / 100.0);
        // The damaged view rectangle is mapped back into picture pixels and grown by one pixel on
        // each side, so pixels cut at the edges are drawn whole. At zoom 200 a damaged (10,10
        // 20×20) becomes picture (5,5 10×10), then (4,4 12×12); the painter's scale draws it back
        // over the view.
        const QRectF source = p.transform().inverted().mapRect(QRectF(event->rect())).adjusted(-1, -1, 1, 1);
        p.drawImage(source, m_pane.m_picture, source);
    }
    // Handlers work in level pixels whatever the zoom.
    QPoint level(QMouseEvent *event) const { return viewToLevel(event->position(), m_pane.m_zoom); }
    void mousePressEvent(QMouseEvent *event) override { m_pane.levelPressed(level(event)); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The global pointer position is kept for keyboard zoom; leaving the view resets it, so
        // the keys then zoom about the middle of the frame.
        m_pane.m_pointerOnScreen = event->globalPosition();
        m_pane.levelMoved(level(event));
    }
    void leaveEvent(QEvent *event) override
    {
        m_pane.m_pointerOnScreen.reset();
        QWidget::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint pos = level(event);
        // A click counts only for a left release inside the view, and the check uses the unscaled
        // view position. The order is always click, then release, then context menu, and the menu
        // gets the level position.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_pane.levelClicked();
        m_pane.levelReleased();
        if (event->button() == Qt::RightButton)
            m_pane.levelContextMenu(pos);
    }
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        auto *help = static_cast<QHelpEvent *>(e);
        // The hint is looked up at the level point under the pointer; an empty hint hides the tip.
        const QString text = m_pane.objectHint(viewToLevel(help->pos(), m_pane.m_zoom));
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // Without Ctrl the event is ignored, so it goes on to the scroll area, which scrolls.
        if (!(event->modifiers() & Qt::ControlModifier)) {
            event->ignore();
            return;
        }
        const int delta = event->angleDelta().y();
        // Each wheel event moves the zoom by one step, up or down with the sign of the delta,
        // keeping the point under the pointer in place.
        if (delta != 0)
            m_pane.setZoom(stepZoom(m_pane.m_zoom, delta > 0 ? 1 : -1), event->position());
        event->accept();
    }

private:
    LevelEditorPane &m_pane;
};

LevelEditorPane::LevelEditorPane(EditorContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_renderer(context.programDir()), m_editing(context.project())
{
    m_paletteArea = new QScrollArea(this);
    m_paletteArea->setObjectName(QStringLiteral("palette"));
    m_paletteArea->setGeometry(kPaletteArea);
    m_paletteArea->setToolTip(QString());
    m_paletteArea->setFrameShape(QFrame::NoFrame);
    m_paletteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paletteArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_panel = new PalettePanel(*this, m_paletteArea);
    m_paletteArea->setWidget(m_panel);

    m_frame = new QScrollArea(this);
    m_frame->setObjectName(QStringLiteral("levelFrame"));
    m_frame->setGeometry(kFrameLeft, 0, 921, 665);
    // The colour shows around the picture only, not on the scroll bars.
    QPalette framePalette = m_frame->viewport()->palette();
    framePalette.setColor(QPalette::Window, kFrameColor);
    m_frame->viewport()->setPalette(framePalette);
    m_frame->viewport()->setBackgroundRole(QPalette::Window);
    m_frame->viewport()->setAutoFillBackground(true);
    m_content = new QWidget;
    m_content->setAutoFillBackground(true);
    m_content->setPalette(framePalette);
    m_view = new LevelView(*this, m_content);
    m_view->setObjectName(QStringLiteral("levelView"));
    m_view->move(kPictureInFrame);
    m_frame->setWidget(m_content);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("positionLabel"));
    m_label->setMinimumWidth(120);
    m_label->setToolTip(QStringLiteral("Положение указателя на уровне, в пикселях"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setToolTip(
        QStringLiteral("Масштаб: Ctrl+колесо мыши, Ctrl+плюс, Ctrl+минус; Ctrl+0 — 100 %; Ctrl+1 — вписать уровень"));

    // Each zoom shortcut works anywhere in the window, not only when the view has focus.
    auto zoomAction = [this](QList<QKeySequence> keys, std::function<void()> handler) {
        auto *a = new QAction(this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, std::move(handler));
        addAction(a);
    };
    // Ctrl+= is bound as well, so zooming in does not need Shift on layouts where plus is a
    // shifted key.
    zoomAction({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] { setZoom(stepZoom(m_zoom, 1), keyboardZoomAnchor()); });
    zoomAction({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { setZoom(stepZoom(m_zoom, -1), keyboardZoomAnchor()); });
    // Without an anchor, setZoom keeps the middle of the frame in place.
    zoomAction({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { setZoom(100); });
    m_fitAction = new QAction(QStringLiteral("Вписать уровень"), this);
    m_fitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    m_fitAction->setShortcutContext(Qt::WindowShortcut);
    m_fitAction->setToolTip(QStringLiteral("Вписать уровень (Ctrl+1): масштаб, при котором всё, что есть на уровне, "
                                           "видно целиком"));
    connect(m_fitAction, &QAction::triggered, this, &LevelEditorPane::fitLevel);
    addAction(m_fitAction);
    m_fitButton = new QToolButton(this);
    m_fitButton->setDefaultAction(m_fitAction);
    m_fitButton->setAutoRaise(true);
    m_solidCellsAction = new QAction(QStringLiteral("Непроходимые клетки"), this);
    m_solidCellsAction->setCheckable(true);
    m_solidCellsAction->setToolTip(QStringLiteral("Показать клетки фона, через которые в игре не пройти активные "
                                                  "объекты: непроходимые плитки и все клетки фона-препятствия"));
    // Toggling redraws at once, because redraw() reads the check state into the overlay.
    connect(m_solidCellsAction, &QAction::toggled, this, [this] { redraw(); });
    m_solidCellsButton = new QToolButton(this);
    m_solidCellsButton->setDefaultAction(m_solidCellsAction);
    m_solidCellsButton->setAutoRaise(true);
    // Sizes the view and its content for 100 % and fills the zoom label before the first draw.
    setZoom(100);

    m_backgroundMenu = new QMenu(this);
    connect(m_backgroundMenu->addAction(QStringLiteral("свойства")), &QAction::triggered, this, &LevelEditorPane::backgroundPropertiesClicked);
    m_backgroundMenu->addSeparator();
    connect(m_backgroundMenu->addAction(QStringLiteral("удалить")), &QAction::triggered, this, &LevelEditorPane::deleteBackgroundClicked);
    m_activeMenu = new QMenu(this);
    connect(m_activeMenu->addAction(QStringLiteral("свойства")), &QAction::triggered, this, &LevelEditorPane::activePropertiesClicked);
    m_activeMenu->addSeparator();
    connect(m_activeMenu->addAction(QStringLiteral("удалить")), &QAction::triggered, this, &LevelEditorPane::deleteActiveClicked);
    m_chooserMenu = new QMenu(this);
    m_chooserMenu->setObjectName(QStringLiteral("objectChooser"));
    m_paletteMenu = new QMenu(this);
    connect(m_paletteMenu->addAction(QStringLiteral("переименовать…")), &QAction::triggered, this,
            &LevelEditorPane::renameSlotClicked);
    m_itemMenu = new QMenu(this);
    connect(m_itemMenu->addAction(QStringLiteral("свойства")), &QAction::triggered, this,
            &LevelEditorPane::itemProperties);
    m_itemMenu->addSeparator();
    connect(m_itemMenu->addAction(QStringLiteral("удалить")), &QAction::triggered, this, &LevelEditorPane::itemDelete);

    auto *del = new QAction(this);
    del->setShortcut(QKeySequence::Delete);
    // Delete acts only while focus is inside the pane; the view takes focus when clicked.
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QAction::triggered, this, &LevelEditorPane::deleteSelected);
    addAction(del);
    m_view->setFocusPolicy(Qt::ClickFocus);

    clear();
}

LevelEditorPane::~LevelEditorPane() = default;

void LevelEditorPane::setZoom(int zoom, std::optional<QPointF> anchor)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The level point under the anchor (the pointer, or the middle of the
    // frame) stays where it is.
    const QPointF inFrame = anchor ? m_view->mapTo(m_frame->viewport(), anchor->toPoint())
                                   : QPointF(m_frame->viewport()->rect().center());
    // The anchor is taken in frame coordinates and then in view coordinates, and divided by the
    // old zoom to get level pixels. At zoom 200, view (300,100) is level (150,50).
    const QPointF inView = m_view->mapFrom(m_frame->viewport(), inFrame.toPoint());
    const QPointF levelPoint = inView * (100.0 / m_zoom);
    m_zoom = zoom;
    const int side = viewSide(zoom);
    m_view->setFixedSize(side, side);
    m_content->setFixedSize(kPictureInFrame.x() + side + 2, kPictureInFrame.y() + side + 2);
    // The same level point at the new zoom, plus the picture's offset in the frame. Going to 100
    // %, (150,50) becomes (152,51); if the anchor lay at frame (100,40), the bars are set to
    // (52,11).
    const QPointF target = levelPoint * (zoom / 100.0) + QPointF(kPictureInFrame);
    // QScrollBar clamps each value to its range, so near the picture's edges the anchored point
    // can shift.
    m_frame->horizontalScrollBar()->setValue(int(target.x() - inFrame.x()));
    m_frame->verticalScrollBar()->setValue(int(target.y() - inFrame.y()));
    m_zoomLabel->setText(QStringLiteral("Масштаб %1 %").arg(zoom));
    m_zoomLabel->adjustSize();
    m_view->update();
}

std::optional<QPointF> LevelEditorPane::keyboardZoomAnchor() const
{
    // The keys zoom about the pointer like the wheel does, when the pointer is
    // over the visible part of the level; else about the middle of the frame.
    if (!m_pointerOnScreen)
        return std::nullopt;
    // The pointer is taken in view coordinates, then checked against the visible part of the
    // frame.
    const QPointF inView = m_view->mapFromGlobal(*m_pointerOnScreen);
    const QPoint inFrame = m_view->mapTo(m_frame->viewport(), inView.toPoint());
    // A pointer over a part of the view that is scrolled out of sight does not count.
    if (!m_frame->viewport()->rect().contains(inFrame))
        return std::nullopt;
    return inView;
}

void LevelEditorPane::fitLevel()
{
    const QRect bounds = contentBounds(m_context.project());
    const auto fitting = [&bounds](QSize room) {
        // The zoom is the floor of 100 times the smaller of the width and height ratios, clamped
        // to the zoom limits. Room 900×600 against bounds 1800×600 gives min(0.5, 1.0) and so 50.
        return std::clamp(int(std::floor(100.0 * std::min(double(room.width()) / bounds.width(),
                                                          double(room.height()) / bounds.height()))),
                          kMinZoom, kMaxZoom);
    };
    // First with room for both scroll bars, then in the frame as that zoom
    // leaves it, unless the larger zoom brings a scroll bar that takes the room.
    const int bar = m_frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_frame);
    // First fits with room taken for both scroll bars, which always fits even once the bars
    // appear.
    const int safe = fitting(m_frame->maximumViewportSize() - QSize(bar, bar));
    setZoom(safe);
    const int larger = fitting(m_frame->viewport()->size());
    // The larger zoom is kept only if, in the viewport it leaves, it still fits; when a scroll bar
    // appears and takes the room, the pane goes back to the safe zoom.
    if (larger > safe) {
        setZoom(larger);
        if (fitting(m_frame->viewport()->size()) < larger)
            setZoom(safe);
    }
    // The middle of the content in the middle of the frame.
    const QPointF middle = QRectF(bounds).center() * (m_zoom / 100.0) + QPointF(kPictureInFrame);
    const QSize viewport = m_frame->viewport()->size();
    // The bounds' centre, scaled and offset into the frame, is scrolled to the middle of the
    // viewport, within the bars' ranges.
    m_frame->horizontalScrollBar()->setValue(int(std::lround(middle.x() - viewport.width() / 2.0)));
    m_frame->verticalScrollBar()->setValue(int(std::lround(middle.y() - viewport.height() / 2.0)));
}

void LevelEditorPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves the bottom kInfoRow pixels for the info row, and never less than 100 pixels above it.
    const int h = std::max(height() - kInfoRow, 100);
    m_paletteArea->setGeometry(0, 0, kPaletteArea.width(), h);
    m_frame->setGeometry(kFrameLeft, 0, std::max(width() - kFrameLeft, 100), h);
    m_label->move(kFrameLeft, h + 5);
    // The zoom label is right-aligned with an 8 pixel margin, but never further left than 200
    // pixels past the frame's left edge.
    m_zoomLabel->move(std::max(width() - m_zoomLabel->width() - 8, kFrameLeft + 200), h + 5);
    m_fitButton->adjustSize();
    // The fit button and then the solid-cells button line up leftwards from the zoom label, 8
    // pixels apart, each centred in the info row.
    m_fitButton->move(m_zoomLabel->x() - m_fitButton->width() - 8,
                      h + (kInfoRow - m_fitButton->height()) / 2);
    m_solidCellsButton->adjustSize();
    m_solidCellsButton->move(m_fitButton->x() - m_solidCellsButton->width() - 8,
                             h + (kInfoRow - m_solidCellsButton->height()) / 2);
}

void LevelEditorPane::command(const std::function<void()> &body)
{
    // Every handler's body runs through the context, and the renderer's problems are collected
    // afterwards.
    m_context.runCommand(body);
    reportProblems();
    // Changes are steps of the project's history, which tells whether it changed.
    m_editing.takeChanged();
}

void LevelEditorPane::reportProblems()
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
        m_context.dialogs().error(this, fresh.join(QLatin1Char('\n')));
}

void LevelEditorPane::redraw()
{
    Overlay overlay = m_editing.overlay();
    // Marks are always drawn here; solid cells are added only while the toggle is checked.
    overlay.marks = true;
    overlay.solidCells = m_solidCellsAction && m_solidCellsAction->isChecked();
    m_renderer.draw(m_context.project(), overlay, m_picture);
    m_drew = true;
    m_view->update();
}

void LevelEditorPane::clear()
{
    m_editing.reset();
    // Forgets the item last pressed and the item of the open menu, so Delete and the item menu
    // cannot reach the old project.
    m_item = m_menuItem = ItemRef();
    if (m_plan)
        m_plan->close();
    m_chosenMenu = nullptr;
    m_renderer.pictures().clear();
    m_problems.forget();
    m_slots = QList<PaletteSlot>(kEmptySlots);
    m_slotImages.clear();
    for (const PaletteSlot &slot : m_slots)
        m_slotImages << m_renderer.slotImage(slot);
    m_panel->setFixedSize(kPanelWidth, kPaletteArea.height());
    m_panel->update();
    m_label->clear();
    // rebuildPalette compares against this, so after a reset it clears the selection unless the
    // current level is 0.
    m_shownLevel = 0;
    // Nothing of the previous project stays on the picture (it may become a thumbnail).
    m_picture = QImage(kPictureSide, kPictureSide, QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(0, 0, kPictureSide - 1, kPictureSide - 1);
    m_view->update();
}

void LevelEditorPane::start()
{
    // The editing start and the blink reset run in one command; the palette and the picture each
    // follow in their own command.
    command([this] {
        m_editing.start();
        m_renderer.resetBlink();
    });
    rebuildPalette();
    redrawLevel();
}

void LevelEditorPane::rebuildPalette()
{
    // A selection belongs to the level it was made on.
    if (m_shownLevel != m_context.project().currentLevel) {
        m_shownLevel = m_context.project().currentLevel;
        m_editing.selectionRect = {};
        m_editing.selectedObject = 0;
        m_label->clear();
    }
    command([this] {
        m_renderer.pictures().beginPass();
        m_slots = buildPalette(m_context.project(), m_context.programDir());
        m_slotImages.clear();
        for (const PaletteSlot &slot : m_slots)
            m_slotImages << m_renderer.slotImage(slot);
        // Marked as drawn so that problems met while loading slot pictures are reported, even
        // though the level itself is not drawn here.
        m_drew = true;
        // Tall enough to scroll to the last kind.
        const int paletteCount = m_context.project().current().paletteCount;
        // The height is the larger of the area height and paletteCount times kSlotPitch, so the
        // area only scrolls once the slots overflow it.
        m_panel->setFixedSize(kPanelWidth, std::max(kPaletteArea.height(), paletteCount * kSlotPitch));
        m_panel->update();
    });
}

void LevelEditorPane::redrawLevel()
{
    command([this] { redraw(); });
}

QString LevelEditorPane::pointerText(QPoint pos) const
{
    const torvane::Level &level = m_context.project().current();
    // For example "x 12, y 40", followed by " — " and the hint of the item under the point when it
    // has one.
    QString text = QStringLiteral("x %1, y %2").arg(pos.x()).arg(pos.y());
    const QString under = hints::itemHint(level, itemAt(level, pos));
    if (!under.isEmpty())
        text += QStringLiteral(" — ") + under;
    return text;
}

QString LevelEditorPane::slotHint(int n) const
{
    // A number outside 1 to the slot count gives no hint, so the palette shows no tip there.
    if (n < 1 || n > m_slots.size())
        return {};
    return hints::slotHint(m_context.project().current(), m_slots[n - 1]);
}

void LevelEditorPane::paletteMoved(QPoint pos)
{
    // Runs outside command(): nothing is redrawn or reported while the pointer moves over the
    // palette.
    m_editing.paletteMove(pos);
}

void LevelEditorPane::paletteReleased()
{
    command([this] { m_editing.paletteRelease(m_slots); });
}

void LevelEditorPane::levelMoved(QPoint pos)
{
    command([this, pos] {
        m_label->setText(m_editing.move(pos));
        m_label->adjustSize();
        // The position text goes to the context as well as the pane's own label.
        m_context.showPointer(pointerText(pos));
        redraw();
        // The carried object is drawn after redraw(), because a redraw repaints the whole picture
        // and would wipe it.
        m_renderer.drawCarried(m_context.project(), pos, m_picture);
    });
}

void LevelEditorPane::levelPressed(QPoint pos)
{
    // Press, moves, click and release are one step.
    m_context.document().begin();
    // The step is named "точка пути" while a path is drawn and "перемещение объекта" otherwise;
    // levelClicked renames it "размещение объекта" when something was placed.
    m_stepName = m_context.project().pathEditMode == 1 ? QStringLiteral("точка пути")
                                                    : QStringLiteral("перемещение объекта");
    // The text or bar under the press is kept for Delete; while a path is drawn none is kept, so
    // Delete cannot remove one then.
    m_item = m_context.project().pathEditMode == 1 ? ItemRef() : textOrBarAt(m_context.project().current(), pos);
    command([this, pos] { m_editing.press(pos); });
}

void LevelEditorPane::levelClicked()
{
    command([this] {
        // One redraw per sort placed.
        const int placed = m_editing.click();
        if (placed > 0)
            m_stepName = QStringLiteral("размещение объекта");
        for (int n = placed; n > 0; --n)
            redraw();
    });
}

void LevelEditorPane::levelReleased()
{
    command([this] {
        m_editing.release();
        redraw();
        const QString selected = selectionText();
        // When something is selected after the release, its description replaces the pointer text.
        if (!selected.isEmpty())
            m_context.showPointer(selected);
    });
    // Committed after the command, outside it, under the name the press and the click chose; the
    // moves between them belong to the same step.
    m_context.document().commit(m_stepName);
}

void LevelEditorPane::levelContextMenu(QPoint pos)
{
    command([this, pos] {
        // Texts and bars lie over everything else, and a press there picks
        // them: their menu wins, or they could not be reached on a level
        // covered by a background.
        m_menuItem = textOrBarAt(m_context.project().current(), pos);
        if (m_menuItem.sort != ItemSort::None) {
            m_chosenMenu = m_itemMenu;
            // The level position is turned back into view pixels for the popup: level (150,50) at
            // zoom 200 opens at view (300,100).
            m_chosenMenu->popup(m_view->mapToGlobal(pos * m_zoom / 100));
            return;
        }
        const LevelMenu menu = m_editing.contextMenu(pos);
        const QList<LevelItem> objects = objectsAt(m_context.project().current(), pos);
        // Several objects under the pointer get the chooser, one submenu each, instead of the
        // single background or active menu.
        if (objects.size() > 1) {
            fillChooser(objects);
            m_chosenMenu = m_chooserMenu;
            m_chosenMenu->popup(m_view->mapToGlobal(pos * m_zoom / 100));
            return;
        }
        switch (menu) {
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
        m_chosenMenu->popup(m_view->mapToGlobal(pos * m_zoom / 100));
    });
}

void LevelEditorPane::backgroundPropertiesClicked()
{
    // Opens the properties of the placed background that the editing holds as selected;
    // openProperties checks that it still exists.
    openProperties({SlotSort::Background, m_editing.selectedObject});
}

void LevelEditorPane::deleteBackgroundClicked()
{
    command([this] {
        // The deletion is its own named step, and the redraw runs in the same command.
        m_context.step(QStringLiteral("удаление объекта"), [this] { m_editing.deleteBackground(); });
        redraw();
    });
}

void LevelEditorPane::activePropertiesClicked()
{
    openProperties({SlotSort::Active, m_editing.selectedObject});
}

QImage LevelEditorPane::kindPicture(const LevelItem &object) const
{
    const torvane::Level &level = m_context.project().current();
    QString file;
    // Each lookup is guarded: the picture file is taken only when the placed object and its kind
    // both exist in the level.
    if (object.sort == SlotSort::Active && level.placedActives.contains(object.index)
        && level.activeKinds.contains(level.placedActives[object.index].kind))
        file = level.activeKinds[level.placedActives[object.index].kind].bmpName;
    if (object.sort == SlotSort::Background && level.placedBackgrounds.contains(object.index)
        && level.backgroundKinds.contains(level.placedBackgrounds[object.index].kind))
        file = level.backgroundKinds[level.placedBackgrounds[object.index].kind].bmpName;
    try {
        return torvane::eventstable::loadPicture(
            torvane::joinPath(m_context.project().projectDir, QStringLiteral("objects")), file);
    } catch (const torvane::Error &) {
        return {}; // the dialog names the picture it could not show
    }
}

QString LevelEditorPane::objectLabel(const LevelItem &object) const
{
    const torvane::Level &level = m_context.project().current();
    return object.sort == SlotSort::Active ? torvane::placedActiveLabel(level, object.index)
                                           : torvane::placedBackgroundLabel(level, object.index);
}

void LevelEditorPane::fillChooser(const QList<LevelItem> &objects)
{
    m_chooserMenu->clear();
    QStringList labels;
    for (const LevelItem &o : objects)
        labels << objectLabel(o);
    for (int i = 0; i < objects.size(); ++i) {
        const LevelItem object = objects[i];
        // Objects of one kind share a label; their own numbers tell them apart.
        QString text = labels[i];
        // Objects that share a label get their placed number added. Two objects labelled L,
        // numbered 3 and 7, read "L (размещённый 3)" and "L (размещённый 7)".
        if (labels.count(labels[i]) > 1)
            text += QStringLiteral(" (размещённый %1)").arg(object.index);
        QMenu *sub = m_chooserMenu->addMenu(QIcon(QPixmap::fromImage(kindPicture(object))), text);
        sub->setObjectName(QStringLiteral("chooserEntry%1").arg(i + 1));
        // Stores the plain placed number, without the 1000 offset that deleteSelected strips,
        // which is the form the delete handlers use.
        const auto choose = [this, object] {
            m_editing.selectedObject = object.index;
        };
        connect(sub->addAction(QStringLiteral("свойства")), &QAction::triggered, this, [this, choose, object] {
            choose();
            openProperties(object);
        });
        sub->addSeparator();
        connect(sub->addAction(QStringLiteral("удалить")), &QAction::triggered, this, [this, choose, object] {
            choose();
            if (object.sort == SlotSort::Active)
                deleteActiveClicked();
            else
                deleteBackgroundClicked();
        });
    }
}

void LevelEditorPane::openProperties(const LevelItem &object)
{
    command([this, object] {
        const torvane::Level &level = m_context.project().current();
        // The object may have gone since the menu opened, and then no dialog is shown.
        const bool held = object.sort == SlotSort::Active ? level.placedActives.contains(object.index)
                                                          : level.placedBackgrounds.contains(object.index);
        if (!held)
            return;
        ObjectPropertiesDialog dialog(level, object, kindPicture(object), this);
        // "Отмена" and the close box leave the object as it was.
        if (dialog.exec() != QDialog::Accepted)
            return;
        const torvane::level::ObjectProperties chosen = dialog.properties();
        // The chosen properties are written as one step; for an active, the level's movementChoice
        // is set from the chosen movement type in the same step.
        m_context.step(QStringLiteral("свойства объекта"), [&] {
            torvane::Level &edited = m_context.project().current();
            setObjectProperties(edited, object, chosen);
            if (object.sort == SlotSort::Active)
                edited.activeState.movementChoice = chosen.movementType;
        });
        // editedObject is set before openPlan, so the path dialog is titled with this object's
        // label.
        if (object.sort == SlotSort::Active && dialog.pathWanted()) {
            m_editing.editedObject = object.index;
            openPlan();
        }
        // Properties can change what the palette shows, so it is rebuilt before the redraw.
        rebuildPalette();
        redraw();
    });
}

void LevelEditorPane::paletteContextMenu(QPoint pos)
{
    m_paletteSlot = slotAt(m_slots, pos);
    // Only slots holding an active or a background kind get the menu; any other slot resets the
    // number to 0, so a later rename does nothing.
    const bool kind = m_paletteSlot >= 1 && m_paletteSlot <= m_slots.size()
        && (m_slots[m_paletteSlot - 1].sort == SlotSort::Active || m_slots[m_paletteSlot - 1].sort == SlotSort::Background);
    if (!kind) {
        m_paletteSlot = 0;
        return;
    }
    m_paletteMenu->popup(m_panel->mapToGlobal(pos));
}

void LevelEditorPane::renameSlotClicked()
{
    const int n = m_paletteSlot;
    if (n < 1 || n > m_slots.size())
        return;
    const PaletteSlot slot = m_slots[n - 1];
    command([this, slot] {
        const torvane::Level &level = m_context.project().current();
        const bool background = slot.sort == SlotSort::Background;
        // The kind may have gone since the menu opened, and then no dialog is shown.
        if (background ? !level.backgroundKinds.contains(slot.kind) : !level.activeKinds.contains(slot.kind))
            return;
        const QString label = background ? torvane::backgroundKindLabel(level, slot.kind)
                                         : torvane::activeKindLabel(level, slot.kind);
        QInputDialog dialog(this);
        dialog.setObjectName(QStringLiteral("renameDialog"));
        dialog.setWindowTitle(QStringLiteral("Имя объекта"));
        dialog.setLabelText(QStringLiteral("Имя вида %1 (пустое — имя файла объекта):").arg(label));
        dialog.setTextValue(background ? level.backgroundKinds[slot.kind].name : level.activeKinds[slot.kind].name);
        dialog.setOkButtonText(QStringLiteral("Да"));
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Surrounding spaces are trimmed; the prompt says an empty name falls back to the object's
        // file name.
        const QString name = dialog.textValue().trimmed();
        m_context.step(QStringLiteral("переименование объекта"), [&] {
            torvane::level::renameKind(m_context.project().current(), background, slot.kind, name);
        });
        rebuildPalette();
        redraw();
    });
}

QString LevelEditorPane::selectionText() const
{
    // Nothing is returned without both a selection rectangle and a selected object.
    if (m_editing.selectionRect.isNull() || m_editing.selectedObject <= 0)
        return {};
    const torvane::Level &level = m_context.project().current();
    const int k = m_editing.selectedObject;
    // Numbers above 1000 name background k - 1000, the others an active: 1004 is background 4 and
    // 4 is active 4.
    const LevelItem selected = k > 1000 ? LevelItem{SlotSort::Background, k - 1000} : LevelItem{SlotSort::Active, k};
    const QString hint = hints::itemHint(level, selected);
    return hint.isEmpty() ? QString() : QStringLiteral("Выбран: ") + hint;
}

QString LevelEditorPane::objectHint(QPoint pos) const
{
    const torvane::Level &level = m_context.project().current();
    const LevelItem top = itemAt(level, pos);
    // Anything that is not an active or a background gets its own hint only.
    if (top.sort != SlotSort::Active && top.sort != SlotSort::Background)
        return hints::itemHint(level, top);
    const QList<LevelItem> objects = objectsAt(level, pos);
    QStringList lines;
    for (const LevelItem &o : objects)
        lines << objectLabel(o);
    QString text = hints::itemHint(level, top);
    // The list of everything under the point is added only when there are several objects.
    if (objects.size() > 1)
        text += QStringLiteral("\nЗдесь: ") + lines.join(QStringLiteral(", "));
    return text;
}

void LevelEditorPane::deleteActiveClicked()
{
    command([this] {
        m_context.step(QStringLiteral("удаление объекта"), [this] { m_editing.deleteActive(); });
        redraw();
    });
}

void LevelEditorPane::itemProperties()
{
    const ItemRef item = m_menuItem;
    command([this, item] {
        ItemPropertiesDialog dialog(m_context.project().current(), item, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_context.step(item.sort == ItemSort::Text ? QStringLiteral("свойства текста") : QStringLiteral("свойства полосы"),
                    [&] {
                        setItemProperties(m_context.project().current(), item, dialog.position(), dialog.lines());
                        setItemPlace(m_context.project().current(), item, dialog.place());
                    });
        redraw();
    });
}

void LevelEditorPane::itemDelete()
{
    const ItemRef item = m_menuItem;
    command([this, item] {
        const bool text = item.sort == ItemSort::Text;
        // The events renumber what names a later item themselves; what names
        // this one is the designer's to mend, so they are told before.
        const int naming = torvane::eventsNaming(
            m_context.project().current(), text ? torvane::NumberedItem::Text : torvane::NumberedItem::Bar, item.index);
        if (naming > 0) {
            const QString question =
                QStringLiteral("Удалить %1 %2?\nУсловий и действий, где %3: %4; они останутся с номером %2.")
                    .arg(text ? QStringLiteral("текст") : QStringLiteral("полосу"))
                    .arg(item.index)
                    .arg(text ? QStringLiteral("назван этот текст") : QStringLiteral("названа эта полоса"))
                    .arg(naming);
            // Any answer but Yes leaves the item in place.
            if (m_context.dialogs().question(this, question) != StandardDialogs::Answer::Yes)
                return;
        }
        m_context.step(text ? QStringLiteral("удаление текста") : QStringLiteral("удаление полосы"),
                    [&] { deleteItem(m_context.project().current(), item); });
        // The deleted item can no longer be reached from the menu or from Delete; the palette and
        // the picture follow the change.
        m_item = m_menuItem = ItemRef();
        rebuildPalette();
        redraw();
    });
}

void LevelEditorPane::deleteSelected()
{
    // A text or bar under the last press wins over the object selection.
    if (m_item.sort != ItemSort::None) {
        m_menuItem = m_item;
        itemDelete();
        return;
    }
    if (m_editing.selectionRect.isNull())
        return;
    if (m_editing.selectedObject > 1000) {
        // The 1000 offset is taken off selectedObject itself before deleteBackgroundClicked, which
        // works on the plain number.
        m_editing.selectedObject -= 1000;
        deleteBackgroundClicked();
    } else if (m_editing.selectedObject > 0) {
        deleteActiveClicked();
    }
}

void LevelEditorPane::historyChanged()
{
    // After undo or redo the selected objects and items may no longer exist, so all of them are
    // dropped before the rebuild.
    m_editing.selectedObject = 0;
    m_editing.selectionRect = {};
    m_item = m_menuItem = ItemRef();
    rebuildPalette();
    redrawLevel();
}

void LevelEditorPane::openPlan()
{
    const torvane::Level &level = m_context.project().current();
    // The title gets the edited object's label only when that object is placed on the level.
    m_plan = new PathDialog(this, level.placedActives.contains(m_editing.editedObject)
                                      ? torvane::placedActiveLabel(level, m_editing.editedObject)
                                      : QString());
    // Connected before show(), so the redraw tied to shown() already runs for the first showing.
    connect(m_plan, &PathDialog::shown, this, &LevelEditorPane::redrawLevel);
    connect(m_plan, &PathDialog::lineChosen, this, &LevelEditorPane::pathStart);
    connect(m_plan, &PathDialog::removePointChosen, this, &LevelEditorPane::pathRemoveLast);
    connect(m_plan, &PathDialog::confirmed, this, &LevelEditorPane::pathDone);
    m_plan->show();
}

void LevelEditorPane::pathStart()
{
    // Only the mode is set here. Each later press on the level opens a step that the release
    // commits as "точка пути".
    m_context.project().pathEditMode = 1;
}

void LevelEditorPane::pathRemoveLast()
{
    command([this] {
        // Removing the last point is its own named step, and the redraw runs in the same command.
        m_context.step(QStringLiteral("удаление точки пути"), [this] { m_editing.removeLastPathPoint(); });
        redraw();
    });
}

void LevelEditorPane::pathDone()
{
    command([this] {
        // Finishing the path is the step "путь"; the redraw shows the path as it ends.
        m_context.step(QStringLiteral("путь"), [this] { m_editing.finishPath(); });
        redraw();
    });
}
