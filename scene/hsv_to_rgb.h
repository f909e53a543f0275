// Hue, saturation and value to red, green and blue (the hexcone model).
#pragma once

// Converts a hue in degrees (0 to 360) with saturation and value from 0 to 1.
// A hue outside 0 to 360 is taken round the colour circle; one that is not a
// finite number counts as 0.
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);
