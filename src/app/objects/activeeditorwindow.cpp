/*
 * Edits an active object's animation frames in a dialog built around an ActiveEditor model,
 * m_editor. The model holds the loaded frame strip, the frame count, the current direction and
 * animation mode, and the six slot frames of that direction and mode. Input arrives through menu
 * actions, the frame-count spin box and an event filter on the direction picture, the strip view
 * and the six slot panels. Every edit goes through m_history.change so that it can be undone.
 * renewal() then repaints the slots, preview and hint, while refreshAll() also redraws the strip
 * and resyncs the spin box after edits that touch the strip or the frame count. Opening and
 * closing ask confirmClose whether unsaved history must be saved first.
 */
#include "app/objects/activeeditorwindow.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "app/objects/objectwindows.h"
#include "core/objects/pictures.h"
#include "app/common/hints.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using torvane::ActiveEditor;

namespace {

// The strip is always scaled to this height, 72 px; the 420 px width scrolls horizontally.
constexpr QSize kStripViewSize{420, 72};      // visible part of the strip
// Caps the shown width. A 40000×50 strip scales by min(72/50, 16000/40000) = 0.4 and is shown at
// 16000×20 instead of 1.44 times its size.
constexpr int kStripLargestWidth = 16000;     // the shown strip is scaled down beyond this
const QColor kFrameLineColor(255, 0, 255);
// A drag carries the 1-based frame number as decimal text under this type; panels ignore drops
// without it.
const QString kFrameMime = QStringLiteral("application/x-torvane-frame");
constexpr int kPreviewInterval = 200;         // ms between frames of the preview

} // namespace

// The spin box accepts any int, so this dialog itself sets no bounds on the frame number.
FrameNumberDialog::FrameNumberDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Введите номер кадра"));
    frameNumber = new QSpinBox;
    frameNumber->setRange(INT_MIN, INT_MAX);
    frameNumber->setValue(0);
    confirmButton = new QPushButton(QStringLiteral("Да"));
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &FrameNumberDialog::confirmClicked);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frameNumber, 1);
    layout->addWidget(confirmButton);
    frameNumber->setFocus();
    frameNumber->selectAll();
    hints::reserveTitleWidth(this);
}

