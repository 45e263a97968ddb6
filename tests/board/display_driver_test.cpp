// Every sub-command's answer and record through ExtEscape, the refusals, and the overrides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kernel32.h"
#include "support/board_fixture.h"

namespace board_test {
namespace {

using ::testing::HasSubstr;

struct Exchange {
  std::vector<uint8_t> packet;
  std::vector<uint8_t> reply;
  int result;
};

template <class T>
T ReplyAs(const Exchange& e) {
  T value{};
  std::memcpy(&value, e.reply.data(), sizeof value);
  return value;
}

template <class T>
std::vector<uint8_t> Bytes(const T& packet) {
  const auto* p = reinterpret_cast<const uint8_t*>(&packet);
  return {p, p + sizeof packet};
}

class DisplayDriverTest : public BoardTest {
 protected:
  Exchange Run(HDC hdc, std::vector<uint8_t> packet, size_t replyBytes) {
    Exchange e{std::move(packet), std::vector<uint8_t>(replyBytes, 0xAB), 0};
    e.result = ExtEscape(hdc, VO_ESCAPE, static_cast<int>(e.packet.size()),
                         reinterpret_cast<const char*>(e.packet.data()),
                         static_cast<int>(replyBytes),
                         replyBytes ? reinterpret_cast<char*>(e.reply.data()) : nullptr);
    return e;
  }
  HDC Dc(board::DcRole role) {
    if (role == board::DcRole::Window) return window_.hdc;
    if (role == board::DcRole::Private) return display_;
    temporary_ = CreateDCA("display", nullptr, nullptr, nullptr);
    return temporary_;
  }
  void TearDown() override {
    if (temporary_ != nullptr) DeleteDC(temporary_);
    BoardTest::TearDown();
  }

