#pragma once
// Numbers as the game shows them in texts (item read-outs, analytics values):
// a double in its shortest round-trip digits without a forced fraction, laid
// out as the stored records write doubles (1500 -> "1500", 0.1 -> "0.1",
// 1e15 -> "1E+15", NaN -> "NaN").
#include <string>

namespace fw {

std::string DoubleText(double value);

}  // namespace fw
