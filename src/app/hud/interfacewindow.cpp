/*
 * Implements a dialog for designing the game's on-screen indicators and its title screen, with a
 * live preview of one screen size or of all of them side by side. InterfaceWindow keeps the
 * selected indicator, the shown size, the drag state and a cache of drawn level backgrounds. Every
 * change runs through edit or editSelected: the shown layout is changed inside a document change,
 * and refresh then rebuilds every control from the project. ScreenView paints screenPicture for
 * each shown size and turns mouse and arrow-key input into screen coordinates for screenPressed,
 * screenMoved, screenReleased and nudgeSelected. While refresh sets the controls, m_refreshing is
 * true so that their signals are not taken as edits.
 */
#include "app/hud/interfacewindow.h"

#include "core/hud/hudediting.h"
#include "core/hud/hudpaint.h"
#include "core/level/gameframe.h"
#include "core/model/document.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "app/common/editorcontext.h"
#include "app/common/standarddialogs.h"
#include "app/objects/objectwindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace torvane;

namespace {

// The indicator kinds offered, in this order, by both "Добавить" menus: the one in the menu bar
// and the one on the list's button.
constexpr hud::IndicatorKind kKinds[] = {hud::IndicatorKind::Lives, hud::IndicatorKind::Timer, hud::IndicatorKind::Score,
                                         hud::IndicatorKind::Ammo, hud::IndicatorKind::Weapon};
// Also the margin above the screens and, in relayout, on the right and below.
constexpr int kGap = 12;          // between screens side by side
// Height kept free under each screen for its size caption, both when painting and when sizing the
// view.
constexpr int kCaptionHeight = 18;
// Colour of the dashed frame drawn around the selected indicator in the single-screen view.
const QColor kSelectionColor{255, 200, 0};

// Formats a size as width x height, e.g. 320x240, for the size buttons.
QString sizeCaption(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Any value outside the three listed sizes gives an empty caption.
QString fontCaption(hud::FontSize font)
{
    switch (font) {
    case hud::FontSize::Small: return QStringLiteral("мелкий");
    case hud::FontSize::Medium: return QStringLiteral("средний");
    case hud::FontSize::Large: return QStringLiteral("крупный");
    }
    return {};
}

// One line of the indicator list: kind, then style and anchor, joined by a dash and a comma.
QString indicatorCaption(const hud::Indicator &i)
{
    return QStringLiteral("%1 — %2, %3").arg(hud::kindCaption(i.kind), hud::styleCaption(i.style), hud::anchorCaption(i.anchor));
}

} // namespace

// m_choices lists the game's own size first when it is not one of the preview sizes, then every
// preview size. Size button ids are indices into m_choices, so a game size of 256x192 that is not
// in kPreviewSizes gets id 0. The preview starts on the game size.
InterfaceWindow::InterfaceWindow(EditorContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_renderer(context.programDir())
{
    setWindowTitle(QStringLiteral("Интерфейс"));
    m_livesHeight = level::livesPictureHeight(context.project());
    const QSize game = level::gameScreen(context.project());
    // Without this check, a game size that is already a preview size would be offered twice.
    if (std::find(std::begin(hud::kPreviewSizes), std::end(hud::kPreviewSizes), game) == std::end(hud::kPreviewSizes))
        m_choices << game;
    for (QSize s : hud::kPreviewSizes)
        m_choices << s;
    m_screen = game;

    auto *menuBar = new QMenuBar(this);
    QMenu *indicatorMenu = menuBar->addMenu(QStringLiteral("Индикатор"));
    QMenu *addMenu = indicatorMenu->addMenu(QStringLiteral("Добавить"));
    for (hud::IndicatorKind kind : kKinds)
        addMenu->addAction(hud::kindCaption(kind), this, [this, kind] { addIndicator(kind); });
    QAction *deleteAction = indicatorMenu->addAction(QStringLiteral("Удалить"), this, &InterfaceWindow::deleteClicked);
    // Lets the Delete key remove the selected indicator from anywhere in the window.
    deleteAction->setShortcut(QKeySequence::Delete);
    QMenu *editMenu = menuBar->addMenu(QStringLiteral("Правка"));
    // Undo and redo go through undoClick and redoClick, so the cached level pictures are dropped
    // and the selection is clamped after each step.
    const UndoActions undo = addUndoActions(editMenu, m_context.document().undoStack(), [this] { undoClick(); },
                                            [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;

    // Sizes: one at a time, or all side by side.
    auto *sizes = new QHBoxLayout;
    sizeButtons = new QButtonGroup(this);
    for (int i = 0; i < m_choices.size(); ++i) {
        const QSize s = m_choices[i];
        // The game's size is marked "(игра)" and starts out checked.
        auto *b = new QRadioButton(s == game ? QStringLiteral("%1 (игра)").arg(sizeCaption(s)) : sizeCaption(s));
        b->setChecked(s == game);
        sizeButtons->addButton(b, i);
        sizes->addWidget(b);
    }
    auto *all = new QRadioButton(QStringLiteral("все рядом"));
    // The "all side by side" button has id -2, since ids from 0 up are indices into m_choices;
    // refresh uses the same -2 to check it again.
    sizeButtons->addButton(all, -2);
    sizes->addWidget(all);
    sizes->addStretch();
    // Ids from 0 up pick one size from m_choices; the id -2 shows all preview sizes.
    connect(sizeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if (id >= 0)
            showScreen(m_choices.value(id));
        else
            showAllSizes();
    });

    // ScreenView calls back into this window for everything it draws, so it is built after
    // m_choices and m_screen are set.
    view = new ScreenView(*this);
    auto *scroll = new QScrollArea;
    scroll->setWidget(view);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setMinimumSize(392, 462);

    auto *screenColumn = new QVBoxLayout;
    screenColumn->addLayout(sizes);
    screenColumn->addWidget(scroll, 1);

    pages = new QTabWidget;
    auto *indicators = new QWidget;
    auto *title = new QWidget;
    pages->addTab(indicators, QStringLiteral("Индикаторы"));
    pages->addTab(title, QStringLiteral("Заставка"));
    buildPanel(indicators, title);
    // The preview depends on the current tab (titleShown), so switching tabs repaints it.
    connect(pages, &QTabWidget::currentChanged, this, [this] { refresh(); });

    auto *close = new QPushButton(QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    pages->setMaximumWidth(430);
    auto *panelColumn = new QVBoxLayout;
    panelColumn->addWidget(pages, 1);
    panelColumn->addWidget(close, 0, Qt::AlignRight);

    auto *body = new QHBoxLayout;
    body->addLayout(screenColumn, 1);
    body->addLayout(panelColumn);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);

    // Starts with an empty level cache and selects the first indicator, or none if the layout has
    // none. select calls refresh, which fills every control for the first time.
    drawLevel();
    select(hudLayout().indicators.isEmpty() ? -1 : 0);
}

InterfaceWindow::~InterfaceWindow() = default;

// Builds the two tab pages and connects each control to one named undo step. Combo box activated
// signals fire only on user choice, but spin box valueChanged also fires when refresh sets a
// value, so those handlers test m_refreshing.
void InterfaceWindow::buildPanel(QWidget *indicators, QWidget *title)
{
    indicatorList = new QListWidget;
    indicatorList->setMinimumHeight(60);
    indicatorList->setMaximumHeight(100);
    // refresh clears and refills this list, which emits currentRowChanged. The guard keeps that
    // from calling select, and so refresh, again.
    connect(indicatorList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing)
            select(row);
    });
    addButton = new QPushButton(QStringLiteral("Добавить"));
    auto *addMenu = new QMenu(addButton);
    for (hud::IndicatorKind kind : kKinds)
        addMenu->addAction(hud::kindCaption(kind), this, [this, kind] { addIndicator(kind); });
    addButton->setMenu(addMenu);
    deleteButton = new QPushButton(QStringLiteral("Удалить"));
    connect(deleteButton, &QPushButton::clicked, this, &InterfaceWindow::deleteClicked);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(deleteButton);
    listButtons->addStretch();

    // Makes a spin box that commits a whole typed number at once, so typing 120 is one edit and
    // not three.
    auto spin = [](int lo, int hi) {
        auto *s = new QSpinBox;
        s->setRange(lo, hi);
        // One step per value entered, not per digit typed.
        s->setKeyboardTracking(false);
        return s;
    };
    styleBox = new QComboBox;
    anchorBox = new QComboBox;
    // Lists every anchor from value 0 up to BottomRight, each with its int value as item data,
    // which refresh looks up with findData.
    for (int a = 0; a <= int(hud::Anchor::BottomRight); ++a)
        anchorBox->addItem(hud::anchorCaption(hud::Anchor(a)), a);
    dxSpin = spin(-1000, 1000);
    dySpin = spin(-1000, 1000);
    pictureBox = new QComboBox;
    captionEdit = new QLineEdit;
    colorButton = new QPushButton;
    fontBox = new QComboBox;
    // Item data is the FontSize as int, read back when the box is activated.
    for (hud::FontSize f : {hud::FontSize::Small, hud::FontSize::Medium, hud::FontSize::Large})
        fontBox->addItem(fontCaption(f), int(f));
    countBox = new QComboBox;
    // Item data is the countDown flag: index 0 counts up, index 1 counts down, matching what
    // refresh sets.
    countBox->addItem(QStringLiteral("вверх от 0"), false);
    countBox->addItem(QStringLiteral("вниз до 0"), true);
    secondsSpin = spin(0, hud::kMaxSeconds);
    maximumSpin = spin(1, hud::kMaxMaximum);
    bandSpin = spin(0, hud::kMaxBand);
    // At 0 the box shows this text instead of the number: no band, so indicators are drawn over
    // the game.
    bandSpin->setSpecialValueText(QStringLiteral("0 — поверх игры"));

    auto *properties = new QGroupBox(QStringLiteral("Свойства индикатора"));
    auto *form = new QFormLayout(properties);
    // Lays widgets out in one row; labels keep their natural width (stretch 0) and the other
    // widgets share the rest.
    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *r = new QHBoxLayout;
        for (QWidget *w : widgets)
            r->addWidget(w, w->inherits("QLabel") ? 0 : 1);
        return r;
    };
    form->addRow(QStringLiteral("Вид:"), styleBox);
    form->addRow(QStringLiteral("Привязка:"), anchorBox);
    dxSpin->setToolTip(QStringLiteral("по горизонтали, внутрь экрана от привязки"));
    dySpin->setToolTip(QStringLiteral("по вертикали, внутрь экрана от привязки"));
    form->addRow(QStringLiteral("Отступы x, y:"), row({dxSpin, dySpin}));
    form->addRow(QStringLiteral("Рисунок:"), pictureBox);
    form->addRow(QStringLiteral("Подпись:"), captionEdit);
    form->addRow(QStringLiteral("Цвет:"), row({colorButton, new QLabel(QStringLiteral("шрифт")), fontBox}));
    form->addRow(QStringLiteral("Счёт:"), row({countBox, new QLabel(QStringLiteral("секунд")), secondsSpin}));
    form->addRow(QStringLiteral("Наибольшее:"), maximumSpin);
    maximumSpin->setToolTip(QStringLiteral("Значение, при котором полоса заполнена"));
    auto *bandRow = new QFormLayout;
    bandRow->addRow(QStringLiteral("Полоса внизу экрана, высота:"), bandSpin);