  HDC temporary_ = nullptr;
};

// One sub-command as a client sends it, and what the board must answer.
struct SubCommandCase {
  const char* name;
  board::DcRole dc;
  std::function<std::vector<uint8_t>(const VO_ChannelInfo&)> packet;
  size_t replyBytes;
  int result;
  std::function<void(const Exchange&, DisplayDriverTest&)> check;
};

VO_ScreenRect WindowRect() { return {kWindow.left, kWindow.top, kWindow.right, kWindow.bottom}; }

void ExpectRect(const VO_ScreenRect& r, const VO_ScreenRect& want) {
  EXPECT_EQ(r.left, want.left);
  EXPECT_EQ(r.top, want.top);
  EXPECT_EQ(r.right, want.right);
  EXPECT_EQ(r.bottom, want.bottom);
}

uint32_t ReplyWord(const Exchange& e, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, e.reply.data() + offset, 4);
  return word;
}

const SubCommandCase kSubCommands[] = {
    {"MakeCurrent", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, VO_ESC_MODE_MAKE_CURRENT);
       p.hdc = 0x1234, p.context = 0x5678;
       return Bytes(p);
     },
     32, 1,
     [](const Exchange& e, DisplayDriverTest&) {
       ExpectRect(ReplyAs<VO_MakeCurrentReply>(e).window, WindowRect());
       EXPECT_EQ(ReplyWord(e, 0), 0u);  // what the board does not fill is zero
     }},
    {"WindowQuery", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       return Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, VO_ESC_MODE_DRAWABLE));
     },
     32, 1,
     [](const Exchange& e, DisplayDriverTest&) {
       ExpectRect(ReplyAs<VO_MakeCurrentReply>(e).window, WindowRect());
     }},
    {"CreateContext", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_CreateContextPacket>(VO_ESC_CREATE_CONTEXT, VO_ESC_MODE_DRAWABLE);
       p.pixelFormat = 1;
       return Bytes(p);
     },
     196, 1,
     [](const Exchange& e, DisplayDriverTest& t) {
       const auto reply = ReplyAs<VO_CreateContextReply>(e);
       EXPECT_EQ(reply.aperture, t.board().config().aperture);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_WIDTH), 320u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_HEIGHT), 240u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_LAYER_DRAW_BUFFER), VO_DRAW_FRONT);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_COLOR_FORMAT), 0u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_CONSTANT_ALPHA), 0xFFu);
       EXPECT_EQ(e.reply[VO_CREATE_REPLY_FOURTH_CHANNEL], 1);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_PIXEL_MODE_FIELD), 2u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_PIXEL_MODE_CODE), 17u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_CHANNEL_ORDER), 1u);
       EXPECT_EQ(ReplyWord(e, VO_CREATE_REPLY_ANCILLARY_MASK_MODE), 0u);
       ExpectRect(reply.window, WindowRect());
       EXPECT_EQ(t.board().liveContexts(), 1u);
     }},
    {"CreateLayerContext", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_CreateLayerContextPacket>(VO_ESC_CREATE_LAYER_CONTEXT,
                                                    VO_ESC_MODE_DRAWABLE);
       p.pixelFormat = 1, p.layer = 1;
       return Bytes(p);
     },
     196, 1,
     [](const Exchange& e, DisplayDriverTest& t) {
       const auto reply = ReplyAs<VO_CreateContextReply>(e);
       EXPECT_EQ(reply.aperture, t.board().config().aperture);
       ExpectRect(reply.window, WindowRect());
     }},
    {"DeleteContext", board::DcRole::Private,
     [](const VO_ChannelInfo&) {
       return Bytes(Packet<VO_DeleteContextPacket>(VO_ESC_DELETE_CONTEXT, VO_ESC_MODE_NONE));
     },
     0, 1, nullptr},
    {"DescribeLayerPlane", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_DescribeLayerPlanePacket>(VO_ESC_DESCRIBE_LAYER_PLANE,
                                                    VO_ESC_MODE_NONE);
       p.pixelFormat = 3, p.layer = 0, p.bytes = 32;
       return Bytes(p);
     },
     48, 1,
     [](const Exchange& e, DisplayDriverTest&) {
       const LAYERPLANEDESCRIPTOR plane = ReplyAs<VO_DescribeLayerPlaneReply>(e).plane;
       EXPECT_EQ(plane.iPixelType, LPD_TYPE_COLORINDEX);
       EXPECT_EQ(plane.dwFlags & LPD_DOUBLEBUFFER, DWORD{LPD_DOUBLEBUFFER});
       EXPECT_EQ(plane.cColorBits, 8);
       EXPECT_EQ(plane.cDepthBits, 24);
     }},
    {"GetLayerPalette", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_GetLayerPalettePacket>(VO_ESC_GET_LAYER_PALETTE, VO_ESC_MODE_DRAWABLE);
       p.layer = 1, p.first = 250, p.count = 10;  // only 6 entries exist from 250
       return Bytes(p);
     },
     1040, 6, nullptr},
    {"SetLayerPalette", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_SetLayerPalettePacket>(VO_ESC_SET_LAYER_PALETTE, VO_ESC_MODE_DRAWABLE);
       p.layer = 1, p.first = 4, p.count = 3;
       p.entries[0] = 0x0000FF, p.entries[1] = 0x00FF00, p.entries[2] = 0xFF0000;
       return Bytes(p);
     },
     0, 3,
     [](const Exchange&, DisplayDriverTest& t) {
       const std::vector<uint32_t>* palette = t.board().FindPalette(t.window_.hwnd, 1);
       ASSERT_NE(palette, nullptr);
       EXPECT_EQ((*palette)[3], 0u);
       EXPECT_EQ((*palette)[4], 0x0000FFu);
       EXPECT_EQ((*palette)[6], 0xFF0000u);
       EXPECT_EQ((*palette)[7], 0u);
     }},
    {"RealizeLayerPalette", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_RealizeLayerPalettePacket>(VO_ESC_REALIZE_LAYER_PALETTE,
                                                     VO_ESC_MODE_DRAWABLE);
       p.layer = 1, p.realize = 1;
       return Bytes(p);
     },
     0, 1, nullptr},
    {"SwapLayerBuffers", board::DcRole::Window,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_SwapLayerBuffersPacket>(VO_ESC_SWAP_LAYER_BUFFERS, VO_ESC_MODE_DRAWABLE);
       p.planes = WGL_SWAP_MAIN_PLANE;
       return Bytes(p);
     },
     0, 1, nullptr},
    {"BoardMemoryOnATemporaryDc", board::DcRole::Temporary,
     [](const VO_ChannelInfo&) {
       auto p = Packet<VO_BoardMemoryPacket>(VO_ESC_BOARD_MEMORY, VO_ESC_MODE_NONE);
       p.operation = VO_BOARD_MEMORY_ALLOCATE, p.offset = VO_BOARD_NO_MEMORY, p.size = 1000;
       return Bytes(p);
     },
     16, 1,
     [](const Exchange& e, DisplayDriverTest&) {
       const auto reply = ReplyAs<VO_BoardMemoryReply>(e);
       EXPECT_NE(reply.handle, 0u);
       EXPECT_EQ(reply.offset, 0u);
       EXPECT_EQ(reply.size, 1000u);
     }},
    {"OpenSecondChannel", board::DcRole::Temporary,
     [](const VO_ChannelInfo&) {
       return Bytes(Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, VO_ESC_MODE_NONE));
     },
     44, 1,
     [](const Exchange& e, DisplayDriverTest& t) {
       const auto info = ReplyAs<VO_ChannelInfo>(e);
       EXPECT_NE(info.channel, t.channel_.channel);
       EXPECT_NE(info.sharedInfo, t.channel_.sharedInfo);
       EXPECT_EQ(info.aperture, t.channel_.aperture);  // one aperture per board
     }},
    {"CloseChannel", board::DcRole::Private,
     [](const VO_ChannelInfo& channel) {
       auto p = Packet<VO_CloseChannelPacket>(VO_ESC_CLOSE_CHANNEL, VO_ESC_MODE_NONE);
       p.channel = channel.channel;
       return Bytes(p);
     },
     0, 1,
     [](const Exchange&, DisplayDriverTest& t) {
       EXPECT_FALSE(t.board().FindChannel(t.channel_.channel)->open);
     }},
};

