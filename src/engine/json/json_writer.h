#pragma once
// Writes JSON text the way the stored records have always been written (the
// .NET Json.NET conventions), so that saving an unchanged record reproduces it
// byte for byte.
//
// Layout: indented output puts every member and element on its own line ("\n",
// two spaces per level), writes `"key": value`, and empty containers as `[]`
// and `{}`; compact output has no whitespace at all. Members keep their order.
//
// Strings: UTF-8 is written as it stands; `"` `\` and control characters are
// escaped (\b \t \n \f \r, otherwise \u00xx with lower-case hex), and so are
// U+0085, U+2028 and U+2029. A byte that is not well-formed UTF-8 is written
// as U+FFFD rather than producing text no reader accepts.
//
// Doubles: the shortest digits that read back to the same double (.NET's "R"
// round-trip digits as .NET Core 3.0 and later produce them), laid out as .NET
// does: plain notation while the decimal exponent x satisfies
// -5 < x < max(15, digit count), otherwise "d.dddE+XX" with a signed exponent
// of at least two digits. A number without '.' or 'E' gets ".0" appended, so a
// double always reads back as a double: 1.0 -> 1.0, 0.1 -> 0.1, 1500 -> 1500.0,
// 1e14 -> 100000000000000.0, 1e15 -> 1E+15, 1e-7 -> 1E-07, -0.0 -> -0.0.
// NaN and the infinities become the strings "NaN", "Infinity", "-Infinity".
// (The .NET Framework and Mono "R" format sometimes gives 17 digits where 16
// suffice; values with at most 15 significant digits are written identically.)
//
// Integers are written as integers; binary values as a base64 string.
#include <string>

#include "engine/json/json.h"

namespace fw {

std::string WriteJson(const Json& value, bool indented = true);

// Appends one double as described above.
void AppendJsonDouble(double value, std::string& out);

// The double to store for a single-precision field: the double nearest the
// float's own shortest digits, so 0.1f is written 0.1 and not
// 0.10000000149011612 (as .NET writes a float member).
double JsonFloat(float value);

}  // namespace fw