// The editor starts with no strip, so the slot panels stay empty until an image is loaded or a
// file is opened.
ActiveEditorWindow::ActiveEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Создание активного объекта"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    openAction = file->addAction(QStringLiteral("Открыть"), this, &ActiveEditorWindow::openClicked);
    saveAction = file->addAction(QStringLiteral("Сохранить"), this, [this] { saveClicked(); });
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    // Undo and redo go through undoClick and redoClick, which call refreshAll, because a step may
    // change the strip or the frame count, not only the slots.
    const UndoActions undo = addUndoActions(edit, m_history.stack(), [this] { undoClick(); }, [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;
    edit->addSeparator();
    loadPictureAction = edit->addAction(QStringLiteral("Загрузить изображение"), this, &ActiveEditorWindow::loadPictureClicked);
    edit->addSeparator();
    copyDirectionAction = edit->addAction(QStringLiteral("Те же кадры во всех направлениях"), this,
                                          &ActiveEditorWindow::copyDirectionClick);
    copyDirectionAction->setToolTip(QStringLiteral("Кадры этого направления в этой анимации получают и три других "
                                                   "направления"));
    clearSlotsAction = edit->addAction(QStringLiteral("Очистить ячейки"), this, &ActiveEditorWindow::clearSlotsClick);
    clearSlotsAction->setToolTip(QStringLiteral("Убирает кадры из шести ячеек этого направления и этой анимации"));
    squareFramesAction = edit->addAction(QStringLiteral("Квадратные кадры: число кадров по ленте"), this,
                                         &ActiveEditorWindow::squareFramesClick);
    squareFramesAction->setToolTip(QStringLiteral("Число кадров := ширина ленты / высота ленты"));
    edit->setToolTipsVisible(true);

    // "Анимация": mode list, the fixed number of directions, the speed.
    cbAnimation = new QComboBox;
    // The item order sets the mode: animationSelected passes index + 1, so "Спокойствие" is mode 1
    // and "Уничтожение" is mode 4.
    cbAnimation->addItems({QStringLiteral("Спокойствие"), QStringLiteral("Перемещение"), QStringLiteral("Атака"),
                           QStringLiteral("Уничтожение")});
    cbAnimation->setCurrentIndex(0);
    // Both connections lead to animationSelected. Picking a different item therefore runs it
    // twice, and picking the current item again still reapplies the mode and repaints.
    connect(cbAnimation, &QComboBox::activated, this, &ActiveEditorWindow::animationSelected);
    connect(cbAnimation, &QComboBox::currentIndexChanged, this, &ActiveEditorWindow::animationChanged);
    auto *directions = new QGroupBox(QStringLiteral("Количество направлений"));
    auto *four = new QRadioButton(QStringLiteral("4"));
    four->setChecked(true);
    (new QVBoxLayout(directions))->addWidget(four);
    directions->setEnabled(false);
    auto *speedGroup = new QGroupBox(QStringLiteral("Скорость анимации"));
    auto *speed = new QSpinBox;
    speed->setEnabled(false);
    (new QVBoxLayout(speedGroup))->addWidget(speed);
    auto *animation = new QGroupBox(QStringLiteral("Анимация"));
    auto *animationLayout = new QVBoxLayout(animation);
    animationLayout->addWidget(cbAnimation);
    animationLayout->addWidget(directions);
    animationLayout->addWidget(speedGroup);
    animationLayout->addStretch();

    // "Направление": the direction picture.
    directionPicture = new QLabel;
    directionPicture->setFixedSize(ActiveEditor::kDirectionPictureSize);
    directionPicture->installEventFilter(this);
    directionPicture->setToolTip(QStringLiteral("Щёлкните сторону рамки, чтобы выбрать направление: у каждого из четырёх "
                                        "направлений свои кадры"));
    directionLabel = new QLabel;
    directionLabel->setAlignment(Qt::AlignCenter);
    auto *course = new QGroupBox(QStringLiteral("Направление"));
    auto *courseLayout = new QVBoxLayout(course);
    courseLayout->addWidget(directionPicture);
    courseLayout->addWidget(directionLabel);

    // "Исходные данные": the strip and the frame count.
    stripView = new QLabel;
    stripView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stripView->installEventFilter(this);
    stripView->setToolTip(QStringLiteral("Щёлкните кадр, чтобы поставить его в следующую пустую ячейку, или "
                                      "перетащите его на нужную ячейку"));
    m_stripScroll = new QScrollArea;
    m_stripScroll->setWidget(stripView);
    m_stripScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height leaves room for the horizontal scroll bar plus 2 px; no vertical bar is needed
    // because the strip is always 72 px high.
    m_stripScroll->setFixedSize(kStripViewSize.width(),
                                kStripViewSize.height() + m_stripScroll->horizontalScrollBar()->sizeHint().height() + 2);
    seFrameCount = new QSpinBox;
    seFrameCount->setRange(1, 9999);
    seFrameCount->setValue(ActiveEditor::kDefaultFrameCount);
    // refreshAll runs whatever runEditorCommand reports, so the spin box always ends showing
    // m_editor.frameCount(). The equality check keeps a value equal to the editor's from adding an
    // undo step.
    connect(seFrameCount, &QSpinBox::valueChanged, this, [this](int n) {
        if (n == m_editor.frameCount())
            return;
        runEditorCommand(this, m_dialogs,
                         [&] { m_history.change(QStringLiteral("число кадров"), [&] { m_editor.setFrameCount(n); }); });
        refreshAll();
    });
    auto *source = new QGroupBox(QStringLiteral("Исходные данные"));
    auto *sourceLayout = new QGridLayout(source);
    sourceLayout->addWidget(m_stripScroll, 0, 0, 1, 2);
    sourceLayout->addWidget(new QLabel(QStringLiteral("Количество кадров")), 1, 0);
    sourceLayout->addWidget(seFrameCount, 1, 1, Qt::AlignLeft);

    // "Анимационная последовательность": six slot panels.
    auto *sequence = new QGroupBox(QStringLiteral("Анимационная последовательность"));
    auto *sequenceLayout = new QHBoxLayout(sequence);
    // Panel i is slot i + 1 for the editor. Both the panel and its image label feed the event
    // filter, so a click on either reaches the same slot.
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QFrame;
        panel->setFixedSize(ActiveEditor::kSlotSize + QSize(2, 2));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAcceptDrops(true);
        panel->installEventFilter(this);
        panel->setToolTip(QStringLiteral("Ячейка %1. Щелчок: ввести номер кадра; правая кнопка: меню; кадр с ленты "
                                         "можно перетащить сюда")
                              .arg(i + 1));
        auto *image = new QLabel(panel);
        // Inset by 1 px so the image sits inside the panel's frame, which is 2 px larger than a
        // slot.
        image->setGeometry(QRect(QPoint(1, 1), ActiveEditor::kSlotSize));
        image->installEventFilter(this);
        image->hide();
        auto *number = new QLabel(panel);
        number->setObjectName(QStringLiteral("slotNumber"));
        number->setStyleSheet(QStringLiteral("background: white; color: black; padding: 0 2px;"));
        // Number badge in the top-left corner; renewal() raises it each time so the image never
        // covers it.
        number->move(2, 2);
        number->hide();
        panels[size_t(i)] = panel;
        slotImages[size_t(i)] = image;
        slotNumbers[size_t(i)] = number;
        sequenceLayout->addWidget(panel);
    }
    sequenceLayout->addSpacing(16);
    auto *previewBox = new QVBoxLayout;
    previewBox->setSpacing(2);
    preview = new QLabel;
    preview->setFixedSize(ActiveEditor::kSlotSize + QSize(2, 2));
    preview->setFrameShape(QFrame::Box);
    preview->setToolTip(QStringLiteral("Так анимация будет проигрываться: кадры ячеек по порядку"));
    previewBox->addWidget(new QLabel(QStringLiteral("Просмотр")));
    previewBox->addWidget(preview);
    sequenceLayout->addLayout(previewBox);
    sequenceLayout->addStretch();
    m_previewTimer.setInterval(kPreviewInterval);
    connect(&m_previewTimer, &QTimer::timeout, this, &ActiveEditorWindow::showNextPreviewFrame);

    hint = new QLabel;
    hint->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(animation);
    top->addWidget(course);
    top->addWidget(source, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(sequence);
    layout->addWidget(hint);

    drawDirection();
    showHint();
    hints::reserveTitleWidth(this);
}

void ActiveEditorWindow::drawDirection()
{
    directionPicture->setPixmap(QPixmap::fromImage(ActiveEditor::directionPicture(m_editor.direction())));
    directionLabel->setText(ActiveEditor::directionName(m_editor.direction()));
}

// Releases on the direction picture are always consumed. Strip events fall back to the base filter
// when stripEvent does not handle them. Panel events are matched to slots through the panels and
// slotImages arrays.
bool ActiveEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == directionPicture && event->type() == QEvent::MouseButtonRelease) {
        directionReleased(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    if (watched == stripView)
        return stripEvent(event) || QDialog::eventFilter(watched, event);
    for (int i = 0; i < 6; ++i) {
        if (watched != panels[size_t(i)] && watched != slotImages[size_t(i)])
            continue;
        const int slot = i + 1;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                enterFrameNumber(slot);
                return true;
            }
            break;
        case QEvent::ContextMenu: {
            // With no strip loaded the menu is swallowed without showing. "Очистить ячейку" sets
            // frame 0 and is enabled only when the slot holds a frame.
            if (!m_editor.stripLoaded())
                return true;
            QMenu menu(this);
            menu.addAction(QStringLiteral("Ввести номер кадра…"), this, [this, slot] { enterFrameNumber(slot); });
            menu.addAction(QStringLiteral("Очистить ячейку"), this, [this, slot] { setSlot(slot, 0); })
                ->setEnabled(m_editor.slotFrame(slot) > 0);
            menu.exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        // Both events return true, so the panel itself never handles them; only the frame MIME
        // type is accepted, so other drags show as refused.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(kFrameMime))
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!drop->mimeData()->hasFormat(kFrameMime))
                return true;
            drop->acceptProposedAction();
            // A payload that is not a number parses as 0, which dropFrame rejects as below 1.
            dropFrame(slot, drop->mimeData()->data(kFrameMime).toInt());
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Maps a view x back to strip pixels by dividing by the scale: at scale 0.5, x = 30 becomes strip
// x 60. It returns 0 before drawStrip has set a scale or when no strip is loaded, and callers
// treat 0 or less as "no frame".
int ActiveEditorWindow::stripFrameAt(QPoint pos) const
{
    if (!m_editor.stripLoaded() || m_stripScale <= 0)
        return 0;
    return m_editor.frameAt(int(pos.x() / m_stripScale));
}

// A left press remembers the frame under the cursor. Moving at least startDragDistance away starts
// a drag instead of a click, and a release over the same frame as the press counts as a click.
bool ActiveEditorWindow::stripEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressFrame = mouse->button() == Qt::LeftButton ? stripFrameAt(mouse->position().toPoint()) : 0;
        m_pressPos = mouse->position().toPoint();
        // Consumes only presses that land on a frame, so other presses still reach the label and
        // the scroll area.
        return m_pressFrame > 0;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressFrame <= 0 || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        // A frame dragged onto a slot.
        const int frame = m_pressFrame;
        // Cleared before the blocking exec, so the release that ends the drag finds 0 and is not
        // also taken as a click.
        m_pressFrame = 0;
        auto *data = new QMimeData;
        data->setData(kFrameMime, QByteArray::number(frame));
        auto *drag = new QDrag(stripView);
        drag->setMimeData(data);
        // frameRect takes a 0-based index, hence frame - 1; the drag image is the opaque frame
        // fitted into half a slot.
        drag->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(m_editor.strip().copy(m_editor.frameRect(frame - 1))))
                            .scaled(ActiveEditor::kSlotSize / 2, Qt::KeepAspectRatio));
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int frame = m_pressFrame;
        m_pressFrame = 0;
        if (mouse->button() != Qt::LeftButton || frame <= 0 || frame != stripFrameAt(mouse->position().toPoint()))
            return false;
        stripClick(frame);
        return true;
    }
    default:
        return false;
    }
}

