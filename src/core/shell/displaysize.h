#pragma once

#include <QString>

#include <optional>

namespace torvane {

// Phone screen size, width first.
struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize &) const = default;
};

enum class DisplayChoice { None, Size128x128, Size128x176, Custom };

// One side typed into a custom size field: surrounding blanks ignored, "," or "."
// as decimal separator, rounded half to even. Throws Error
// "'<text>' is not a valid floating point value" for anything else.
int parseScreenSide(const QString &text);

// The size picked in the screen size dialog; nullopt when no choice is made.
// For Custom both fields are read (height first) before anything is returned,
// so an error leaves no half-chosen size.
std::optional<ScreenSize> chosenScreenSize(DisplayChoice choice, const QString &widthText, const QString &heightText);

// Caption of the game properties button: "размер: " + width + " x " + height.
QString screenSizeCaption(ScreenSize size);

} // namespace torvane
