// printf-style text for the board's refusal reasons.
#pragma once

#include <string>

namespace board {

std::string ReasonText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace board
