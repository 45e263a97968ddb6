// The RAMDAC's fixed set-up: its control registers, the pixel clock, two of its tables and the
// colour look-up table.
#include "miniport.h"

namespace {

// A run of one to three data bytes for one starting index; only the first `count` elements of data
// are sent, and the rest are zero.
struct RamdacWrite {
  USHORT index;
  UCHAR count;
  UCHAR data[3];
};

// In order; an index of a row with several bytes is written once, before the run.
constexpr RamdacWrite kInitWrites[] = {
    {0x000B, 1, {0x01}}, {0x000E, 1, {0x01}}, {0x0013, 1, {0x05}}, {0x0011, 1, {0x2B}},
    {0x0010, 1, {0x04}}, {0x0012, 1, {0x02}}, {0x0002, 1, {0x30}}, {0x0003, 1, {0x32}},
    {0x0004, 1, {0x31}}, {0x0005, 1, {0x33}}, {0x0006, 1, {0x10}}, {0x0007, 1, {0x11}},
    {0x0008, 1, {0x00}}, {0x0009, 1, {0x00}}, {0x000A, 1, {0x47}}, {0x000D, 1, {0x04}},
    {0x000F, 1, {0x01}}, {0x0020, 1, {0x00}}, {0x0021, 1, {0x0F}}, {0x0022, 1, {0x00}},
    {0x0023, 1, {0x00}}, {0x0030, 1, {0x00}}, {0x0031, 1, {0x00}}, {0x0032, 1, {0x00}},
    {0x0040, 1, {0xFF}}, {0x0041, 1, {0xFF}}, {0x0042, 1, {0xFF}}, {0x0043, 1, {0xFF}},
    {0x0044, 1, {0x3F}}, {0x0045, 1, {0x3F}}, {0x004B, 1, {0x08}}, {0x0050, 1, {0x00}},
    {0x0051, 1, {0x00}}, {0x0052, 1, {0x00}}, {0x0053, 1, {0x00}}, {0x0054, 1, {0x00}},
    {0x0055, 1, {0x00}}, {0x0056, 1, {0x00}}, {0x0057, 1, {0x00}}, {0x0058, 1, {0x00}},
    {0x0070, 1, {0x1C}}, {0x0071, 1, {0x1B}}, {0x0072, 1, {0xC5}}, {0x0073, 1, {0x38}},
    {0x00F0, 3, {0xFF, 0xFF, 0x0F}}, {0x00FA, 1, {0x00}},
    {0x4800, 3, {0x00, 0x00, 0x00}}, {0x4801, 3, {0x00, 0x00, 0x00}},
    {0x4802, 3, {0xFF, 0xFF, 0xFF}}, {0x4803, 3, {0xFF, 0x00, 0x00}},
    {0x4804, 3, {0x11, 0x33, 0x55}}, {0x4805, 3, {0x77, 0x99, 0xBB}},
    {0x4806, 3, {0xDD, 0xEE, 0x00}}, {0x4807, 3, {0xFF, 0xFF, 0xFF}},
};

// Kept apart from kInitWrites because SetRamdacClock sends them as a step of its own, which
// InitBoard runs after InitRamdac.
constexpr RamdacWrite kClockWrites[] = {
    {0x0014, 1, {0x16}}, {0x0015, 1, {0x5D}}, {0x0016, 1, {0x02}}, {0x0017, 1, {0x06}},
};

// Two tables, each one index write and 16 repeats of a four-byte pattern.
struct RepeatedPattern {
  USHORT index;
  UCHAR pattern[4];
};

constexpr RepeatedPattern kTables[] = {
    {0x0100, {0x09, 0x00, 0x00, 0x00}},
    {0x0200, {0x00, 0x00, 0x01, 0x48}},
};
// 16 repeats of 4 bytes make 64 data writes for each table.
constexpr ULONG kTableRepeats = 16;

// The palette: four grey levels repeated four times, then white.
constexpr ULONG kGreyEntries = 16;
constexpr ULONG kWhiteEntries = 1009;

// Takes the array by reference so that N is deduced and a table can grow without a separate count.
// Rows go out in table order, each setting its own index first, so no row depends on where the
// previous one left the index.
template <size_t N>
void WriteAll(PVOID windowBase, const RamdacWrite (&writes)[N]) {
  for (const RamdacWrite& w : writes) WriteRamdacRun(windowBase, w.index, w.data, w.count);
}

// Sends the same level for all three channels, which makes the entry grey. It sets no index: the
// caller must have selected the palette, and each call continues where the last one stopped.
void WriteEntry(PVOID windowBase, UCHAR level) {
  for (int channel = 0; channel < 3; ++channel) WriteRamdacRegister(windowBase, RamdacData, level);
}

}  // namespace

// The writes are not read back, so the result is TRUE whatever the RAMDAC did; the same holds for
// the three routines below.
BOOLEAN InitRamdac(PVOID windowBase) {
  WriteAll(windowBase, kInitWrites);
  return TRUE;
}

BOOLEAN SetRamdacClock(PVOID windowBase) {
  WriteAll(windowBase, kClockWrites);
  return TRUE;
}

BOOLEAN LoadRamdacTables(PVOID windowBase) {
  for (const RepeatedPattern& t : kTables) {
    // Set once per table, since the index advances by itself after each data write; another index
    // write inside the loops would restart the table.
    SetRamdacIndex(windowBase, t.index);
    for (ULONG r = 0; r < kTableRepeats; ++r) {
      for (UCHAR b : t.pattern) WriteRamdacRegister(windowBase, RamdacData, b);
    }
  }
  return TRUE;
}

BOOLEAN LoadRamdacLut(PVOID windowBase) {
  SetRamdacIndex(windowBase, RamdacPalette);
  for (ULONG entry = 0; entry < kGreyEntries; ++entry) {
    // Evaluated from left to right, so the product is formed before the division: entries 0 to 3
    // give 0, 85, 170 and 255, and entry 4 starts again at 0. Dividing 255 by 3 last keeps the top
    // level at exactly 255.
    WriteEntry(windowBase, static_cast<UCHAR>(entry % 4 * 255 / 3));
  }
  // Continues directly after the grey entries without a new index, so the white run starts at
  // palette entry 16 and the two loops cannot be exchanged.
  for (ULONG entry = 0; entry < kWhiteEntries; ++entry) WriteEntry(windowBase, 255);
  return TRUE;
}
