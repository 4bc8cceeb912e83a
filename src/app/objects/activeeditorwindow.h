#pragma once

#include "core/objects/activeeditor.h"
#include "core/objects/editorhistory.h"

#include <QDialog>
#include <QPoint>
#include <QTimer>

#include <array>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class StandardDialogs;

// The frame number dialog of the active object editor.
class FrameNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrameNumberDialog(QWidget *parent = nullptr);

    // "Да": closes the dialog confirming the number.
    void confirmClicked() { accept(); }

    QSpinBox *frameNumber = nullptr;
    QPushButton *confirmButton = nullptr;
};

// The active object editor: a strip of frames and, for each direction and
// mode, six animation slots holding frame numbers; saved as ".oba".
class ActiveEditorWindow : public QDialog {
    Q_OBJECT
public:
    ActiveEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    const torvane::ActiveEditor &editor() const { return m_editor; }
    // Strip, frame count and frames, one step each; clean when opened or saved.
    torvane::EditorHistory<torvane::ActiveEditor> &history() { return m_history; }

    // "Открыть": reads a ".oba" file back (strip, frame count, every frame).
    void openClicked();
    // "Отменить", "Повторить".
    void undoClick();
    void redoClick();
    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;

    // Button released at `pos` on the direction picture.
    void directionReleased(QPoint pos);
    // The mode list: refresh the slots.
    void animationSelected();
    void animationChanged();
    // Click on slot panel `slot` (1..6) or its picture: asks for the frame number.
    void enterFrameNumber(int slot);
    // "Загрузить изображение".
    void loadPictureClicked();
    // "Сохранить", asking first when the pictures belong to another object.
    // Returns whether it saved.
    bool saveClicked();
    // Shows the frames of the current direction and mode in the six slots.
    void renewal();

    // A click on frame `frame` (from 1) of the strip: it goes into the first
    // empty slot of the current direction and mode (all full: a hint says so).
    void stripClick(int frame);
    // Frame `frame` dragged from the strip onto slot `slot`.
    void dropFrame(int slot, int frame);
    // "Те же кадры во всех направлениях", "Очистить ячейки", "Квадратные кадры".
    void copyDirectionClick();
    void clearSlotsClick();
    void squareFramesClick();
    // Frame (from 1) under a point of the strip view, 0 beside the frames.
    int stripFrameAt(QPoint pos) const;

    QAction *openAction = nullptr, *saveAction = nullptr, *loadPictureAction = nullptr;
    QAction *undoAction = nullptr, *redoAction = nullptr;
    QAction *copyDirectionAction = nullptr, *clearSlotsAction = nullptr, *squareFramesAction = nullptr;
    QComboBox *cbAnimation = nullptr;
    QLabel *directionLabel = nullptr;        // name of the direction
    QLabel *preview = nullptr;           // the animation playing
    QLabel *hint = nullptr;              // what to do next
    QLabel *directionPicture = nullptr;          // direction picture
    QLabel *stripView = nullptr;            // strip view
    QSpinBox *seFrameCount = nullptr;    // "Количество кадров"
    std::array<QFrame *, 6> panels{};
    std::array<QLabel *, 6> slotImages{};
    std::array<QLabel *, 6> slotNumbers{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawStrip();
    bool stripEvent(QEvent *event);
    void setSlot(int slot, int frame);
    void showHint();
    void showNextPreviewFrame();
    void drawDirection();
    // Everything on screen follows the editor (after open, undo, redo).
    void refreshAll();

    QString m_programDir;
    StandardDialogs &m_dialogs;
    torvane::ActiveEditor m_editor;
    torvane::EditorHistory<torvane::ActiveEditor> m_history{m_editor};
    QScrollArea *m_stripScroll = nullptr;
    double m_stripScale = 0;             // shown strip / strip
    int m_pressFrame = 0;                // frame under the last press on the strip
    QPoint m_pressPos;
    QTimer m_previewTimer;
    int m_previewStep = -1;
};