class SubCommandTest : public DisplayDriverTest,
                       public ::testing::WithParamInterface<SubCommandCase> {};

TEST_P(SubCommandTest, AnswersAndIsRecorded) {
  const SubCommandCase& c = GetParam();
  const HDC hdc = Dc(c.dc);
  const size_t before = records().escapes.size();
  const Exchange e = Run(hdc, c.packet(channel_), c.replyBytes);
  EXPECT_EQ(e.result, c.result);
  if (c.check) c.check(e, *this);

  ASSERT_EQ(records().escapes.size(), before + 1);
  const board::EscapeRecord& r = records().escapes.back();
  EXPECT_EQ(r.sequence, before + 1);
  EXPECT_EQ(r.thread, GetCurrentThreadId());
  EXPECT_EQ(r.hdc, Address(hdc));
  // A channel opened on a temporary DC makes it private from then on; the record shows the
  // role the DC had when the escape came.
  EXPECT_EQ(r.role, c.dc);
  uint32_t command;
  std::memcpy(&command, e.packet.data(), 4);
  EXPECT_EQ(r.command, command);
  EXPECT_EQ(r.packet, e.packet);
  EXPECT_EQ(r.cbIn, static_cast<int32_t>(e.packet.size()));
  EXPECT_EQ(r.cbOut, static_cast<int32_t>(c.replyBytes));
  EXPECT_EQ(r.result, c.result);
  EXPECT_TRUE(r.refusal.empty()) << r.refusal;
}

INSTANTIATE_TEST_SUITE_P(Table, SubCommandTest, ::testing::ValuesIn(kSubCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayDriverTest, ChannelIsRealZeroedHighMemory) {
  EXPECT_EQ(records().escapes.front().role, board::DcRole::Temporary);  // no channel yet
  EXPECT_EQ(channel_.bufferAWord, 0u);
  EXPECT_EQ(channel_.bufferBWord, 0u);
  EXPECT_EQ(channel_.bufferSize, board().config().dmaBufferSize);
  EXPECT_EQ(channel_.aperture, board().config().aperture);
  EXPECT_NE(channel_.channel, 0u);
  for (uint32_t base : {channel_.bufferA, channel_.bufferB, channel_.sharedInfo}) {
    EXPECT_EQ(base % 4096, 0u);
    EXPECT_GE(base, 0x80000000u) << "placed to catch addresses kept in signed words";
  }
  const auto* shared = reinterpret_cast<const uint32_t*>(uintptr_t{channel_.sharedInfo});
  for (uint32_t i = 0; i < 4096 / 4; ++i) ASSERT_EQ(shared[i], 0u);
  auto* a = reinterpret_cast<uint32_t*>(uintptr_t{channel_.bufferA});
  a[channel_.bufferSize / 4 - 1] = 1;  // writable to its last word
  EXPECT_EQ(records().escapes.size(), 1u);
}

TEST_F(DisplayDriverTest, ClosedChannelStaysMappedButPoisoned) {
  auto close = Packet<VO_CloseChannelPacket>(VO_ESC_CLOSE_CHANNEL, VO_ESC_MODE_NONE);
  close.channel = channel_.channel;
  ASSERT_EQ(Send(display_, close), 1);
  const auto* shared = reinterpret_cast<const uint32_t*>(uintptr_t{channel_.sharedInfo});
  const auto* b = reinterpret_cast<const uint32_t*>(uintptr_t{channel_.bufferB});
  EXPECT_EQ(shared[VO_SI_HOLD / 4], board::kPoisonWord);
  EXPECT_EQ(b[0], board::kPoisonWord);
  // The display DC is no longer private, and the channel cannot be closed twice.
  EXPECT_EQ(Send(display_, close), -1);
  EXPECT_EQ(records().escapes.back().role, board::DcRole::Temporary);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("no open channel"));
}

