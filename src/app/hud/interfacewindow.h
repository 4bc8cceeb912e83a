#pragma once

#include "core/model/hudlayout.h"
#include "core/level/levelrenderer.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>

#include <functional>
#include <optional>

class EditorContext;
class QAction;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class ScreenView;

// "Редакторы" > "Интерфейс": the game's indicators and its title screen laid
// out on the phone screen, over the first frame of the current level. The
// indicators are added, selected, dragged, anchored and deleted, their
// properties set in the panel beside the screen; the screen is shown at the
// game's size or at any of hud::kPreviewSizes, or at all of those side by side.
// Every edit is one undoable step of the project's document; a project without
// a layout shows what the game draws without one (level::layoutShown) and gets
// its own layout, starting from that, with the first edit.
class InterfaceWindow : public QDialog {
    Q_OBJECT
public:
    explicit InterfaceWindow(EditorContext &context, QWidget *parent = nullptr);
    ~InterfaceWindow() override;

    // The layout shown: the project's, else what the game draws without one.
    torvane::hud::HudLayout hudLayout() const;
    // Index of the selected indicator in the layout, -1 for none.
    int selected() const { return m_selected; }
    void select(int index);
    // The screen edited, and every screen shown (one, or all sizes side by side).
    QSize screen() const { return m_screen; }
    void showScreen(QSize size);
    void showAllSizes();
    QList<QSize> shownScreens() const;
    // The title screen instead of the indicators (the "Заставка" page).
    bool titleShown() const;

    // "Добавить": a new indicator of `kind` (hud::newIndicator), clear of
    // those laid out on the shown screen (hud::placedApart), selected.
    void addIndicator(torvane::hud::IndicatorKind kind);
    // "Удалить": the selected indicator.
    void deleteClicked();
    // "Отменить", "Повторить": a step of the project's history.
    void undoClick();
    void redoClick();

    // The pointer over the edited screen, in its pixels: a press selects the
    // indicator under it (none: no selection) and starts carrying it, each
    // move carries it by as much as the pointer moved, the release ends the
    // move as one step.
    void screenPressed(QPoint at);
    void screenMoved(QPoint at);
    void screenReleased();
    // The arrow keys over the screen: the selected indicator moved by `delta`
    // pixels (its anchor stays), one step per key.
    void nudgeSelected(QPoint delta);

    // The picture of a screen of `size` as the window shows it, without the
    // selection frame: the level's first frame, then the indicators or the
    // title screen.
    QImage screenPicture(QSize size) const;
    // Where each indicator lies on a screen of `size`.
    QList<QRect> indicatorRects(QSize size) const;

    // The panel.
    QTabWidget *pages = nullptr;                 // "Индикаторы", "Заставка"
    QListWidget *indicatorList = nullptr;
    QPushButton *addButton = nullptr, *deleteButton = nullptr;
    QComboBox *styleBox = nullptr, *anchorBox = nullptr, *pictureBox = nullptr, *fontBox = nullptr,
              *countBox = nullptr;
    QSpinBox *dxSpin = nullptr, *dySpin = nullptr, *secondsSpin = nullptr, *maximumSpin = nullptr,
             *bandSpin = nullptr;
    QLineEdit *captionEdit = nullptr;
    QPushButton *colorButton = nullptr;
    QComboBox *titlePictureBox = nullptr;
    QLineEdit *subtitleEdit = nullptr;
    QLabel *gameNameLabel = nullptr;
    QButtonGroup *sizeButtons = nullptr;         // id: index in screenChoices(), -1 for all sizes
    QAction *undoAction = nullptr, *redoAction = nullptr;
    ScreenView *view = nullptr;

    // The sizes offered: the game's own first when it is none of kPreviewSizes.
    const QList<QSize> &screenChoices() const { return m_choices; }

private:
    void buildPanel(QWidget *indicators, QWidget *title);
    // Runs `change` on the project's layout (the default one when it has none)
    // as one step named `name`, then shows the result.
    void edit(const QString &name, const std::function<void(torvane::hud::HudLayout &)> &change);
    void editSelected(const QString &name, const std::function<void(torvane::hud::Indicator &)> &change);
    void colorClicked();
    // "другой рисунок…" of a picture box: a PNG chosen anywhere is taken into
    // the project's objects (hud::takeLayoutPicture) and becomes the selected
    // indicator's picture, or the title's.
    void pictureFromFile(bool forTitle);
    // Controls and screens follow the layout.
    void refresh();
    // The level changed (undo, redo): its pictures are drawn again.
    void drawLevel();
    // The current level in the game's view for a screen of `size` with the band shown.
    QImage levelPicture(QSize size) const;
    QString gameName() const;
    QSize shownSize(const torvane::hud::Indicator &indicator, QSize screen) const;
    QImage picture(const QString &fileName) const;

    EditorContext &m_context;
    mutable torvane::level::LevelRenderer m_renderer;
    mutable QHash<QString, QImage> m_levelPictures;   // levelPicture by size and band
    int m_livesHeight = 0;
    QList<QSize> m_choices;
    QSize m_screen;
    bool m_allSizes = false;
    int m_selected = -1;
    bool m_refreshing = false;
    // Carrying an indicator: where the pointer took it and where it was.
    bool m_carrying = false;
    QPoint m_carryFrom;
    QPoint m_carryOrigin;
};

// The screens of the interface window side by side, each captioned with its
// size; the pointer reaches the window on the edited one (in its pixels).
class ScreenView : public QWidget {
    Q_OBJECT
public:
    explicit ScreenView(InterfaceWindow &window);

    // Pixels of the widget per screen pixel for a screen of `size`.
    static int zoomFor(QSize size, bool single);
    // The rectangle of the widget one screen takes, in order of shownScreens().
    QList<QRect> screenAreas() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Arrows move the selected indicator by a pixel, with Shift by ten.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The pixel of the edited screen under a widget point; nullopt outside it.
    std::optional<QPoint> screenPoint(QPoint widgetPoint, bool clamp) const;

    InterfaceWindow &m_window;
};
