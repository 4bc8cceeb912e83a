#pragma once

// How the game draws its indicators and its title screen, one rule per thing.
// The interface window and the level view draw by these rules, and the game
// follows the same rules in draft/MyGameCanvas.java under the names given in
// brackets; a change here is a change there. A game test compares the two
// pixel by pixel.

#include "core/model/hudlayout.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace torvane::hud {

// The values the indicators show.
struct HudValues {
    int lives = 3;
    int mostLives = 3;   // the most lives of the game so far: a lives bar is full at this many
    int points = 0;
    int ammo = 0;
    int weapon = 0;
    int seconds = 0;     // what a timer shows: seconds since the level started, or left of its count
};

// The picture of a file name of the project's objects; a null image when there
// is none.
using PictureSource = std::function<QImage(const QString &fileName)>;

// The band [hud_band]: black, `band` pixels along the bottom of the screen; the
// play area is the screen above it. With no band the indicators lie over the
// play area.
constexpr QRgb kBandColor = 0x000000;

// Number style [hud_number]: the caption then the value in decimal (a timer:
// its seconds), one line in the system font, plain, of the indicator's size
// (9, 11 or 14 pixels as the texts of a level), in the indicator's colour.
// Size: the line's width by the font's height.
//
// Bar style [hud_bar]: the bar picture's size (16 x 4 without a picture); a
// one-pixel outline in 0x404040, filled from the left in proportion to the
// value out of the indicator's maximum (lives: the most lives) with the
// picture's left part (red 0xD00000 without a picture).
//
// Pictures style [hud_pictures]: one picture per unit of the value, 2 pixels
// apart, left to right (an 8 x 8 red square without a picture); nothing for a
// value of 0 or less. When two or more would not lie within the screen's
// width (the whole row placed where indicatorRect puts it), one picture and
// "x N" in the small font, white, 2 pixels right of it, tops aligned.
// Size: of the pictures drawn (and the "x N").
//
// Picture style [hud_picture]: the picture is a strip of square frames, each
// as wide as the strip is high; the frame numbered by the value (from 0) is
// drawn; a value outside the strip draws nothing. Size: one frame (0 x 0 for
// a strip narrower than it is high). Without a picture an 8 x 8 red square
// for a value of 0 or more.
//
// A picture that cannot be read counts as none. Sizes of texts follow the
// game's fonts; where there are none (a program without a GUI application)
// a number's size is estimated from its pixel size.
//
// An indicator lies where indicatorRect puts a rectangle of its size; the
// indicators are drawn in the layout's order, clipped to the screen.
QSize indicatorSize(const Indicator &indicator, const HudValues &values, const PictureSource &pictures,
                    QSize screen);

// Draws the band and every indicator of the layout on a screen of `screen`,
// whose top-left corner is the painter's origin.
void drawHud(QPainter &painter, const HudLayout &layout, QSize screen, const HudValues &values,
             const PictureSource &pictures);

// Title screen [paint, TITLE]: filled with 0x102040; the title picture centred
// on the screen (none without one); the game's name (the name of the game
// settings, else the project folder's) in the large bold font, white, centred
// horizontally (its left edge half its width, rounded down, left of the
// middle) with its top at a third of the screen's height; the line under it
// ("Нажмите клавишу" when the designer gave none) in the small plain font,
// white, centred alike with its top at two thirds of the height.
void drawTitle(QPainter &painter, const TitleScreen &title, const QString &gameName, QSize screen,
               const PictureSource &pictures);

} // namespace torvane::hud