    auto *indicatorsLayout = new QVBoxLayout(indicators);
    indicatorsLayout->addWidget(indicatorList);
    indicatorsLayout->addLayout(listButtons);
    indicatorsLayout->addWidget(properties);
    indicatorsLayout->addLayout(bandRow);
    indicatorsLayout->addStretch();

    titlePictureBox = new QComboBox;
    subtitleEdit = new QLineEdit;
    subtitleEdit->setPlaceholderText(QStringLiteral("Нажмите клавишу"));
    gameNameLabel = new QLabel;
    gameNameLabel->setWordWrap(true);
    auto *titleForm = new QFormLayout;
    titleForm->addRow(QStringLiteral("Рисунок заставки:"), titlePictureBox);
    titleForm->addRow(QStringLiteral("Строка под названием:"), subtitleEdit);
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->addLayout(titleForm);
    titleLayout->addWidget(gameNameLabel);
    titleLayout->addStretch();

    // Each control is one step when the designer changes it.
    connect(styleBox, &QComboBox::activated, this, [this] {
        // Item data is the IndicatorStyle as int; refresh fills the box only with the styles that
        // fit the selected kind.
        const auto style = hud::IndicatorStyle(styleBox->currentData().toInt());
        editSelected(QStringLiteral("вид индикатора"), [style](hud::Indicator &i) { i.style = style; });
    });
    connect(anchorBox, &QComboBox::activated, this, [this] {
        const auto anchor = hud::Anchor(anchorBox->currentData().toInt());
        editSelected(QStringLiteral("привязка индикатора"), [anchor](hud::Indicator &i) { i.anchor = anchor; });
    });
    connect(dxSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            editSelected(QStringLiteral("отступ индикатора"), [v](hud::Indicator &i) { i.dx = v; });
    });
    connect(dySpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            editSelected(QStringLiteral("отступ индикатора"), [v](hud::Indicator &i) { i.dy = v; });
    });
    connect(pictureBox, &QComboBox::activated, this, [this] {
        // Picture entries carry file names as strings, and only the last entry, "другой рисунок…",
        // carries an int. Its data type alone tells the file dialog choice apart from a file name.
        if (pictureBox->currentData().typeId() == QMetaType::Int) {
            pictureFromFile(false);
            return;
        }
        const QString name = pictureBox->currentData().toString();
        editSelected(QStringLiteral("рисунок индикатора"), [name](hud::Indicator &i) { i.picture = name; });
    });
    connect(captionEdit, &QLineEdit::editingFinished, this, [this] {
        const QString text = captionEdit->text();
        editSelected(QStringLiteral("подпись индикатора"), [text](hud::Indicator &i) { i.caption = text; });
    });
    connect(colorButton, &QPushButton::clicked, this, &InterfaceWindow::colorClicked);
    connect(fontBox, &QComboBox::activated, this, [this] {
        const auto font = hud::FontSize(fontBox->currentData().toInt());
        editSelected(QStringLiteral("шрифт индикатора"), [font](hud::Indicator &i) { i.font = font; });
    });
    connect(countBox, &QComboBox::activated, this, [this] {
        const bool down = countBox->currentData().toBool();
        editSelected(QStringLiteral("направление счёта"), [down](hud::Indicator &i) { i.countDown = down; });
    });
    connect(secondsSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            editSelected(QStringLiteral("секунды таймера"), [v](hud::Indicator &i) { i.seconds = v; });
    });
    connect(maximumSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            editSelected(QStringLiteral("наибольшее значение"), [v](hud::Indicator &i) { i.maximum = v; });
    });
    connect(bandSpin, &QSpinBox::valueChanged, this, [this](int v) {
        // This handler goes through edit, which does not test m_refreshing, so this check alone
        // keeps refresh's setValue from creating an undo step.
        if (!m_refreshing)
            edit(QStringLiteral("высота полосы"), [v](hud::HudLayout &l) { l.band = v; });
    });
    connect(titlePictureBox, &QComboBox::activated, this, [this] {
        // Same rule as the indicator picture box: int data means "pick a file", string data is a
        // picture name.
        if (titlePictureBox->currentData().typeId() == QMetaType::Int) {
            pictureFromFile(true);
            return;
        }
        const QString name = titlePictureBox->currentData().toString();
        edit(QStringLiteral("рисунок заставки"), [name](hud::HudLayout &l) { l.title.picture = name; });
    });
    connect(subtitleEdit, &QLineEdit::editingFinished, this, [this] {
        const QString text = subtitleEdit->text();
        edit(QStringLiteral("строка под названием"), [text](hud::HudLayout &l) { l.title.subtitle = text; });
    });
}