// addFrame is tried first on a copy of the editor. When it returns 0 (all six slots full), only
// the hint changes and no undo step is recorded. Otherwise the same call is repeated on m_editor
// inside history.
void ActiveEditorWindow::stripClick(int frame)
{
    if (!m_editor.stripLoaded() || frame < 1)
        return;
    torvane::ActiveEditor probe = m_editor;
    if (probe.addFrame(frame) == 0) {
        hint->setText(QStringLiteral("Все шесть ячеек заняты. Перетащите кадр на ячейку, чтобы заменить её кадр, или "
                                     "очистите ячейку правой кнопкой."));
        return;
    }
    m_history.change(QStringLiteral("кадр"), [&] { m_editor.addFrame(frame); });
    renewal();
}

// Unlike a typed number, a dropped frame is checked against 1..frameCount before reaching setSlot.
void ActiveEditorWindow::dropFrame(int slot, int frame)
{
    if (!m_editor.stripLoaded() || frame < 1 || frame > m_editor.frameCount())
        return;
    setSlot(slot, frame);
}

// Setting the frame a slot already has records nothing, so no empty undo step appears; frame 0
// empties the slot.
void ActiveEditorWindow::setSlot(int slot, int frame)
{
    if (m_editor.slotFrame(slot) == frame)
        return;
    m_history.change(QStringLiteral("кадр"), [&] { m_editor.setSlotFrame(slot, frame); });
    renewal();
}

