#pragma once

// How the program writes a number as text: on screen (graphs, read-outs, palette legends) and in the text files
// it exports alike, so a value reads the same wherever it appears.

#include <QString>

namespace numberformat
{

// A signed number in fixed point with `decimals` decimals; a value that rounds to zero reads "0", never "-0".
QString fixed(double value, int decimals);

} // namespace numberformat