// The layout the window shows and edits, computed by level::layoutShown from the project and the
// lives picture height. Every call works it out again from the current project.
hud::HudLayout InterfaceWindow::hudLayout() const
{
    const Project &p = m_context.project();
    return level::layoutShown(p, m_livesHeight);
}

// Index 1 is the "Заставка" tab, the second page added in the constructor.
bool InterfaceWindow::titleShown() const
{
    return pages->currentIndex() == 1;
}

// Any index outside the current indicators means no selection: with 3 indicators, select(3) and
// select(-5) both give -1. Then the whole panel is refreshed.
void InterfaceWindow::select(int index)
{
    const int count = int(hudLayout().indicators.size());
    m_selected = index >= 0 && index < count ? index : -1;
    refresh();
}

void InterfaceWindow::showScreen(QSize size)
{
    m_screen = size;
    m_allSizes = false;
    refresh();
}

void InterfaceWindow::showAllSizes()
{
    m_allSizes = true;
    refresh();
}

// The "all" view shows only kPreviewSizes, so a game size that is not among them appears only when
// shown alone.
QList<QSize> InterfaceWindow::shownScreens() const
{
    if (!m_allSizes)
        return {m_screen};
    return QList<QSize>(std::begin(hud::kPreviewSizes), std::end(hud::kPreviewSizes));
}

