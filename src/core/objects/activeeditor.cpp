/*
 * Holds the state of an editor for an animated object: a picture strip cut into frames of equal
 * width, and a table m_frames giving, for each animation slot, direction and mode, which frame
 * shows. Slot reads and writes use the current m_direction and m_mode, so changing either selects
 * the part of the table the slot methods touch. Slots hold frame numbers from 1, with 0 or less
 * meaning empty, while frameRect() takes a 0-based index. open() fills the state from an object
 * file and its companion picture; save() checks the strip and frame width, then writes the object
 * file and companion pictures.
 */
#include "core/objects/activeeditor.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/numbers.h"
#include "core/objects/pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace torvane {

QPoint ActiveEditor::centre(QSize picture)
{
    // Halves round to even: width 5 gives 2, width 7 gives 4.
    return QPoint(roundHalfEven(picture.width() / 2.0), roundHalfEven(picture.height() / 2.0));
}

int ActiveEditor::chooseDirection(int current, QPoint click, QSize picture)
{
    // The larger offset from the centre wins: 1 right, 2 up (y grows downward), 3 left, 4 down; a
    // click on a diagonal or on the centre keeps `current`. In a 40×40 picture, a click at (30,25)
    // gives dx 10, dy 5, so 1.
    const QPoint c = centre(picture);
    const int dx = click.x() - c.x();
    const int dy = click.y() - c.y();
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (dx > 0 && ax > ay)
        return 1;
    if (dx < 0 && ax > ay)
        return 3;
    if (dy < 0 && ay > ax)
        return 2;
    if (dy > 0 && ay > ax)
        return 4;
    return current;
}

QPoint ActiveEditor::lineEnd(int direction, QSize picture)
{
    const QPoint c = centre(picture);
    switch (direction) {
    case 2: return QPoint(c.x(), kLineMargin);
    case 3: return QPoint(kLineMargin, c.y());
    case 4: return QPoint(c.x(), picture.height() - kLineMargin);
    // Any direction other than 2..4 draws toward the right, as 1 does.
    default: return QPoint(picture.width() - kLineMargin, c.y());
    }
}

QImage ActiveEditor::directionPicture(int direction, QSize picture)
{
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Shrunk by one point so the right and bottom edges fall inside the image.
    p.drawRect(QRect(QPoint(0, 0), picture - QSize(1, 1)));
    p.drawLine(centre(picture), lineEnd(direction, picture));
    return image;
}

void ActiveEditor::setMode(int mode)
{
    // A mode outside 1..limits::modes is ignored without error.
    if (mode >= 1 && mode <= limits::modes)
        m_mode = mode;
}

void ActiveEditor::loadStrip(const QString &path)
{
    setStrip(loadPicture(path));
}

void ActiveEditor::setStrip(const QImage &strip)
{
    m_strip = strip;
    // m_bitmap is always derived from the current strip; a null strip clears both.
    m_bitmap = strip.isNull() ? QImage() : opaqueBitmap(strip);
}

void ActiveEditor::setFrameCount(int count)
{
    if (count < 1)
        throw Error(QStringLiteral("Количество кадров %1: должно быть не меньше 1").arg(count));
    m_frameCount = count;
}

int ActiveEditor::frameWidth() const
{
    if (!stripLoaded())
        return 0;
    // A strip 100 wide with 3 frames gives 33, so the last column lies in no frame.
    return roundHalfEven(double(m_strip.width()) / m_frameCount);
}

QRect ActiveEditor::frameRect(int f) const
{
    const int w = frameWidth();
    // `f` counts from 0, so frame 0 starts at x = 0.
    return QRect(f * w, 0, w, m_strip.height());
}

int ActiveEditor::slotFrame(int slot) const
{
    return m_frames.at(slot, m_direction, m_mode);
}

void ActiveEditor::setSlotFrame(int slot, int frame)
{
    m_frames.at(slot, m_direction, m_mode) = frame;
}

int ActiveEditor::frameAt(int x) const
{
    const int w = frameWidth();
    // Gives the 1-based frame under `x`, or 0 with no strip, left of it, past the last frame or
    // past the strip; with width 100 and 3 frames, x = 99 gives f = 3 and so 0.
    if (w < 1 || x < 0)
        return 0;
    const int f = x / w;
    return f < m_frameCount && x < m_strip.width() ? f + 1 : 0;
}

