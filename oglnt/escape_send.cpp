/*
 * Picks a device context by route, from the caller or the thread record, sends one packet through
 * ExtEscape on it and returns the escape's result, creating a display DC for a single call when
 * the route allows it and the thread has no record.
 */
#include "escape_send.h"

#include "gdi.h"
#include "thread_info.h"

namespace {

HDC RoutedDc(VO_DcRoute route, HDC given) {
  const VO_ThreadInfo* info = VO_GetThreadInfo();
  switch (route) {
    case VO_DcRoute::Given:
      return given;
    case VO_DcRoute::Current:
      return info != nullptr ? info->currentDc : nullptr;
    case VO_DcRoute::Private:
    case VO_DcRoute::PrivateOrTemporary:
      return info != nullptr ? info->privateDc : nullptr;
  }
  return nullptr;
}

int Escape(HDC hdc, const void* packet, uint32_t packetBytes, void* reply, uint32_t replyBytes) {
  return ExtEscape(hdc, VO_ESCAPE, static_cast<int>(packetBytes), static_cast<const char*>(packet),
                   static_cast<int>(replyBytes), static_cast<char*>(reply));
}

}  // namespace

int VO_SendEscapeBytes(VO_DcRoute route, HDC given, const void* packet, uint32_t packetBytes,
                       void* reply, uint32_t replyBytes) {
  HDC hdc = RoutedDc(route, given);
  if (hdc != nullptr) {
    return Escape(hdc, packet, packetBytes, reply, replyBytes);
  }
  // A thread that has a record but a null private DC also ends here with 0; the temporary DC
  // stands in only for a missing record.
  if (route != VO_DcRoute::PrivateOrTemporary || VO_GetThreadInfo() != nullptr) {
    return 0;
  }
  HDC temporary = CreateDCA("display", nullptr, nullptr, nullptr);
  if (temporary == nullptr) {
    return 0;
  }
  const int result = Escape(temporary, packet, packetBytes, reply, replyBytes);
  DeleteDC(temporary);
  return result;
}