// Runs the change as one named document step inside runCommand. It starts from the layout as
// shown, hands it to the caller's change, and then stores the result in the project's hud. If the
// change throws, as addIndicator does at the limit, the lambda leaves before p.hud is written.
// refresh runs either way.
void InterfaceWindow::edit(const QString &name, const std::function<void(hud::HudLayout &)> &change)
{
    m_context.runCommand([&] {
        m_context.document().change(name, [&](Project &p) {
            hud::HudLayout l = level::layoutShown(p, m_livesHeight);
            change(l);
            p.hud = l;
        });
    });
    refresh();
}

// Does nothing while refresh is filling controls or when nothing is selected. The index is copied
// before the edit, and the bounds check skips the change if the layout has fewer indicators than
// the selection assumes.
void InterfaceWindow::editSelected(const QString &name, const std::function<void(hud::Indicator &)> &change)
{
    if (m_refreshing || m_selected < 0)
        return;
    const int index = m_selected;
    edit(name, [&](hud::HudLayout &l) {
        if (index < l.indicators.size())
            change(l.indicators[index]);
    });
}

// Refuses a new indicator once the layout holds kMaxIndicators by throwing Error inside the
// change, so added stays -1 and the selection is left alone. Otherwise the new indicator becomes
// the last one and is selected.
void InterfaceWindow::addIndicator(hud::IndicatorKind kind)
{
    int added = -1;
    edit(QStringLiteral("новый индикатор"), [&](hud::HudLayout &l) {
        if (l.indicators.size() >= hud::kMaxIndicators)
            throw Error(QStringLiteral("Индикаторов не может быть больше %1").arg(hud::kMaxIndicators));
        // Clear of those laid out, on the screen the designer looks at.
        const hud::Indicator fresh = hud::newIndicator(kind);
        // Appended before the preview values are computed, so previewValues sees the layout with
        // the new indicator in it.
        l.indicators.append(fresh);
        const hud::HudValues values = hud::previewValues(l);
        const auto pictures = [this](const QString &f) { return picture(f); };
        QList<QRect> taken;
        // n + 1 < size skips the last entry, the new indicator, so taken holds only the rectangles
        // of the ones already there, measured on the screen size in view.
        for (qsizetype n = 0; n + 1 < l.indicators.size(); ++n) {
            const hud::Indicator &i = l.indicators[n];
            taken << hud::indicatorRect(i, hud::indicatorSize(i, values, pictures, m_screen), m_screen);
        }
        l.indicators.last() = hud::placedApart(fresh, hud::indicatorSize(fresh, values, pictures, m_screen), taken, m_screen);
        added = int(l.indicators.size()) - 1;
    });
    if (added >= 0)
        select(added);
}