int ActiveEditor::addFrame(int frame)
{
    // Fills the first empty slot of the current direction and mode and returns its number, or 0
    // when all are in use.
    for (int slot = 1; slot <= limits::animationSlots; ++slot) {
        if (slotFrame(slot) <= 0) {
            setSlotFrame(slot, frame);
            return slot;
        }
    }
    return 0;
}

void ActiveEditor::clearSlots()
{
    for (int slot = 1; slot <= limits::animationSlots; ++slot)
        setSlotFrame(slot, 0);
}

void ActiveEditor::copyDirectionToOthers()
{
    // Copies each slot of the current direction into the other directions of the current mode; the
    // d != m_direction test skips the source itself.
    for (int d = 1; d <= limits::directions; ++d)
        for (int slot = 1; slot <= limits::animationSlots && d != m_direction; ++slot)
            m_frames.at(slot, d, m_mode) = m_frames.at(slot, m_direction, m_mode);
}

int ActiveEditor::squareFrameCount() const
{
    if (!stripLoaded())
        return 0;
    // Frame count if frames were square: a 100×30 strip gives 3; a height of 0 counts as 1 and the
    // result is at least 1.
    return std::max(1, roundHalfEven(double(m_strip.width()) / std::max(1, m_strip.height())));
}

QString ActiveEditor::directionName(int direction)
{
    switch (direction) {
    case 1: return QStringLiteral("вправо");
    case 2: return QStringLiteral("вверх");
    case 3: return QStringLiteral("влево");
    case 4: return QStringLiteral("вниз");
    default: return {};
    }
}

QImage ActiveEditor::slotPicture(int slot) const
{
    if (!stripLoaded())
        return {};
    QImage image(kSlotSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A filled slot shows its frame stretched over kSlotSize; an empty one shows a white box with
    // a border.
    const int f = slotFrame(slot) - 1;
    if (f >= 0) {
        drawStretched(image, image.rect(), m_bitmap, frameRect(f), false);
    } else {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawRect(QRect(QPoint(0, 0), kSlotSize - QSize(1, 1)));
    }
    return image;
}

ActiveObject ActiveEditor::object(const QString &objectFilePath) const
{
    ActiveObject o;
    o.picture = pictureNameFor(objectFilePath);
    o.frameCount = m_frameCount;
    o.frameWidth = frameWidth();
    o.frameHeight = m_strip.height();
    o.animation = m_frames;
    return o;
}

bool ActiveEditor::open(const QString &objectFilePath, const QString &programDir)
{
    const std::optional<ObjectFile> content = readObjectFile(objectFilePath);
    // False when readObjectFile() gives nothing or an object of another kind; the editor is then
    // left as it was.
    if (!content || !std::holds_alternative<ActiveObject>(*content))
        return false;
    const ActiveObject &o = std::get<ActiveObject>(*content);
    // Checked here rather than through setFrameCount() so the message names the file; m_frameCount
    // is set directly below.
    if (o.frameCount < 1)
        throw Error(QStringLiteral("В файле %1 число кадров %2: оно должно быть больше нуля")
                        .arg(QDir::toNativeSeparators(objectFilePath))
                        .arg(o.frameCount));
    const QImage strip = loadPicture(companionPicturePath(objectFilePath, o.picture, programDir));
    setStrip(strip);
    m_frameCount = o.frameCount;
    m_frames = o.animation;
    return true;
}

void ActiveEditor::requireStrip() const
{
    if (!stripLoaded())
        throw Error(QStringLiteral("Сначала загрузите изображение: без него активный объект не сохранить"));
}

void ActiveEditor::save(const QString &objectFilePath) const
{
    // Both checks run before anything is written; then the object file is written, and the
    // companion pictures get the whole strip and the first frame.
    requireStrip();
    if (frameWidth() < 1)
        throw Error(QStringLiteral("Кадров %1, а картинка шириной %2 точек: кадр получится уже одной точки")
                        .arg(m_frameCount)
                        .arg(m_strip.width()));
    requireBareFileName(QFileInfo(objectFilePath).fileName());
    writeActiveObject(objectFilePath, object(objectFilePath));
    saveCompanionPictures(objectFilePath, m_strip, m_strip.copy(frameRect(0)));
}

} // namespace torvane
