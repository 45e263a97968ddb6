// The process's list of live contexts, in creation order.
#include "context.h"

// Links contexts through their own next and previous fields, so adding or removing one allocates
// nothing and needs no search.
VO_Context* vo_contextListHead = nullptr;
VO_Context* vo_contextListTail = nullptr;

void VO_AppendContext(VO_Context* context) {
  context->next = nullptr;
  context->previous = vo_contextListTail;
  if (vo_contextListTail != nullptr) {
    vo_contextListTail->next = context;
  } else {
    vo_contextListHead = context;
  }
  vo_contextListTail = context;
}

// The head has no previous, hence the second test; a lone context passes only by it.
bool VO_IsListedContext(const VO_Context* context) {
  return context->previous != nullptr || vo_contextListHead == context;
}

// Nulling both links at the end makes a repeated call do nothing.
void VO_UnlinkContext(VO_Context* context) {
  if (!VO_IsListedContext(context)) {
    return;
  }
  if (context->previous != nullptr) {
    context->previous->next = context->next;
  } else {
    vo_contextListHead = context->next;
  }
  if (context->next != nullptr) {
    context->next->previous = context->previous;
  } else {
    vo_contextListTail = context->previous;
  }
  context->next = nullptr;
  context->previous = nullptr;
}