// Removes the selected indicator, then selects the one that took its place, or the new last one.
// With 3 indicators, deleting index 2 selects 1; deleting the only one selects -1.
void InterfaceWindow::deleteClicked()
{
    if (m_selected < 0)
        return;
    const int index = m_selected;
    edit(QStringLiteral("удаление индикатора"), [index](hud::HudLayout &l) {
        if (index < l.indicators.size())
            l.indicators.removeAt(index);
    });
    select(std::min(index, int(hudLayout().indicators.size()) - 1));
}

void InterfaceWindow::colorClicked()
{
    if (m_selected < 0)
        return;
    // The colour dialog opens on the indicator's current colour; nothing changes if it is
    // cancelled.
    const std::optional<QColor> chosen = m_context.dialogs().color(this, QColor::fromRgb(hudLayout().indicators[m_selected].color));
    if (!chosen)
        return;
    // Keeps only the red, green and blue bytes and drops alpha, so the stored colour always fits
    // in 0xFFFFFF.
    const QRgb rgb = chosen->rgb() & 0xFFFFFF;
    editSelected(QStringLiteral("цвет индикатора"), [rgb](hud::Indicator &i) { i.color = rgb; });
}

// After undo the restored layout may have fewer indicators. select clamps the old selection to
// them and refreshes, and drawLevel first drops the cached level pictures.
void InterfaceWindow::undoClick()
{
    m_context.document().undo();
    drawLevel();
    select(m_selected);
}

void InterfaceWindow::redoClick()
{
    m_context.document().redo();
    drawLevel();
    select(m_selected);
}

// Dragging works only on the indicator page with a single screen shown. A press selects the
// indicator under the point, or none, and starts a document step that screenReleased commits. It
// also records the press point and the indicator's top-left, so moves are relative to both.
void InterfaceWindow::screenPressed(QPoint at)
{
    if (titleShown() || m_allSizes)
        return;
    const int index = hud::indicatorAt(indicatorRects(m_screen), at);
    select(index);
    if (index < 0)
        return;
    m_carrying = m_context.document().begin();
    m_carryFrom = at;
    m_carryOrigin = indicatorRects(m_screen)[index].topLeft();
}

// The new top-left is the original top-left plus the mouse travel since the press. From (10,20), a
// press at (15,25) and a move to (30,25) give (25,20). movedTo turns this into the indicator's
// stored distances. The change has no name because it is part of the step opened in screenPressed.
void InterfaceWindow::screenMoved(QPoint at)
{
    if (!m_carrying || m_selected < 0)
        return;
    const int index = m_selected;
    const QSize screen = m_screen;
    const QPoint topLeft = m_carryOrigin + (at - m_carryFrom);
    m_context.runCommand([&] {
        m_context.document().change({}, [&](Project &p) {
            hud::HudLayout l = level::layoutShown(p, m_livesHeight);
            hud::Indicator &i = l.indicators[index];
            i = hud::movedTo(i, topLeft, shownSize(i, screen), screen);
            p.hud = l;
        });
    });
    // Only what a move changes: the distances and the screen (the whole panel,
    // with the listing of the objects folder, follows at the release).
    const hud::Indicator &moved = hudLayout().indicators[index];
    // Only the distance spins are updated; m_refreshing keeps their valueChanged from starting
    // separate edits in the middle of the drag.
    m_refreshing = true;
    dxSpin->setValue(moved.dx);
    dySpin->setValue(moved.dy);
    m_refreshing = false;
    view->update();
}

// Arrow-key moves are ignored during a mouse drag. Each key press is its own undo step, starting
// from the indicator's current top-left on the shown screen size.
void InterfaceWindow::nudgeSelected(QPoint delta)
{
    if (m_selected < 0 || m_carrying)
        return;
    const QSize screen = m_screen;
    const QPoint topLeft = indicatorRects(screen)[m_selected].topLeft() + delta;
    editSelected(QStringLiteral("перемещение индикатора"), [this, topLeft, screen](hud::Indicator &i) {
        i = hud::movedTo(i, topLeft, shownSize(i, screen), screen);
    });
}

// Closes the drag as one undo step, however many moves it took. The full refresh, skipped during
// the moves, runs here.
void InterfaceWindow::screenReleased()
{
    if (!m_carrying)
        return;
    m_carrying = false;
    m_context.document().commit(QStringLiteral("перемещение индикатора"));
    refresh();
}

