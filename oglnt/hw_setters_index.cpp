// glIndex on the hardware path. A layer-plane context draws with the device's colour index,
// which takes the index at once; a main-plane context keeps it as the current index of the
// vertices that follow.
#include "float_convert.h"
#include "geometry/current_attributes.h"
#include "hw_setters.h"
#include "hw_setters_support.h"

using namespace vo_hw;

namespace {

// The layer plane's index, or the generic setter with the command's own argument.
template <auto Generic, typename T>
void SetIndex(T argument, double index) {
  VO_Context* context = vo_currentContext;
  if (context->layer != 0) {
    VO_DeviceSetColorIndex(context->device, static_cast<uint32_t>(VO_TruncateToInt(index)));
    MarkDevice();
  } else {
    Generic(argument);
  }
  MarkItem(VO_ITEM_INDEX);
}

}  // namespace

void VO_HwIndexd(GLdouble c) { SetIndex<VO_Indexd>(c, c); }
void VO_HwIndexdv(const GLdouble* c) { SetIndex<VO_Indexdv>(c, *c); }
void VO_HwIndexf(GLfloat c) { SetIndex<VO_Indexf>(c, c); }
void VO_HwIndexfv(const GLfloat* c) { SetIndex<VO_Indexfv>(c, *c); }
void VO_HwIndexi(GLint c) { SetIndex<VO_Indexi>(c, c); }
void VO_HwIndexiv(const GLint* c) { SetIndex<VO_Indexiv>(c, *c); }
void VO_HwIndexs(GLshort c) { SetIndex<VO_Indexs>(c, c); }
void VO_HwIndexsv(const GLshort* c) { SetIndex<VO_Indexsv>(c, *c); }
