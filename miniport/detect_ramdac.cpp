// Which RAMDAC and video formatter the board carries: the IBM640 probe on the formatter's echo
// register, then the TI 3026 probe. Every access of the probes is spaced by ShortDelay.
#include "board_window.h"
#include "miniport.h"
#include "registry_values.h"

namespace {

struct DacDescription {
  ULONG kind;
  const char16_t* text;
};

constexpr DacDescription kDacTypes[] = {
    {DacPemto1Ibm640, u"IBM640 (Pemto)"},
    {DacPemto2Ibm640, u"IBM640 (Pemto2)"},
    {DacPemto3Ibm640, u"IBM640 (Pemto3)"},
    {DacFpgaTi3026, u"Unknown Video Configuration"},
};

void ProbeWrite(DeviceExtension* ext, ULONG offset, ULONG value) {
  DelayedWrite(ext->windowBase, offset, value);
}

ULONG ProbeRead(DeviceExtension* ext, ULONG offset) {
  ShortDelay();
  return ReadWindow(ext->windowBase, offset);
}

// The formatter echoes what was written to its probe register; a board without one floats to
// the 0 driven just before. Only the low 16 bits are the formatter's.
bool ProbeIbm640(DeviceExtension* ext) {
  ProbeWrite(ext, FormatterReset, 0);
  ProbeWrite(ext, FormatterReset, 1);
  ProbeWrite(ext, IbmProbe, 0x5D);
  ProbeWrite(ext, IbmProbeData, 0);
  const ULONG echo = ProbeRead(ext, IbmProbe) & 0xFFFF;
  ProbeWrite(ext, IbmProbe, 0);
  if (echo != 0x5D) return false;
  const ULONG formatter = ProbeRead(ext, FormatterId) & 0xFFFF;
  ext->dacKind = formatter == 0 ? DacPemto1Ibm640 : formatter == 0xFF ? DacPemto2Ibm640 : DacPemto3Ibm640;
  ext->modeFlags |= ModeFlagIbm640;
  return true;
}

bool ProbeTi3026(DeviceExtension* ext) {
  ProbeWrite(ext, TiProbe, 0x2D);
  ProbeWrite(ext, TiProbeData, 0);
  const ULONG echo = ProbeRead(ext, TiProbe);
  ProbeWrite(ext, TiProbe, 0);
  if (echo != 0x2D) return false;
  ext->dacKind = DacFpgaTi3026;
  ext->modeFlags |= ModeFlagTi3026;
  return true;
}

}  // namespace

BOOLEAN DetectRamdac(DeviceExtension* ext) {
  if (ext->hasBridge == 0) {
    ext->dacKind = DacNoBridge;
    ext->modeFlags |= ModeFlagNoRamdac;
    PublishString(ext, ValueDacType, nullptr);
    return TRUE;
  }
  if (!ProbeIbm640(ext) && !ProbeTi3026(ext)) return FALSE;  // no usable RAMDAC
  for (const DacDescription& d : kDacTypes) {
    if (d.kind == ext->dacKind) PublishString(ext, ValueDacType, d.text);
  }
  return TRUE;
}
