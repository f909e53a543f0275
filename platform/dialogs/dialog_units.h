// Dialog units and the font they are measured in. A template places its
// controls in dialog units: a quarter of the font's average character width
// across and an eighth of its height down. These are the pure conversions;
// the font itself is measured on the display (dialog_display.h).
#pragma once

// Screen resolution the platform's sizes are given for; a finer screen scales
// the dialog's font, and with it every control, in proportion.
constexpr int BaseDotsPerInch = 96;

// The font's base units in pixels: its average character width (which may
// be widened so that a template's captions fit, hence fractional) and height.
struct DialogBaseUnits {
  double X;
  int Y;
};

// Returns a × b / c rounded to the nearest integer, halves away from zero;
// 0 when c is 0.
int MulDivRounded(int a, int b, int c);

// Returns the pixel size of a font of `points` points on a screen of `dpi`
// dots per inch.
int FontPixelSize(int points, int dpi);

// Returns the average character width from the width in pixels of the 52
// letters "A".."Z" and "a".."z" set in the font, rounded as the platform
// rounds it.
int AverageCharWidth(int alphabetWidth);

// Converts a horizontal or vertical distance in dialog units to pixels,
// rounded to the nearest pixel.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

// Parses the text of the Xft.dpi resource; returns BaseDotsPerInch when the
// text is missing, not a number or below BaseDotsPerInch.
int DotsPerInchFromResource(const char* text);
