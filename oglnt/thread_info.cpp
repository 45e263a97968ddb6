#include "thread_info.h"

#include "escape_guards.h"
#include "escape_send.h"
#include "gdi.h"
#include "kernel32.h"
#include "state_block.h"

namespace {

void SetThreadInfo(VO_ThreadInfo* info) {
  platform::SetGlClientSlot(info);
}

// The submission walks packets a word at a time from each buffer's base, and a batch must fit
// between the base and the limits; the shared block is read as words. The reply comes from
// outside the driver, so a buffer that wraps the address space or a size the signed limit
// arithmetic cannot hold refuses the channel.
bool BufferIsUsable(uint32_t base, uint32_t size) {
  return base != 0 && base % 4 == 0 && uint64_t{base} + size <= (uint64_t{1} << 32);
}

bool ChannelIsUsable(const VO_ChannelInfo& channel) {
  const bool sized = channel.bufferSize >= VO_MIN_DMA_BUFFER_BYTES &&
                     channel.bufferSize <= VO_MAX_DMA_BUFFER_BYTES;
  const bool shared = channel.sharedInfo != 0 && channel.sharedInfo % 4 == 0;
  return sized && shared && BufferIsUsable(channel.bufferA, channel.bufferSize) &&
         BufferIsUsable(channel.bufferB, channel.bufferSize);
}

void CloseChannel(const VO_ChannelInfo* channel) {
  VO_ChannelClosing(channel);
  auto packet = VO_NewPacket<VO_CloseChannelPacket>(VO_ESC_CLOSE_CHANNEL, VO_ESC_MODE_NONE);
  packet.channel = channel->channel;
  VO_SendEscape(VO_DcRoute::Private, nullptr, packet);
}

// Sends the open-channel escape; the zero-filled reply becomes the channel block on success.
VO_ChannelInfo* OpenChannel(HDC privateDc) {
  auto packet = VO_NewPacket<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, VO_ESC_MODE_NONE);
  if (!VO_CanOpenChannel(privateDc, &packet)) {
    return nullptr;
  }
  auto* channel = static_cast<VO_ChannelInfo*>(LocalAlloc(LPTR, sizeof(VO_ChannelInfo)));
  if (channel == nullptr) {
    return nullptr;
  }
  if (VO_SendEscape(VO_DcRoute::Private, nullptr, packet, channel) <= 0) {
    LocalFree(channel);
    return nullptr;
  }
  if (!VO_ChannelOpened(privateDc) || !ChannelIsUsable(*channel)) {
    // The display driver holds the channel open for us: hand it back.
    CloseChannel(channel);
    LocalFree(channel);
    return nullptr;
  }
  return channel;
}

// Undoes whatever part of an attach succeeded.
void ReleaseRecord(VO_ThreadInfo* info) {
  if (info->channel != nullptr) {
    LocalFree(info->channel);
  }
  if (info->privateDc != nullptr) {
    DeleteDC(info->privateDc);
  }
  LocalFree(info);
  SetThreadInfo(nullptr);
}

}  // namespace

VO_ThreadInfo* VO_GetThreadInfo() {
  return static_cast<VO_ThreadInfo*>(platform::GetGlClientSlot());
}

BOOL VO_ThreadAttach() {
  auto* info = static_cast<VO_ThreadInfo*>(LocalAlloc(LPTR, sizeof(VO_ThreadInfo)));
  if (info == nullptr) {
    return FALSE;
  }
  // In the slot from here on, so the channel escape finds the private DC through it.
  SetThreadInfo(info);
  info->privateDc = CreateDCA("display", nullptr, nullptr, nullptr);
  if (info->privateDc != nullptr) {
    info->channel = OpenChannel(info->privateDc);
  }
  if (info->channel == nullptr) {
    ReleaseRecord(info);
    return FALSE;
  }
  vo_liveState.apertureBase = info->channel->aperture;
  return TRUE;
}

void VO_ThreadDetach() {
  VO_ThreadInfo* info = VO_GetThreadInfo();
  if (info == nullptr) {
    return;
  }
  // The current context's copy of the keep-channel word decides, not the thread's own.
  if (vo_liveState.keepChannel == 0) {
    CloseChannel(info->channel);
  }
  ReleaseRecord(info);
}

BOOL VO_EnsureThreadInfo() {
  return VO_GetThreadInfo() != nullptr || VO_ThreadAttach();
}
