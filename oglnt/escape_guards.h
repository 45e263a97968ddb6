// Escape guards: checks and notifications that the senders call around certain escapes. By
// default each one allows everything and does nothing; they are routed through
// `vo_escapeGuards` so that a debugging build or a test can watch or veto those escapes.
#pragma once

#include "escape_protocol.h"
#include "win32.h"

struct VO_EscapeGuards {
  BOOL (*canOpenChannel)(HDC privateDc, const VO_OpenChannelPacket* packet);
  BOOL (*channelOpened)(HDC privateDc);
  void (*channelClosing)(const VO_ChannelInfo* channel);
  BOOL (*canWritePixels)(const VO_WritePixelsPacket* packet);
  BOOL (*canUploadImage)(const VO_LoadTexturePacket* packet);
  BOOL (*canDrawBitmap)(const VO_BitmapPacket* packet);
  void (*escapeDone)();
};

// The guards in force; VO_DEFAULT_ESCAPE_GUARDS restores the defaults.
extern VO_EscapeGuards vo_escapeGuards;
extern const VO_EscapeGuards VO_DEFAULT_ESCAPE_GUARDS;

// Before VO_ESC_OPEN_CHANNEL; FALSE fails the thread attach.
BOOL VO_CanOpenChannel(HDC privateDc, const VO_OpenChannelPacket* packet);
// After a successful VO_ESC_OPEN_CHANNEL; FALSE fails the thread attach.
BOOL VO_ChannelOpened(HDC privateDc);
// Before VO_ESC_CLOSE_CHANNEL.
void VO_ChannelClosing(const VO_ChannelInfo* channel);
// Before VO_ESC_WRITE_PIXELS, VO_ESC_LOAD_TEXTURE, VO_ESC_BITMAP; FALSE skips the escape.
BOOL VO_CanWritePixels(const VO_WritePixelsPacket* packet);
BOOL VO_CanUploadImage(const VO_LoadTexturePacket* packet);
BOOL VO_CanDrawBitmap(const VO_BitmapPacket* packet);
// After one of those three has been sent.
void VO_EscapeDone();