// The hint is written after renewal(), which would otherwise overwrite it with the general hint.
void ActiveEditorWindow::copyDirectionClick()
{
    m_history.change(QStringLiteral("кадры во всех направлениях"), [&] { m_editor.copyDirectionToOthers(); });
    renewal();
    hint->setText(QStringLiteral("Кадры направления «%1» (%2) скопированы в три других направления.")
                      .arg(ActiveEditor::directionName(m_editor.direction()), cbAnimation->currentText()));
}

void ActiveEditorWindow::clearSlotsClick()
{
    m_history.change(QStringLiteral("очистка ячеек"), [&] { m_editor.clearSlots(); });
    renewal();
}

// Nothing is recorded when the computed count is below 1 or equals the current one. refreshAll
// then redraws the frame lines for the new count.
void ActiveEditorWindow::squareFramesClick()
{
    const int count = m_editor.squareFrameCount();
    if (count < 1 || count == m_editor.frameCount())
        return;
    runEditorCommand(this, m_dialogs,
                     [&] { m_history.change(QStringLiteral("число кадров"), [&] { m_editor.setFrameCount(count); }); });
    refreshAll();
}

void ActiveEditorWindow::showHint()
{
    if (!m_editor.stripLoaded()) {
        hint->setText(QStringLiteral("Загрузите ленту кадров: Правка > Загрузить изображение. Кадры стоят на ней в "
                                     "ряд, слева направо."));
        return;
    }
    hint->setText(QStringLiteral("Направление «%1», анимация «%2». Щёлкните кадр на ленте, и он встанет в следующую "
                                 "пустую ячейку; перетащите кадр на ячейку, чтобы поставить его туда; Правка > Те же "
                                 "кадры во всех направлениях.")
                      .arg(ActiveEditor::directionName(m_editor.direction()), cbAnimation->currentText()));
}