// Each thread of a long run opens and closes a channel: only the most recent closed channels
// keep their poisoned memory, so the address space does not run out.
TEST_F(DisplayDriverTest, OnlyTheMostRecentClosedChannelsStayMapped) {
  std::vector<VO_ChannelInfo> closed;
  for (size_t n = 0; n <= board::ChannelTable::kClosedChannelsKept; ++n) {
    auto close = Packet<VO_CloseChannelPacket>(VO_ESC_CLOSE_CHANNEL, VO_ESC_MODE_NONE);
    close.channel = channel_.channel;
    ASSERT_EQ(Send(display_, close), 1);
    closed.push_back(channel_);
    ASSERT_EQ(Send(display_, Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, 0), &channel_,
                   sizeof channel_),
              1);
  }
  EXPECT_EQ(board().FindChannel(closed.front().channel), nullptr);
  for (size_t n = 1; n < closed.size(); ++n) {
    ASSERT_NE(board().FindChannel(closed[n].channel), nullptr);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(uintptr_t{closed[n].bufferB})[0],
              board::kPoisonWord);
  }
  EXPECT_TRUE(board().FindChannel(channel_.channel)->open);
}

struct RefusalCase {
  const char* name;
  board::DcRole dc;
  std::function<std::vector<uint8_t>()> packet;
  size_t replyBytes;
  const char* reason;
};

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

const RefusalCase kRefusals[] = {
    {"HeaderOnly", board::DcRole::Window,
     [] { return Truncated(Bytes(Packet<VO_SubmitPacket>(VO_ESC_SUBMIT, 1)), 12); }, 0,
     "shorter than its header"},
    {"UnknownSubCommand", board::DcRole::Window,
     [] { return Bytes(Packet<VO_SubmitPacket>(25, 1)); }, 0, "unknown sub-command 25"},
    {"ShortPacket", board::DcRole::Window,
     [] { return Truncated(Bytes(Packet<VO_SubmitPacket>(VO_ESC_SUBMIT, 1)), 28); }, 0,
     "needs 32"},
    {"ShortReply", board::DcRole::Window,
     [] { return Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 3)); }, 16,
     "reply buffer of 16 bytes"},
    {"DrawableEscapeOnDisplayDc", board::DcRole::Private,
     [] { return Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 3)); }, 32,
     "needs a window DC"},
    {"MakeCurrentBadMode", board::DcRole::Window,
     [] { return Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 0)); }, 32,
     "make-current mode 0"},
    {"PixelFormatZero", board::DcRole::Window,
     [] { return Bytes(Packet<VO_CreateContextPacket>(VO_ESC_CREATE_CONTEXT, 1)); }, 196,
     "no pixel format 0"},
    {"MissingLayer", board::DcRole::Window,
     [] {
       auto p = Packet<VO_CreateLayerContextPacket>(VO_ESC_CREATE_LAYER_CONTEXT, 1);
       p.pixelFormat = 2, p.layer = 1;
       return Bytes(p);
     },
     196, "pixel format 2 has no layer 1"},
    {"DescribeUnknownFormat", board::DcRole::Window,
     [] {
       auto p = Packet<VO_DescribeLayerPlanePacket>(VO_ESC_DESCRIBE_LAYER_PLANE, 0);
       p.pixelFormat = 99;
       return Bytes(p);
     },
     48, "no layer"},
    {"UnknownBoardMemoryOperation", board::DcRole::Private,
     [] {
       auto p = Packet<VO_BoardMemoryPacket>(VO_ESC_BOARD_MEMORY, 0);
       p.operation = 13;
       return Bytes(p);
     },
     16, "board memory operation 13"},
};

class RefusalTest : public DisplayDriverTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, FailsWithItsReason) {
  const Exchange e = Run(Dc(GetParam().dc), GetParam().packet(), GetParam().replyBytes);
  EXPECT_LE(e.result, 0);
  ASSERT_FALSE(records().escapes.empty());
  EXPECT_EQ(records().escapes.back().result, e.result);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr(GetParam().reason));
  EXPECT_EQ(board().liveContexts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayDriverTest, EscapeOnNoDcIsRefused) {
  platform::DcInfo none{};
  const auto packet = Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, VO_ESC_MODE_NONE);
  VO_ChannelInfo info{};
  EXPECT_LE(board().Escape(none, sizeof packet, &packet, sizeof info, &info), 0);
  EXPECT_EQ(info.channel, 0u);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("no DC"));
}