// Falls back to the project folder's name when the game has no name set.
QString InterfaceWindow::gameName() const
{
    const Project &p = m_context.project();
    return p.game.name.isEmpty() ? QFileInfo(p.projectDir).fileName() : p.game.name;
}

// The file dialog opens in the program's images folder. takeLayoutPicture returns the name the
// layout then stores. If the dialog is cancelled or the command fails, refresh puts the combo box
// back from "другой рисунок…" to the layout's current picture.
void InterfaceWindow::pictureFromFile(bool forTitle)
{
    const QString file = m_context.dialogs().openFile(
        this, forTitle ? QStringLiteral("Рисунок заставки") : QStringLiteral("Рисунок индикатора"),
        joinPath(m_context.programDir(), QStringLiteral("images")), QStringLiteral("рисунок PNG (*.png)"));
    QString name;
    if (file.isEmpty()
        || !m_context.runCommand([&] { name = hud::takeLayoutPicture(m_context.project().projectDir, file); })) {
        refresh(); // the box shows the picture the layout has again
        return;
    }
    if (forTitle)
        edit(QStringLiteral("рисунок заставки"), [name](hud::HudLayout &l) { l.title.picture = name; });
    else
        editSelected(QStringLiteral("рисунок индикатора"), [name](hud::Indicator &i) { i.picture = name; });
}

QImage InterfaceWindow::picture(const QString &fileName) const
{
    return m_renderer.projectPicture(m_context.project(), fileName);
}

// Size of an indicator as drawn with the layout's preview values and pictures, on the given screen
// size.
QSize InterfaceWindow::shownSize(const hud::Indicator &indicator, QSize screen) const
{
    return hud::indicatorSize(indicator, hud::previewValues(hudLayout()), [this](const QString &f) { return picture(f); },
                              screen);
}

// One rectangle per indicator, in layout order, so a rectangle's index is the indicator's index
// for hit tests and the selection frame.
QList<QRect> InterfaceWindow::indicatorRects(QSize size) const
{
    QList<QRect> rects;
    for (const hud::Indicator &i : hudLayout().indicators)
        rects << hud::indicatorRect(i, shownSize(i, size), size);
    return rects;
}

// Only empties the cache; levelPicture draws each background again the next time it is needed.
void InterfaceWindow::drawLevel()
{
    m_levelPictures.clear();
}

QImage InterfaceWindow::levelPicture(QSize size) const
{
    // Texts and bars on the screen lie inside the play area of each screen
    // size, so the level is drawn for each size and band.
    const hud::HudLayout shown = hudLayout();
    // Cache key of size and band, e.g. "320x240/16": a different band changes the play area and so
    // needs its own picture.
    const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(shown.band);
    if (const auto found = m_levelPictures.constFind(key); found != m_levelPictures.constEnd())
        return *found;
    QImage image(level::kMinLevelSide, level::kMinLevelSide, QImage::Format_RGB32);
    Project &project = m_context.project();
    const int width = project.screenWidth, height = project.screenHeight;
    const std::optional<hud::HudLayout> own = project.hud;
    // The renderer reads the screen size and hud from the project, so both are set for this
    // preview and restored right after the draw.
    project.screenWidth = size.width();
    project.screenHeight = size.height();
    project.hud = shown;
    m_context.runCommand([&] {
        level::Overlay overlay;
        overlay.gameView = true;
        m_renderer.draw(project, overlay, image);
    });
    project.screenWidth = width;
    project.screenHeight = height;
    project.hud = own;
    // Problems collected by this draw are discarded so the preview does not report them.
    m_renderer.takeProblems(); // the level editor reports unreadable pictures
    m_levelPictures.insert(key, image);
    return image;
}

// Draws one preview screen: the title screen on the title tab, or otherwise the level clipped to
// the play area of the first frame with the HUD painted over the whole screen. The background is
// the surround colour wherever nothing is drawn.
QImage InterfaceWindow::screenPicture(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(level::kSurroundColor));
    QPainter p(&image);
    const hud::PictureSource pictures = [this](const QString &f) { return picture(f); };
    const hud::HudLayout l = hudLayout();
    if (titleShown()) {
        hud::drawTitle(p, l.title, gameName(), size, pictures);
        return image;
    }
    const Project &project = m_context.project();
    const level::GameFrame frame = level::firstFrame(project.current(), size, m_livesHeight, l);
    // Clipped to the play area so the level does not spill into a band below it.
    p.setClipRect(QRect(QPoint(0, 0), frame.play()));
    p.drawImage(QPoint(0, 0), levelPicture(size), frame.playRect());
    p.setClipping(false);
    hud::drawHud(p, l, size, hud::previewValues(l), pictures);
    return image;
}

