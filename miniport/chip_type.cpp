// The chip-type description, and the revision gates a served board passes.
#include <string_view>

#include "miniport.h"
#include "event_ids.h"
#include "registry_values.h"

namespace {

constexpr std::u16string_view kChipTypeTemplate = u"Brannoc DMA/Kavrix(rev xx/xx) graphics";

// Two decimal digits of a revision byte (its hundreds are dropped).
void PutDigits(char16_t* at, ULONG value) {
  at[0] = static_cast<char16_t>(u'0' + value / 10 % 10);
  at[1] = static_cast<char16_t>(u'0' + value % 10);
}

}  // namespace

BOOLEAN PublishChipType(DeviceExtension* ext) {
  const ULONG bridgeRevision = ext->bridgeRevision & 0xFF;
  const ULONG chipRevision = ext->chipRevision & 0xFF;
  if (ext->hasBridge == 0 || bridgeRevision < 1 || chipRevision > 2) {
    LogError(ext, EventChipTypeRefused);
    return FALSE;
  }
  char16_t text[kChipTypeTemplate.size() + 1] = {};
  kChipTypeTemplate.copy(text, kChipTypeTemplate.size());
  const size_t first = kChipTypeTemplate.find(u"xx");
  PutDigits(text + first, bridgeRevision);
  PutDigits(text + kChipTypeTemplate.find(u"xx", first + 2), chipRevision);
  PublishString(ext, ValueChipType, text);
  return TRUE;
}