// Cycles through filled slots only. With slots 2 and 5 filled and step -1, ticks show slot 2 (step
// 0), slot 5 (step 1), then slot 2 again. The modulo also folds a step left from a longer list
// back into range.
void ActiveEditorWindow::showNextPreviewFrame()
{
    QList<int> filled;
    for (int s = 1; s <= 6; ++s)
        if (m_editor.slotFrame(s) > 0)
            filled << s;
    if (filled.isEmpty() || !m_editor.stripLoaded()) {
        preview->clear();
        return;
    }
    m_previewStep = (m_previewStep + 1) % int(filled.size());
    preview->setPixmap(QPixmap::fromImage(m_editor.slotPicture(filled[m_previewStep])));
}

// The editor decides from the click position which side of the frame, and so which direction, was
// hit.
void ActiveEditorWindow::directionReleased(QPoint pos)
{
    m_editor.clickDirection(pos);
    drawDirection();
    renewal();
}

void ActiveEditorWindow::animationSelected()
{
    m_editor.setMode(cbAnimation->currentIndex() + 1);
    renewal();
}


void ActiveEditorWindow::animationChanged()
{
    animationSelected();
}

// Repaints the six slots from the editor, then restarts the preview at step -1 so the first filled
// slot shows at once. The timer runs only while a strip is loaded. It does not redraw the strip or
// the spin box; edits that change those need refreshAll().
void ActiveEditorWindow::renewal()
{
    for (int s = 1; s <= 6; ++s) {
        QLabel *image = slotImages[size_t(s - 1)];
        const QImage picture = m_editor.slotPicture(s);
        // Before a strip is loaded the panels stay empty.
        image->setVisible(!picture.isNull());
        if (!picture.isNull())
            image->setPixmap(QPixmap::fromImage(picture));
        QLabel *number = slotNumbers[size_t(s - 1)];
        const int frame = m_editor.slotFrame(s);
        // The number is shown only for a slot that has both a picture and a frame above 0.
        number->setVisible(!picture.isNull() && frame > 0);
        number->setText(QString::number(frame));
        number->adjustSize();
        number->raise();
    }
    m_previewStep = -1;
    showNextPreviewFrame();
    if (m_editor.stripLoaded())
        m_previewTimer.start();
    else
        m_previewTimer.stop();
    showHint();
}

// The dialog opens on the slot's current frame. Its value goes to setSlot, which skips only an
// unchanged value, with no 1..frameCount check here.
void ActiveEditorWindow::enterFrameNumber(int slot)
{
    if (!m_editor.stripLoaded())
        return;
    FrameNumberDialog dialog(this);
    // The number already there, to be corrected.
    dialog.frameNumber->setValue(m_editor.slotFrame(slot));
    dialog.frameNumber->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return;
    setSlot(slot, dialog.frameNumber->value());
}

