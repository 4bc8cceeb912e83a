/*
 * Implements the active object editor dialog and the small frame number dialog it opens.
 * TfmCreateActive builds a menu, an animation mode list, a clickable direction picture, the strip
 * view with its frame count, and six clickable slot panels, all showing a torvane::ActiveEditor.
 * Strip loading, frame count and slot frame changes go through the EditorHistory. refreshAll()
 * redraws everything from the editor after undo, redo, open and loading. Mode and direction
 * changes call the editor directly and redraw only the direction and slots. Clicks on the
 * direction picture and the panels arrive through eventFilter.
 */
#include "objects/createactive.h"

#include "model/error.h"
#include "model/filenames.h"
#include "objects/objectwindows.h"
#include "objects/pictures.h"
#include "shell/standarddialogs.h"

#include <QAction>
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

// Fixed size of the strip view; drawStrip scales the strip to fit inside it, keeping its aspect
// ratio.
constexpr QSize kStripViewSize{385, 41};
// Colour of the separator lines drawn between frames on the shown strip.
const QColor kFrameLineColor(255, 0, 255);

} // namespace

TfmNumberCadre::TfmNumberCadre(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Введите номер кадра"));
    seNumberCadre = new QSpinBox;
    // The full int range lets any number be typed; PanelClick hands it to the editor unchanged.
    seNumberCadre->setRange(INT_MIN, INT_MAX);
    seNumberCadre->setValue(0);
    SpeedButton1 = new QPushButton(QStringLiteral("Да"));
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmNumberCadre::SpeedButton1Click);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(seNumberCadre, 1);
    layout->addWidget(SpeedButton1);
    seNumberCadre->setFocus();
    seNumberCadre->selectAll();
}

TfmCreateActive::TfmCreateActive(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Создание активного объекта"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    N2 = file->addAction(QStringLiteral("Открыть"), this, &TfmCreateActive::N2Click);
    // N4Click's result is dropped here; confirmClose below uses it to learn whether saving
    // succeeded.
    N4 = file->addAction(QStringLiteral("Сохранить"), this, [this] { N4Click(); });
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    undoAction = edit->addAction(QStringLiteral("Отменить"), this, &TfmCreateActive::undoClick);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = edit->addAction(QStringLiteral("Повторить"), this, &TfmCreateActive::redoClick);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    // After every stack index change the undo and redo items are enabled only when a step is
    // available and titled with its name, e.g. "Отменить: кадр".
    connect(&m_history.stack(), &QUndoStack::indexChanged, this, [this] {
        const QUndoStack &stack = m_history.stack();
        undoAction->setEnabled(stack.canUndo());
        redoAction->setEnabled(stack.canRedo());
        undoAction->setText(stack.canUndo() ? QStringLiteral("Отменить: %1").arg(stack.undoText())
                                            : QStringLiteral("Отменить"));
        redoAction->setText(stack.canRedo() ? QStringLiteral("Повторить: %1").arg(stack.redoText())
                                            : QStringLiteral("Повторить"));
    });
    edit->addSeparator();
    N5 = edit->addAction(QStringLiteral("Загрузить изображение"), this, &TfmCreateActive::N5Click);

    // "Анимация": mode list, the fixed number of directions, the speed.
    cbAnimation = new QComboBox;
    // Item order matters: cbAnimationSelect passes index + 1 to setMode, so "Спокойствие" is mode
    // 1 and "Уничтожение" mode 4.
    cbAnimation->addItems({QStringLiteral("Спокойствие"), QStringLiteral("Перемещение"), QStringLiteral("Атака"),
                           QStringLiteral("Уничтожение")});
    cbAnimation->setCurrentIndex(0);
    // activated also fires when the shown item is picked again; currentIndexChanged also fires for
    // changes made from code. A user picking a different item triggers both, so setMode runs twice
    // with the same value.
    connect(cbAnimation, &QComboBox::activated, this, &TfmCreateActive::cbAnimationSelect);
    connect(cbAnimation, &QComboBox::currentIndexChanged, this, &TfmCreateActive::cbAnimationChange);
    auto *directions = new QGroupBox(QStringLiteral("Количество направлений"));
    auto *four = new QRadioButton(QStringLiteral("4"));
    four->setChecked(true);
    (new QVBoxLayout(directions))->addWidget(four);
    // The direction count and speed groups are shown but disabled, fixed at four directions.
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
    imCourse = new QLabel;
    imCourse->setFixedSize(ActiveEditor::kDirectionPictureSize);
    // Mouse releases on the direction picture are handled in eventFilter.
    imCourse->installEventFilter(this);
    auto *course = new QGroupBox(QStringLiteral("Направление"));
    (new QVBoxLayout(course))->addWidget(imCourse);

    // "Исходные данные": the strip and the frame count.
    Image1 = new QLabel;
    Image1->setFixedSize(kStripViewSize);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    seFrameCount = new QSpinBox;
    seFrameCount->setRange(1, 9999);
    seFrameCount->setValue(ActiveEditor::kDefaultFrameCount);
    connect(seFrameCount, &QSpinBox::valueChanged, this, [this](int n) {
        // Equal values record nothing, so only a real change becomes the "число кадров" step.
        if (n == m_editor.frameCount())
            return;
        runEditorCommand(this, m_dialogs,
                         [&] { m_history.change(QStringLiteral("число кадров"), [&] { m_editor.setFrameCount(n); }); });
        refreshAll();
    });
    auto *source = new QGroupBox(QStringLiteral("Исходные данные"));
    auto *sourceLayout = new QGridLayout(source);
    sourceLayout->addWidget(Image1, 0, 0, 1, 2);
    sourceLayout->addWidget(new QLabel(QStringLiteral("Количество кадров")), 1, 0);
    sourceLayout->addWidget(seFrameCount, 1, 1, Qt::AlignLeft);

    // "Анимационная последовательность": six slot panels.
    auto *sequence = new QGroupBox(QStringLiteral("Анимационная последовательность"));
    auto *sequenceLayout = new QHBoxLayout(sequence);
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QFrame;
        // Each panel is two pixels larger than a slot picture so the label placed at (1, 1) sits
        // inside the panel frame.
        panel->setFixedSize(ActiveEditor::kSlotSize + QSize(2, 2));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // Both panel and label get the filter, so a click lands on PanelClick whether the slot
        // shows a picture or is empty.
        panel->installEventFilter(this);
        auto *image = new QLabel(panel);
        image->setGeometry(QRect(QPoint(1, 1), ActiveEditor::kSlotSize));
        image->installEventFilter(this);
        // Labels start hidden; renewal() shows each once the editor has a picture for its slot.
        image->hide();
        panels[size_t(i)] = panel;
        slotImages[size_t(i)] = image;
        sequenceLayout->addWidget(panel);
    }
    sequenceLayout->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(animation);
    top->addWidget(course);
    top->addWidget(source, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(sequence);

    // Shows the editor's starting direction before any click.
    drawDirection();
}

