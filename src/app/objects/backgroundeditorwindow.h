#pragma once

#include "core/objects/backgroundeditor.h"
#include "core/objects/editorhistory.h"

#include <QDialog>
#include <QPixmap>

#include <functional>

class CellGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class StandardDialogs;

// The background editor: cuts a tile sheet into tiles, paints them into a map
// and saves the map as a ".obf" file with its companion pictures.
class BackgroundEditorWindow : public QDialog {
    Q_OBJECT
public:
    // `programDir` holds images/ (start of the picture dialog) and objects/
    // (where the file dialogs start).
    BackgroundEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    const torvane::BackgroundEditor &editor() const { return m_editor; }
    // Painting, erasing, cutting, map sizes and clearing, one step each (a
    // stroke of the pointer is one step); clean when opened or saved.
    torvane::EditorHistory<torvane::BackgroundEditor> &history() { return m_history; }

    // "Отменить", "Повторить".
    void undoClick();
    void redoClick();

    // "Открыть": reads a ".obf" file back into the editor.
    void openClicked();
    // "Сохранить": writes the ".obf" file and its two pictures, asking first
    // when the pictures belong to another object. Returns whether it saved.
    bool saveClicked();
    // "Импорт из Tiled…": reads a ".tmx" map (sheet, map, solid tiles) into
    // the editor as one step; what the map held beyond that is told after.
    void importTiledClicked();
    // "Экспорт в Tiled…": writes the object as a ".tmx" map with its sheet
    // beside it, asking before it replaces another picture of that name.
    void exportTiledClicked();
    // "загрузить изображение": loads a tile sheet, then cuts (also after a
    // cancelled dialog).
    void loadPictureClicked();
    // "разбить изображение".
    void cutPictureClicked();
    // "очистить поле".
    void clearMapClicked();
    // Frames across or down changed: cut again.
    void cutChanged();
    // Tile width or height typed in points: the frame counts follow, then cut.
    void tileSizeChanged();
    // Picks the tile of a palette cell, or toggles its solid mark while
    // solidModeBox is checked.
    void paletteCellSelected(int column, int row);
    // A map cell selected (click or arrow keys): the picked tile replaces what
    // the cell held.
    void mapCellSelected(int column, int row);
    // Pointer strokes over the map: the left button paints every cell it
    // passes, the right button erases; a stroke is one step.
    void mapStrokeStarted(int column, int row, Qt::MouseButton button);
    void mapStrokeEntered(int column, int row, Qt::MouseButton button);
    void mapStrokeEnded();
    // Map columns / rows changed (arrow buttons, or a typed number confirmed).
    void mapColumnsChanged();
    void mapRowsChanged();

    // Cuts the picture and shows the new tiles in both grids.
    void recut();
    // Draws the 137 x 129 preview of the map.
    QImage preview() const { return m_editor.preview(); }

    // Controls, for the handlers and tests.
    QAction *openAction = nullptr, *saveAction = nullptr, *loadPictureAction = nullptr;
    QAction *cutPictureAction = nullptr, *clearMapAction = nullptr;
    QAction *importTiledAction = nullptr, *exportTiledAction = nullptr;
    QAction *undoAction = nullptr, *redoAction = nullptr;
    CellGrid *paletteGrid = nullptr;   // tile palette
    CellGrid *mapGrid = nullptr;   // map
    QSpinBox *framesAcrossField = nullptr, *framesDownField = nullptr;   // frames across, down
    QSpinBox *mapColumnsField = nullptr, *mapRowsField = nullptr;   // map columns, rows
    QSpinBox *tileWidthEdit = nullptr, *tileHeightEdit = nullptr;   // tile size in points
    QLabel *cutInfo = nullptr;       // status: picture, tile size, tiles
    QComboBox *mapZoom = nullptr;    // 100..400 % of the map on screen
    // While checked, a palette click marks its tile solid or clears the mark
    // (one step each) instead of picking it; the map tints solid cells.
    QCheckBox *solidModeBox = nullptr;
    QLabel *sheetView = nullptr;        // loaded picture (its upper left corner)
    QLabel *pickedTileView = nullptr;        // picked tile

    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;

private:
    void pictureChanged();
    void showSizes();
    void refreshGrids();
    void showPickedTile();
    QSize paletteCellSize() const;
    void fitPaletteView();
    // After a step or its undo: everything on screen follows the editor.
    void refreshAll();
    void edit(const QString &name, const std::function<void()> &change);

    QString m_programDir;
    StandardDialogs &m_dialogs;
    torvane::BackgroundEditor m_editor;
    torvane::EditorHistory<torvane::BackgroundEditor> m_history{m_editor};
    QPixmap m_bitmap;                // opaque copy of the picture for drawing
    QImage m_shownPicture;           // the picture m_bitmap was made from
    QScrollArea *m_paletteScroll = nullptr;
    QScrollArea *m_mapScroll = nullptr;
};
