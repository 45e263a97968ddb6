// Sending escapes to the display driver. Every request is a packet that starts with
// VO_EscapeHeader and goes out through ExtEscape(VO_ESCAPE) on one of the thread's DCs.
#pragma once

#include <cstdint>
#include <type_traits>

#include "escape_protocol.h"
#include "win32.h"

// Which DC an escape goes to.
enum class VO_DcRoute : uint8_t {
  Given,               // the DC the caller passes (the Drv exports' HDC)
  Current,             // the DC of the thread's last DrvSetContext
  Private,             // the thread's own "display" DC
  PrivateOrTemporary,  // the private DC, or a "display" DC made for this one call when the
                       // thread has no record
};

// Packets and replies are words without padding, so a value-initialised one has every byte
// zero: fields a sender leaves unset never carry stale memory to the display driver.
template <class T>
inline constexpr bool VO_IsEscapeBlock =
    std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>;

// A client address as it travels in a packet word.
inline uint32_t VO_ClientAddress(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// A zero-filled packet with its header set.
template <class Packet>
Packet VO_NewPacket(uint32_t command, uint32_t mode) {
  static_assert(VO_IsEscapeBlock<Packet>);
  static_assert(std::is_same_v<decltype(Packet::header), VO_EscapeHeader>);
  Packet packet{};
  packet.header.command = command;
  packet.header.mode = mode;
  return packet;
}

// Sends `packetBytes` of `packet` with `replyBytes` of reply space at `reply` (null and 0 for
// none) and returns the escape's result: greater than 0 is success. Nothing is sent, and the
// result is 0, when the route names no DC (no thread record, no current DC, no temporary DC).
int VO_SendEscapeBytes(VO_DcRoute route, HDC given, const void* packet, uint32_t packetBytes,
                       void* reply, uint32_t replyBytes);

template <class Packet>
int VO_SendEscape(VO_DcRoute route, HDC given, const Packet& packet) {
  static_assert(VO_IsEscapeBlock<Packet>);
  return VO_SendEscapeBytes(route, given, &packet, sizeof(Packet), nullptr, 0);
}

// The reply is the caller's zero-filled (or deliberately pre-filled) block.
template <class Packet, class Reply>
int VO_SendEscape(VO_DcRoute route, HDC given, const Packet& packet, Reply* reply) {
  static_assert(VO_IsEscapeBlock<Packet> && VO_IsEscapeBlock<Reply>);
  return VO_SendEscapeBytes(route, given, &packet, sizeof(Packet), reply, sizeof(Reply));
}