// Rebuilds every control from the project with m_refreshing set, so none of the setters below
// count as edits. A selection past the end moves to the last indicator, or to -1 if there are
// none.
void InterfaceWindow::refresh()
{
    m_refreshing = true;
    const hud::HudLayout l = hudLayout();
    if (m_selected >= l.indicators.size())
        m_selected = int(l.indicators.size()) - 1;

    indicatorList->clear();
    for (const hud::Indicator &i : l.indicators)
        indicatorList->addItem(indicatorCaption(i));
    indicatorList->setCurrentRow(m_selected);

    // The pictures of the project's objects.
    QStringList names;
    const Project &project = m_context.project();
    // Picture names are the PNG files in the project's objects folder, sorted by name without
    // regard to case; without an open project the list is empty.
    if (project.isOpen())
        names = QDir(joinPath(project.projectDir, QStringLiteral("objects")))
                    .entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Fills a picture box: "(нет)" with empty-string data, the folder's files, the current picture
    // marked missing if its file is absent, and the entry for another file.
    auto fillPictures = [&names](QComboBox *box, const QString &current) {
        box->clear();
        box->addItem(QStringLiteral("(нет)"), QString());
        for (const QString &n : names)
            box->addItem(n, n);
        if (!current.isEmpty() && !names.contains(current))
            box->addItem(QStringLiteral("%1 (нет файла)").arg(current), current);
        // Data of another type than the names': a picture from anywhere.
        box->addItem(QStringLiteral("другой рисунок…"), 0);
        // findData returns -1 when nothing matches, and std::max turns that into index 0, "(нет)".
        // An empty current picture matches "(нет)" itself.
        box->setCurrentIndex(std::max(0, box->findData(current)));
    };

    const bool has = m_selected >= 0;
    // With no selection a default Indicator fills the controls, which are then all disabled.
    const hud::Indicator shown = has ? l.indicators[m_selected] : hud::Indicator();
    for (QWidget *w : std::initializer_list<QWidget *>{styleBox, anchorBox, dxSpin, dySpin, pictureBox, captionEdit, colorButton,
                                                       fontBox, countBox, secondsSpin, maximumSpin, deleteButton})
        w->setEnabled(has);
    styleBox->clear();
    // Only the styles that fit the indicator's kind are offered; an unknown style falls back to
    // the first entry.
    for (hud::IndicatorStyle s : hud::fittingStyles(shown.kind))
        styleBox->addItem(hud::styleCaption(s), int(s));
    styleBox->setCurrentIndex(std::max(0, styleBox->findData(int(shown.style))));
    anchorBox->setCurrentIndex(anchorBox->findData(int(shown.anchor)));
    dxSpin->setValue(shown.dx);
    dySpin->setValue(shown.dy);
    fillPictures(pictureBox, shown.picture);
    captionEdit->setText(shown.caption);
    // The button shows the colour only where there is one to choose: painted,
    // a disabled button would look like one that can be pressed.
    const QColor color = QColor::fromRgb(shown.color);
    const bool colored = has && shown.style == hud::IndicatorStyle::Number;
    colorButton->setText(colored ? color.name().toUpper() : QStringLiteral("—"));
    // The text is black on light colours (lightness above 128) and white on dark ones, so the hex
    // value stays readable.
    colorButton->setStyleSheet(colored ? QStringLiteral("background-color: %1; color: %2")
                                             .arg(color.name(), color.lightness() > 128 ? QStringLiteral("black")
                                                                                        : QStringLiteral("white"))
                                       : QString());
    fontBox->setCurrentIndex(fontBox->findData(int(shown.font)));
    countBox->setCurrentIndex(shown.countDown ? 1 : 0);
    secondsSpin->setValue(shown.seconds);
    maximumSpin->setValue(shown.maximum);
    // What applies to the kind and style.
    const bool number = shown.style == hud::IndicatorStyle::Number;
    const bool timer = shown.kind == hud::IndicatorKind::Timer;
    // Caption, colour and font apply only to the number style, and the picture only to the other
    // styles.
    captionEdit->setEnabled(has && number);
    colorButton->setEnabled(has && number);
    fontBox->setEnabled(has && number);
    pictureBox->setEnabled(has && !number);
    countBox->setEnabled(has && timer);
    secondsSpin->setEnabled(has && timer);
    // The maximum applies only to bars, and not to the lives kind.
    maximumSpin->setEnabled(has && shown.style == hud::IndicatorStyle::Bar && shown.kind != hud::IndicatorKind::Lives);
    bandSpin->setValue(l.band);

    fillPictures(titlePictureBox, l.title.picture);
    subtitleEdit->setText(l.title.subtitle);
    gameNameLabel->setText(QStringLiteral("Название игры: «%1». Его задают в «Файл» > «Настройки игры».").arg(gameName()));

    // Checks the button for the current view: -2 for all sizes, else m_screen's index in
    // m_choices. A size not in m_choices gives -1, which has no button, so nothing is checked.
    if (const int id = m_allSizes ? -2 : int(m_choices.indexOf(m_screen)); sizeButtons->button(id))
        sizeButtons->button(id)->setChecked(true);
    m_refreshing = false;
    // The view is resized for the screens now shown before it repaints.
    view->relayout();
    view->update();
}

