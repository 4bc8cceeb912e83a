#pragma once

#include "objects/backgroundeditor.h"

#include <QDialog>
#include <QPixmap>

class CellGrid;
class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class StandardDialogs;

// The background editor: cuts a tile sheet into tiles, paints them into a map
// and saves the map as a ".obf" file with its companion pictures.
class TfmNewFon : public QDialog {
    Q_OBJECT
public:
    // `programDir` holds images/ (start of the picture dialog) and objects/
    // (start of the file dialogs, where the companion pictures go).
    TfmNewFon(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    const torvane::BackgroundEditor &editor() const { return m_editor; }

    // "Открыть": reads a ".obf" file back into the editor.
    void N2Click();
    // "Сохранить": writes the ".obf" file and its two pictures.
    void N3Click();
    // "загрузить изображение": loads a tile sheet, then cuts (also after a
    // cancelled dialog).
    void N5Click();
    // "разбить изображение".
    void N6Click();
    // "очистить поле".
    void N8Click();
    // Frames across or down changed: cut again.
    void SpinEdit1Change();
    void DrawGrid1SelectCell(int column, int row);
    void DrawGrid2SelectCell(int column, int row);
    // Map columns / rows changed through the arrow buttons.
    void SpinEdit3Change();
    void SpinEdit4Change();
    // Keyboard guard of the map size fields: a key switches the field's link
    // off; its release sets the field back to 1 and the link on again, so that
    // only the arrow buttons change the map.
    void SpinEdit3KeyDown();
    void SpinEdit3KeyUp();
    void SpinEdit4KeyDown();
    void SpinEdit4KeyUp();

    // Cuts the picture and shows the new tiles in both grids.
    void obnov();
    // Draws the 137 x 129 preview of the map.
    QImage pereris() const { return m_editor.pereris(); }

    // Controls, for the handlers and tests.
    QAction *N2 = nullptr, *N3 = nullptr, *N5 = nullptr, *N6 = nullptr, *N8 = nullptr;
    CellGrid *DrawGrid1 = nullptr;   // tile palette
    CellGrid *DrawGrid2 = nullptr;   // map
    QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;   // frames across, down
    QSpinBox *SpinEdit3 = nullptr, *SpinEdit4 = nullptr;   // map columns, rows
    QLabel *Image1 = nullptr;        // loaded picture (its upper left corner)
    QLabel *Image2 = nullptr;        // picked tile

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureChanged();
    void showSizes();
    void refreshGrids();

    QString m_programDir;
    StandardDialogs &m_dialogs;
    torvane::BackgroundEditor m_editor;
    QPixmap m_bitmap;                // opaque copy of the picture for drawing
    bool m_columnsLink = true, m_rowsLink = true;
    QScrollArea *m_paletteScroll = nullptr;
    QScrollArea *m_mapScroll = nullptr;
};
