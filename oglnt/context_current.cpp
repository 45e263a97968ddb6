// Making a context current on a thread, and releasing it: the thread's record names the
// context and DC, the display driver makes its side current, and the context becomes the one
// current context of the process.
#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "escape_send.h"
#include "exports.h"
#include "gdi.h"
#include "proc_table.h"
#include "thread_info.h"
#include "window_rect.h"
#include "window_state.h"

VO_EXPORT const GLCLTPROCTABLE* APIENTRY DrvSetContext(HDC hdc, DHGLRC handle,
                                                       PFN_SETPROCTABLE /*callback*/) {
  VO_Context* context = VO_ContextFromHandle(handle);
  if (context == nullptr || !VO_EnsureThreadInfo()) {
    return nullptr;
  }
  // What the outgoing context queued goes out through its DC before the thread's buffers
  // change hands.
  if (vo_currentContext != context) VO_SubmitCommandBuffer();
  VO_ThreadInfo* info = VO_GetThreadInfo();
  info->currentDc = hdc;
  info->currentContext = context;
  auto packet = VO_NewPacket<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, VO_ESC_MODE_MAKE_CURRENT);
  packet.hdc = VO_ClientAddress(hdc);
  packet.context = handle;
  VO_MakeCurrentReply reply{};
  const bool accepted = VO_SendEscape(VO_DcRoute::Given, hdc, packet, &reply) > 0 &&
                        VO_WindowRectIsPossible(reply.window);
  // A refused make-current still makes the context current; only the window rectangle, which
  // the reply then lacks, keeps its previous value.
  context->window = WindowFromDC(hdc);
  VO_MakeCurrent(context);
  const VO_ScreenRect& window = reply.window;
  if (accepted) {
    VO_UpdateWindowOrigin(window.left, window.top, window.right - window.left,
                          window.bottom - window.top);
  }
  VO_DeviceSelectPlane(context->device, context->layer == 0 ? VO_PLANE_MAIN : VO_PLANE_LAYER);
  if (accepted) {
    VO_DeviceSetWindowRect(context->device, window);
  }
  return accepted ? &vo_glProcTable : nullptr;
}

// The process's current context and the live block stay as they are; what the context queued
// is submitted.
VO_EXPORT BOOL APIENTRY DrvReleaseContext(DHGLRC handle) {
  if (vo_currentContext != nullptr && vo_currentContext == VO_ContextFromHandle(handle)) {
    VO_SubmitCommandBuffer();
  }
  VO_ThreadInfo* info = VO_GetThreadInfo();
  if (info != nullptr) {
    info->currentDc = nullptr;
    info->currentContext = nullptr;
  }
  return TRUE;
}
