// Placeholder: the command-buffer submission work replaces this file.
#include "placeholder_submit.h"

uint32_t vo_placeholderSubmitCalls = 0;
void (*vo_placeholderSubmitObserver)() = nullptr;

void VO_Placeholder_SubmitCommandBuffer() {
  ++vo_placeholderSubmitCalls;
  if (vo_placeholderSubmitObserver != nullptr) {
    vo_placeholderSubmitObserver();
  }
}
