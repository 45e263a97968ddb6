// What the board made of the command buffers, printed for the demo sections that draw.
#pragma once

#include <cstddef>

// Each submission recorded since `from`: its buffer, chain and packet count.
void PrintSubmits(size_t from);

// Each primitive the board drew since `from`, with the register set and window position of
// every vertex, and its colour words (A, R, G, B) when `withColour`.
void PrintDraws(size_t from, bool withColour);
