/*
 * Routes each check and notification through a replaceable table of function pointers, whose
 * default entries permit everything and do nothing.
 */
#include "escape_guards.h"

namespace {

BOOL AllowOpenChannel(HDC, const VO_OpenChannelPacket*) { return TRUE; }
BOOL AcceptChannel(HDC) { return TRUE; }
void IgnoreClosing(const VO_ChannelInfo*) {}
BOOL AllowWritePixels(const VO_WritePixelsPacket*) { return TRUE; }
BOOL AllowUploadImage(const VO_LoadTexturePacket*) { return TRUE; }
BOOL AllowDrawBitmap(const VO_BitmapPacket*) { return TRUE; }
void IgnoreDone() {}

}  // namespace

// Positional, in the member order of VO_EscapeGuards; entries with equal signatures could be
// swapped unnoticed by the compiler.
constexpr VO_EscapeGuards VO_DEFAULT_ESCAPE_GUARDS = {
    AllowOpenChannel, AcceptChannel,    IgnoreClosing, AllowWritePixels,
    AllowUploadImage, AllowDrawBitmap, IgnoreDone,
};

// A writable copy, so replacing an entry leaves the defaults intact for restoring.
VO_EscapeGuards vo_escapeGuards = VO_DEFAULT_ESCAPE_GUARDS;

// Like the other forwarders, calls its entry without a null test, so a replacement table must fill
// every pointer.
BOOL VO_CanOpenChannel(HDC privateDc, const VO_OpenChannelPacket* packet) {
  return vo_escapeGuards.canOpenChannel(privateDc, packet);
}

BOOL VO_ChannelOpened(HDC privateDc) {
  return vo_escapeGuards.channelOpened(privateDc);
}

void VO_ChannelClosing(const VO_ChannelInfo* channel) {
  vo_escapeGuards.channelClosing(channel);
}

BOOL VO_CanWritePixels(const VO_WritePixelsPacket* packet) {
  return vo_escapeGuards.canWritePixels(packet);
}

BOOL VO_CanUploadImage(const VO_LoadTexturePacket* packet) {
  return vo_escapeGuards.canUploadImage(packet);
}

BOOL VO_CanDrawBitmap(const VO_BitmapPacket* packet) {
  return vo_escapeGuards.canDrawBitmap(packet);
}

void VO_EscapeDone() {
  vo_escapeGuards.escapeDone();
}
