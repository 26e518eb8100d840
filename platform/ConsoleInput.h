#pragma once

#include <string>

// One line typed at the terminal without showing it (the terminal's echo is off while it is
// typed and restored after). Input that is not a terminal is read as it is. False at the end of
// the input with nothing read.
bool ReadHiddenLine(std::string& line);
