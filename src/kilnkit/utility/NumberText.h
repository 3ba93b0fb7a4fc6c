#pragma once

#include <string>

namespace mofu {

// The text of a number as the phone runtime wrote it: shortest round-trip digits, integers without a
// fraction, exponent form from 1e21 and below 1e-6, and "NaN", "Infinity", "-Infinity".
// Saved values and shown figures depend on this exact form.
std::string numberToString(double value);

// Reads a number the way the phone runtime converted text: blanks around it are allowed, an empty
// text is 0, anything unreadable is NaN. Accepts "Infinity", hex "0x" integers and exponents.
double stringToNumber(const std::string& text);

}  // namespace mofu
