#pragma once

#include "core/model/project.h"
#include "core/model/objectfiles.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace torvane {

// The active object editor without its window: a strip of equally wide
// frames and the frame table of six slots for each direction and mode, saved
// as ".oba" with its two companion pictures.
//
// Directions: 1 right, 2 up, 3 left, 4 down. Modes 1..4. Slots 1..6. Frame
// numbers in the table count from 1; 0 or less means no frame.
class ActiveEditor {
public:
    static constexpr QSize kDirectionPictureSize{137, 129};
    static constexpr QSize kSlotSize{57, 57};
    static constexpr int kDefaultFrameCount = 16;
    static constexpr int kLineMargin = 20;         // direction line ends this far from the edge

    // Centre of the direction picture, each half rounded half to even.
    static QPoint centre(QSize picture);
    // The direction a button release at `click` selects: the axis on which the
    // click lies farther from the centre; `current` when both distances are equal.
    static int chooseDirection(int current, QPoint click, QSize picture = kDirectionPictureSize);
    // End of the line drawn from the centre for `direction`.
    static QPoint lineEnd(int direction, QSize picture = kDirectionPictureSize);
    // The direction picture: a black frame on white and a line from the centre
    // towards the direction.
    static QImage directionPicture(int direction, QSize picture = kDirectionPictureSize);

    int direction() const { return m_direction; }
    // Handles a button release on the direction picture.
    void clickDirection(QPoint click) { m_direction = chooseDirection(m_direction, click); }
    int mode() const { return m_mode; }
    // Selects mode 1..4; other values are ignored.
    void setMode(int mode);

    // Reads a strip and keeps it. Throws Error naming the file, leaving the
    // editor as it was; the frame table is kept either way.
    void loadStrip(const QString &path);
    void setStrip(const QImage &strip);
    bool stripLoaded() const { return !m_strip.isNull(); }
    const QImage &strip() const { return m_strip; }

    // The frame count: at least 1 (Error otherwise, value kept).
    void setFrameCount(int count);
    int frameCount() const { return m_frameCount; }
    // Strip width / frame count rounded half to even; 0 without a strip.
    int frameWidth() const;
    // Frame `f` counted from 0: from (f x frame width, 0), frame width x strip height.
    QRect frameRect(int f) const;

    // Frame number of `slot` at the current direction and mode.
    int slotFrame(int slot) const;
    // Stores `frame` as given for `slot` at the current direction and mode.
    void setSlotFrame(int slot, int frame);
    const Animation &frames() const { return m_frames; }

    // Frame number (from 1) under point `x` of the strip, 0 beside the frames.
    int frameAt(int x) const;
    // Puts `frame` into the first empty slot of the current direction and
    // mode; returns that slot, or 0 (nothing changed) when all six hold frames.
    int addFrame(int frame);
    // Empties the six slots of the current direction and mode.
    void clearSlots();
    // Gives every other direction the six slots of the current direction in
    // the current mode.
    void copyDirectionToOthers();
    // Frame count for square frames: strip width / strip height rounded half
    // to even, at least 1; 0 without a strip.
    int squareFrameCount() const;
    // Direction names for the window: "вправо", "вверх", "влево", "вниз".
    static QString directionName(int direction);

    // What slot panel `slot` shows (57 x 57): its frame stretched over the whole
    // picture, or a blank frame when the slot holds none. Parts of a frame
    // beyond the strip are white. Null while no strip is loaded.
    QImage slotPicture(int slot) const;

    // The ".oba" content as save writes it.
    ActiveObject object(const QString &objectFilePath) const;

    // Reads a ".oba" file back: its strip (companionPicturePath), the frame
    // count and the frame table. Returns false and changes nothing when the file
    // is no active object; throws Error (editor unchanged) when the file or its
    // strip cannot be read or its frame count is not positive.
    bool open(const QString &objectFilePath, const QString &programDir);

    // Throws Error saying that a strip must be loaded first, unless one is.
    void requireStrip() const;

    // Writes the ".oba" file and, beside it, the strip as base name + ".png"
    // and its first frame as base name + ".bmp". Throws Error (nothing
    // written) when no strip is loaded or a frame would be narrower than one
    // pixel, and Error when a file cannot be written.
    void save(const QString &objectFilePath) const;


    // Same state (the undo history compares them).
    bool operator==(const ActiveEditor &) const = default;
private:
    int m_direction = 1;
    int m_mode = 1;
    int m_frameCount = kDefaultFrameCount;
    QImage m_strip;
    QImage m_bitmap;       // opaque copy for drawing
    Animation m_frames;
};

} // namespace torvane