TEST_F(DisplayDriverTest, ForcedRefusalActsOnNothing) {
  for (int32_t forced : {0, -1}) {
    board().ForceResult(VO_ESC_OPEN_CHANNEL, forced);
    VO_ChannelInfo info{};
    info.channel = 77;
    EXPECT_EQ(Send(display_, Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, 0), &info,
                   sizeof info),
              forced);
    EXPECT_EQ(info.channel, 77u) << "the reply is left as it was";
    EXPECT_TRUE(records().escapes.back().forced);
  }
  EXPECT_EQ(board().FindChannel(channel_.channel + 1), nullptr);
  board().ClearForcedResult(VO_ESC_OPEN_CHANNEL);
  EXPECT_EQ(Send(display_, Packet<VO_OpenChannelPacket>(VO_ESC_OPEN_CHANNEL, 0), &channel_,
                 sizeof channel_),
            1);
}

TEST_F(DisplayDriverTest, ForcedCountReplacesTheResultOfAHandledEscape) {
  board().ForceResult(VO_ESC_GET_LAYER_PALETTE, 5);
  auto p = Packet<VO_GetLayerPalettePacket>(VO_ESC_GET_LAYER_PALETTE, VO_ESC_MODE_DRAWABLE);
  p.count = 200;
  const Exchange e = Run(window_.hdc, Bytes(p), 1040);
  EXPECT_EQ(e.result, 5);
  EXPECT_EQ(ReplyWord(e, 0x10), 0u);  // the entries were still delivered
}

TEST_F(DisplayDriverTest, ReplyPatchesOverrideFilledFields) {
  board().PatchReply(VO_ESC_MAKE_CURRENT, 0x10, 7);
  board().PatchReply(VO_ESC_CREATE_CONTEXT, VO_CREATE_REPLY_PIXEL_MODE_CODE, 99);
  board().PatchReply(VO_ESC_CREATE_CONTEXT, 196, 1);  // beyond the reply: ignored
  const Exchange mc = Run(window_.hdc,
                          Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 3)), 32);
  EXPECT_EQ(ReplyAs<VO_MakeCurrentReply>(mc).window.left, 7);
  EXPECT_EQ(ReplyAs<VO_MakeCurrentReply>(mc).window.top, kWindow.top);
  auto create = Packet<VO_CreateContextPacket>(VO_ESC_CREATE_CONTEXT, 1);
  create.pixelFormat = 1;
  const Exchange cc = Run(window_.hdc, Bytes(create), 196);
  EXPECT_EQ(ReplyWord(cc, VO_CREATE_REPLY_PIXEL_MODE_CODE), 99u);
}

TEST_F(DisplayDriverTest, ResetForgetsEverything) {
  board().ForceResult(VO_ESC_MAKE_CURRENT, 0);
  board().Reset();
  EXPECT_TRUE(records().escapes.empty());
  EXPECT_EQ(board().FindChannel(channel_.channel), nullptr);
  const Exchange e = Run(window_.hdc,
                         Bytes(Packet<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, 3)), 32);
  EXPECT_EQ(e.result, 1);
  EXPECT_EQ(records().escapes.front().sequence, 1u);
}

TEST_F(DisplayDriverTest, PaletteRangesStayInsideTheTable) {
  auto set = Packet<VO_SetLayerPalettePacket>(VO_ESC_SET_LAYER_PALETTE, VO_ESC_MODE_DRAWABLE);
  set.first = 255, set.count = 0xFFFFFFFF;
  for (uint32_t& entry : set.entries) entry = 0x123456;
  EXPECT_EQ(Send(window_.hdc, set), 1);
  set.first = 300;
  EXPECT_EQ(Send(window_.hdc, set), 0);

  auto get = Packet<VO_GetLayerPalettePacket>(VO_ESC_GET_LAYER_PALETTE, VO_ESC_MODE_DRAWABLE);
  get.first = 254, get.count = 0x7FFFFFFF;
  const Exchange e = Run(window_.hdc, Bytes(get), 1040);
  EXPECT_EQ(e.result, 2);
  EXPECT_EQ(ReplyWord(e, 0x10), 0u);
  EXPECT_EQ(ReplyWord(e, 0x14), 0x123456u);
  EXPECT_EQ(ReplyWord(e, 0x18), 0u);  // nothing beyond the delivered entries
}

}  // namespace
}  // namespace board_test