// The scale is the smaller of fitting the height and capping the width. Enlarging uses fast
// scaling, which keeps pixels sharp, and shrinking uses smooth scaling. The loop stops once a
// frame's left edge falls past the shown width, so a frame count larger than the strip allows
// draws nothing off the pixmap.
void ActiveEditorWindow::drawStrip()
{
    if (!m_editor.stripLoaded())
        return;
    // The strip as high as the view, with a line between frames and each
    // frame's number as the frame dialog takes it.
    const QImage &strip = m_editor.strip();
    m_stripScale = std::min(double(kStripViewSize.height()) / std::max(1, strip.height()),
                            double(kStripLargestWidth) / std::max(1, strip.width()));
    // Both sides are kept at least 1 px, so a tiny strip never gives an empty pixmap.
    const QSize size(std::max(1, int(strip.width() * m_stripScale)), std::max(1, int(strip.height() * m_stripScale)));
    QPixmap shown = QPixmap::fromImage(torvane::opaqueBitmap(strip))
                        .scaled(size, Qt::IgnoreAspectRatio,
                                m_stripScale >= 1 ? Qt::FastTransformation : Qt::SmoothTransformation);
    QPainter p(&shown);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int f = 0; f < m_editor.frameCount(); ++f) {
        const int x = int(m_editor.frameRect(f).left() * m_stripScale);
        if (x >= shown.width())
            break;
        p.setPen(kFrameLineColor);
        if (f > 0)
            p.drawLine(x, 0, x, shown.height() - 1);
        const QString number = QString::number(f + 1);
        const QRect box(x + 1, 0, p.fontMetrics().horizontalAdvance(number) + 2, p.fontMetrics().height());
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, number);
    }
    p.end();
    stripView->setPixmap(shown);
    stripView->resize(shown.size());
}

// With no strip the scale drops to 0, which makes stripFrameAt report no frame. The signal blocker
// keeps setting the spin box from re-entering its valueChanged handler.
void ActiveEditorWindow::refreshAll()
{
    if (m_editor.stripLoaded()) {
        drawStrip();
    } else {
        stripView->clear();
        m_stripScale = 0;
    }
    {
        const QSignalBlocker block(seFrameCount);
        seFrameCount->setValue(m_editor.frameCount());
    }
    drawDirection();
    renewal();
}

void ActiveEditorWindow::undoClick()
{
    m_history.undo();
    refreshAll();
}

void ActiveEditorWindow::redoClick()
{
    m_history.redo();
    refreshAll();
}

// A failed open becomes an Error shown by runEditorCommand. On success the history is cleared and
// marked saved, so the opened object starts unmodified and earlier steps cannot be undone into it.
// refreshAll runs either way.
void ActiveEditorWindow::openClicked()
{
    if (!confirmClose(this, m_dialogs, m_history.isModified(), [this] { return saveClicked(); }))
        return;
    const QString file = m_dialogs.openFile(this, QStringLiteral("Открыть"), torvane::objectsFolder(m_programDir),
                                            objectfilters::active);
    if (file.isEmpty())
        return;
    runEditorCommand(this, m_dialogs, [&] {
        if (!m_editor.open(file, m_programDir))
            throw torvane::Error(
                QStringLiteral("Файл %1 не является файлом активного объекта: первая строка должна быть «active»")
                    .arg(QFileInfo(file).fileName()));
        m_history.stack().clear();
        m_history.saved();
    });
    refreshAll();
}

// Escape and the window close button pass through confirmClose as well, which may save first
// through saveClicked.
void ActiveEditorWindow::reject()
{
    if (confirmClose(this, m_dialogs, m_history.isModified(), [this] { return saveClicked(); }))
        QDialog::reject();
}

// The display refreshes only when runEditorCommand reports success, so a failed load leaves the
// view as it was.
void ActiveEditorWindow::loadPictureClicked()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::png);
    if (file.isEmpty())
        return;
    if (!runEditorCommand(this, m_dialogs,
                          [&] { m_history.change(QStringLiteral("загрузка изображения"), [&] { m_editor.loadStrip(file); }); }))
        return;
    refreshAll();
}

// requireStrip is handed over as a check before writing, and save writes the file itself. The
// history is marked saved only on success, and confirmClose uses the returned result to decide
// whether closing may go on.
bool ActiveEditorWindow::saveClicked()
{
    const bool saved = saveObjectWithPictures(
        this, m_dialogs, m_programDir, objectfilters::active, QStringLiteral("oba"),
        [this] { m_editor.requireStrip(); }, [this](const QString &file) { m_editor.save(file); });
    if (saved)
        m_history.saved();
    return saved;
}