void TfmCreateActive::drawDirection()
{
    imCourse->setPixmap(QPixmap::fromImage(ActiveEditor::directionPicture(m_editor.direction())));
}

bool TfmCreateActive::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any button on the direction picture is consumed and forwarded.
    if (watched == imCourse && event->type() == QEvent::MouseButtonRelease) {
        imCourseMouseUp(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    // Panels react to left releases only and pass slot numbers 1 to 6, matching the editor's
    // slots.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 6; ++i) {
            if (watched == panels[size_t(i)] || watched == slotImages[size_t(i)]) {
                PanelClick(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmCreateActive::imCourseMouseUp(QPoint pos)
{
    // The editor picks the direction from the click point; the direction picture and the six slots
    // are then redrawn from it.
    m_editor.clickDirection(pos);
    drawDirection();
    renewal();
}

void TfmCreateActive::cbAnimationSelect()
{
    m_editor.setMode(cbAnimation->currentIndex() + 1);
    renewal();
}

void TfmCreateActive::cbAnimationChange()
{
    cbAnimationSelect();
}

void TfmCreateActive::renewal()
{
    // Slots are numbered 1..6 for the editor and 0..5 in the arrays.
    for (int s = 1; s <= 6; ++s) {
        QLabel *image = slotImages[size_t(s - 1)];
        const QImage picture = m_editor.slotPicture(s);
        // Before a strip is loaded the panels stay empty.
        image->setVisible(!picture.isNull());
        if (!picture.isNull())
            image->setPixmap(QPixmap::fromImage(picture));
    }
}

void TfmCreateActive::PanelClick(int slot)
{
    // Without a strip there are no frames to choose, so clicks do nothing.
    if (!m_editor.stripLoaded())
        return;
    TfmNumberCadre dialog(this);
    // The number already there, to be corrected.
    dialog.seNumberCadre->setValue(m_editor.slotFrame(slot));
    dialog.seNumberCadre->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog records the "кадр" step; cancelling leaves the slot unchanged.
    m_history.change(QStringLiteral("кадр"), [&] { m_editor.setSlotFrame(slot, dialog.seNumberCadre->value()); });
    renewal();
}

void TfmCreateActive::drawStrip()
{
    if (!m_editor.stripLoaded())
        return;
    // The strip as shown, with a line between frames and each frame's number
    // as the frame dialog takes it.
    QPixmap shown = QPixmap::fromImage(torvane::opaqueBitmap(m_editor.strip()))
                        .scaled(kStripViewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Shown-to-real width ratio for placing separators: a 770 x 60 strip shown as 385 x 30 gives
    // 0.5, so a frame starting at x = 100 gets its line at 50. max(1) avoids division by zero.
    const double scale = double(shown.width()) / std::max(1, m_editor.strip().width());
    QPainter p(&shown);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    for (int f = 0; f < m_editor.frameCount(); ++f) {
        const int x = int(m_editor.frameRect(f).left() * scale);
        p.setPen(kFrameLineColor);
        // No line before the first frame, which starts at the left edge.
        if (f > 0)
            p.drawLine(x, 0, x, shown.height() - 1);
        const QString number = QString::number(f + 1);
        // A white box just wider than the number keeps it readable over any picture.
        const QRect box(x + 1, 0, p.fontMetrics().horizontalAdvance(number) + 2, p.fontMetrics().height());
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, number);
    }
    Image1->setPixmap(shown);
}

void TfmCreateActive::refreshAll()
{
    if (m_editor.stripLoaded())
        drawStrip();
    else
        Image1->clear();
    {
        // The blocker keeps setValue from reaching the valueChanged handler, so redrawing records
        // no frame-count step.
        const QSignalBlocker block(seFrameCount);
        seFrameCount->setValue(m_editor.frameCount());
    }
    drawDirection();
    renewal();
}

void TfmCreateActive::undoClick()
{
    m_history.undo();
    refreshAll();
}

void TfmCreateActive::redoClick()
{
    m_history.redo();
    refreshAll();
}

void TfmCreateActive::N2Click()
{
    // confirmClose is given N4Click as its save action; when it returns false nothing is opened.
    if (!confirmClose(this, m_dialogs, m_history.isModified(), [this] { return N4Click(); }))
        return;
    const QString file = m_dialogs.openFile(this, QStringLiteral("Открыть"), torvane::objectsFolder(m_programDir),
                                            objectfilters::active);
    if (file.isEmpty())
        return;
    runEditorCommand(this, m_dialogs, [&] {
        // A file the editor rejects becomes an error naming it; otherwise the history is emptied
        // and marked clean, since the opened file is now the saved state.
        if (!m_editor.open(file, m_programDir))
            throw torvane::Error(
                QStringLiteral("Файл %1 не является файлом активного объекта: первая строка должна быть «active»")
                    .arg(QFileInfo(file).fileName()));
        m_history.stack().clear();
        m_history.saved();
    });
    // Runs after a failed open too, redrawing whatever the editor holds.
    refreshAll();
}

void TfmCreateActive::reject()
{
    if (confirmClose(this, m_dialogs, m_history.isModified(), [this] { return N4Click(); }))
        QDialog::reject();
}

void TfmCreateActive::N5Click()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::png);
    if (file.isEmpty())
        return;
    // When the command fails the screen is left untouched.
    if (!runEditorCommand(this, m_dialogs,
                          [&] { m_history.change(QStringLiteral("загрузка изображения"), [&] { m_editor.loadStrip(file); }); }))
        return;
    refreshAll();
}

bool TfmCreateActive::N4Click()
{
    // Saving stops before the file dialog when requireStrip fails.
    if (!runEditorCommand(this, m_dialogs, [&] { m_editor.requireStrip(); }))
        return false;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Сохранить как"), torvane::objectsFolder(m_programDir),
                                            objectfilters::active, QStringLiteral("oba"));
    // A cancelled dialog or a refused owner question returns false, which confirmClose sees as a
    // failed save.
    if (file.isEmpty() || !confirmPictureOwners(this, m_dialogs, m_programDir, file))
        return false;
    const bool saved = runEditorCommand(this, m_dialogs, [&] { m_editor.save(file, m_programDir); });
    if (saved)
        m_history.saved();
    return saved;
}