// ScreenView

ScreenView::ScreenView(InterfaceWindow &window) : QWidget(), m_window(window)
{
    // With tracking off, move events arrive only while a button is held. Click focus lets arrow
    // keys reach this view once it has been clicked.
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
}

void ScreenView::keyPressEvent(QKeyEvent *event)
{
    // Shift moves 10 pixels per key press instead of 1.
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    default:
        // Other keys go to the default handler so they are not swallowed.
        QWidget::keyPressEvent(event);
        return;
    }
    m_window.nudgeSelected(delta);
}

// A single screen no larger than 208 on both sides is drawn at double size: 160x144 becomes
// 320x288, while 256x192 stays at 1.
int ScreenView::zoomFor(QSize size, bool single)
{
    return single && size.height() <= 208 && size.width() <= 208 ? 2 : 1;
}

// Screens sit left to right, kGap apart and kGap from the top, each at its own zoom.
QList<QRect> ScreenView::screenAreas() const
{
    const QList<QSize> screens = m_window.shownScreens();
    QList<QRect> areas;
    int x = kGap;
    for (QSize s : screens) {
        const int zoom = zoomFor(s, screens.size() == 1);
        areas << QRect(QPoint(x, kGap), s * zoom);
        x += s.width() * zoom + kGap;
    }
    return areas;
}

// The view is the union of the screen areas plus a gap right and below and room for the captions,
// so the scroll area can show all of it.
void ScreenView::relayout()
{
    QRect all;
    for (const QRect &r : screenAreas())
        all |= r;
    setFixedSize(all.right() + 1 + kGap, all.bottom() + 1 + kGap + kCaptionHeight);
}

void ScreenView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QList<QSize> screens = m_window.shownScreens();
    const QList<QRect> areas = screenAreas();
    for (int n = 0; n < screens.size(); ++n) {
        const QRect area = areas[n];
        p.drawImage(area, m_window.screenPicture(screens[n]));
        p.setPen(Qt::black);
        // The border lies one pixel outside the screen so it does not cover the picture.
        p.drawRect(area.adjusted(-1, -1, 0, 0));
        p.drawText(QRect(area.left(), area.bottom() + 2, area.width(), kCaptionHeight), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("%1x%2").arg(screens[n].width()).arg(screens[n].height()));
        // The selection frame appears only on the indicator page, in the single-screen view, with
        // an indicator selected.
        if (m_window.titleShown() || screens.size() != 1 || m_window.selected() < 0)
            continue;
        const QList<QRect> rects = m_window.indicatorRects(screens[n]);
        if (m_window.selected() >= rects.size())
            continue;
        const int zoom = zoomFor(screens[n], true);
        const QRect r = rects[m_window.selected()];
        // Maps the indicator's screen rectangle into the widget: scaled by the zoom and moved to
        // the screen area's corner.
        const QRect shown(area.topLeft() + r.topLeft() * zoom, r.size() * zoom);
        p.setPen(QPen(kSelectionColor, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(shown.adjusted(-2, -2, 1, 1));
    }
}

// Maps a widget point to screen pixels, only when a single screen is shown. Without clamp, points
// outside the screen are rejected. With it they pass through, so a drag can go beyond the edge,
// giving negative or too-large coordinates.
std::optional<QPoint> ScreenView::screenPoint(QPoint widgetPoint, bool clamp) const
{
    const QList<QSize> screens = m_window.shownScreens();
    if (screens.size() != 1)
        return std::nullopt;
    const QRect area = screenAreas().value(0);
    if (!clamp && !area.contains(widgetPoint))
        return std::nullopt;
    const int zoom = zoomFor(screens[0], true);
    const QPoint p = widgetPoint - area.topLeft();
    // Negative offsets round down instead of toward zero. At zoom 2, x = -1 gives -((1 + 1) / 2) =
    // -1, where plain division would give 0 and treat it as the first column.
    return QPoint(p.x() >= 0 ? p.x() / zoom : -((-p.x() + zoom - 1) / zoom), p.y() >= 0 ? p.y() / zoom : -((-p.y() + zoom - 1) / zoom));
}

void ScreenView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only left-button presses inside the screen start a selection or a drag.
    if (const auto at = screenPoint(event->position().toPoint(), false))
        m_window.screenPressed(*at);
}

void ScreenView::mouseMoveEvent(QMouseEvent *event)
{
    // Outside points are allowed here so a drag continues past the screen; screenMoved ignores
    // moves when no drag is in progress.
    if (const auto at = screenPoint(event->position().toPoint(), true))
        m_window.screenMoved(*at);
}

void ScreenView::mouseReleaseEvent(QMouseEvent *event)
{
    // Any left-button release ends a drag; screenReleased does nothing if none was started.
    if (event->button() == Qt::LeftButton)
        m_window.screenReleased();
}
