// Numbers as the settings file and the dialog's edits hold them: scanned and
// formatted the way the C library's formatted input and output do in the C
// locale, whatever the user's locale is.
#pragma once

#include <cstddef>

// Scans an integer the way "%d" does: blanks, an optional sign, decimal
// digits up to the first other character. A number beyond the range of int
// gives the nearest end of the range. False, and value untouched, when the
// text does not begin with a number.
bool ScanInteger(const char* text, int& value);

// Scans a number the way "%f" does (blanks, sign, digits with an optional
// point, an optional exponent) into a float or a double. A number beyond the
// range gives the largest value of its sign, one too small for it zero; no
// text makes an infinity or a NaN. False, and value untouched, when the text
// does not begin with a number.
bool ScanFloat(const char* text, float& value);
bool ScanDouble(const char* text, double& value);

// Formats a number as "%f" does: six decimals, no exponent; empty text when
// it does not fit the buffer.
void FormatFixed(double number, char* text, std::size_t size);

// Formats an integer as "%d" does.
void FormatInteger(int number, char* text, std::size_t size);
