/*
 * Reads a GL call script line by line and turns each step into GL calls or into one printed
 * answer. RunScript takes the first word of a line and hands the rest to Args, which reads numbers
 * and enum names in order. GL calls are looked up in a table and print nothing; queries go through
 * RunQuery, whose answers all become doubles so that one format serves every type. RenderBuffers
 * carries the feedback or selection memory from the step that starts the mode to the render step
 * that prints it. A step that cannot be read throws a string, which ends the run.
 */
#include "script_runner.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#if defined(__i386__)
#include "gl11_api.h"
#else
#include <GL/gl.h>
#endif

namespace {

// Every GL 1.1 enum by name (generated from the project's GL header).
const std::map<std::string, unsigned> kEnums = {
#include "gl_enum_names.inc"
};

// The arguments of one step, read in order.
class Args {
 public:
  // Keeps a reference, so the stream must outlive this object. RunScript has already taken the
  // step's name from it, and reading goes on from there.
  explicit Args(std::istringstream& in) : in_(in) {}
  double Number() {
    std::string word;
    // The std::string is spelled out because RunScript catches that type; a bare literal would be
    // thrown as a const char* and pass the handler by.
    if (!(in_ >> word)) throw std::string("missing argument");
    if (word.rfind("GL_", 0) == 0) {
      const auto found = kEnums.find(word);
      if (found == kEnums.end()) throw "unknown enum " + word;
      return found->second;
    }
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word must be a number: "1.5x" stops at the x and is refused. strtod also takes
    // hexadecimal, so masks can be written as 0xFF.
    if (*end != 0) throw "not a number: " + word;
    return value;
  }
  GLfloat F() { return static_cast<GLfloat>(Number()); }
  GLdouble D() { return Number(); }
  // The step through long long lets a script write a full 32-bit mask: 0xFFFFFFFF is 4294967295,
  // too large to convert from double to GLint directly, but it narrows to -1 with all its bits
  // kept.
  GLint I() { return static_cast<GLint>(static_cast<long long>(Number())); }
  GLenum E() { return static_cast<GLenum>(Number()); }
  // The loop fixes the order of reading. Several reads inside one call's argument list could be
  // evaluated in any order and swap the values.
  template <typename T, size_t N>
  std::vector<T> List() {
    std::vector<T> values(N);
    for (T& v : values) v = static_cast<T>(Number());
    return values;
  }

 private:
  std::istringstream& in_;
};

using Call = std::function<void(Args&)>;

// The GL calls a script may make. Arguments are read into locals first: their order matters.
const std::map<std::string, Call> kCalls = {
    {"glBegin", [](Args& a) { glBegin(a.E()); }},
    {"glEnd", [](Args&) { glEnd(); }},
    {"glFlush", [](Args&) { glFlush(); }},
    {"glVertex2f", [](Args& a) { auto v = a.List<GLfloat, 2>(); glVertex2fv(v.data()); }},
    {"glVertex3f", [](Args& a) { auto v = a.List<GLfloat, 3>(); glVertex3fv(v.data()); }},
    {"glVertex4f", [](Args& a) { auto v = a.List<GLfloat, 4>(); glVertex4fv(v.data()); }},
    {"glColor3f", [](Args& a) { auto v = a.List<GLfloat, 3>(); glColor3fv(v.data()); }},
    {"glColor4f", [](Args& a) { auto v = a.List<GLfloat, 4>(); glColor4fv(v.data()); }},
    {"glNormal3f", [](Args& a) { auto v = a.List<GLfloat, 3>(); glNormal3fv(v.data()); }},
    {"glTexCoord2f", [](Args& a) { auto v = a.List<GLfloat, 2>(); glTexCoord2fv(v.data()); }},
    {"glTexCoord4f", [](Args& a) { auto v = a.List<GLfloat, 4>(); glTexCoord4fv(v.data()); }},
    {"glEdgeFlag", [](Args& a) { glEdgeFlag(static_cast<GLboolean>(a.I())); }},
    {"glRasterPos3f", [](Args& a) { auto v = a.List<GLfloat, 3>(); glRasterPos3fv(v.data()); }},
    {"glRectf", [](Args& a) { auto v = a.List<GLfloat, 4>(); glRectf(v[0], v[1], v[2], v[3]); }},
    {"glEnable", [](Args& a) { glEnable(a.E()); }},
    {"glDisable", [](Args& a) { glDisable(a.E()); }},
    {"glShadeModel", [](Args& a) { glShadeModel(a.E()); }},
    {"glCullFace", [](Args& a) { glCullFace(a.E()); }},
    {"glFrontFace", [](Args& a) { glFrontFace(a.E()); }},
    {"glPolygonMode", [](Args& a) { auto f = a.E(); auto m = a.E(); glPolygonMode(f, m); }},
    {"glPointSize", [](Args& a) { glPointSize(a.F()); }},
    {"glLineWidth", [](Args& a) { glLineWidth(a.F()); }},
    {"glLineStipple",
     [](Args& a) { auto f = a.I(); auto p = a.I(); glLineStipple(f, static_cast<GLushort>(p)); }},
    {"glPolygonOffset", [](Args& a) { auto f = a.F(); auto u = a.F(); glPolygonOffset(f, u); }},
    {"glMatrixMode", [](Args& a) { glMatrixMode(a.E()); }},
    {"glLoadIdentity", [](Args&) { glLoadIdentity(); }},
    {"glPushMatrix", [](Args&) { glPushMatrix(); }},
    {"glPopMatrix", [](Args&) { glPopMatrix(); }},
    {"glTranslatef", [](Args& a) { auto v = a.List<GLfloat, 3>(); glTranslatef(v[0], v[1], v[2]); }},
    {"glScalef", [](Args& a) { auto v = a.List<GLfloat, 3>(); glScalef(v[0], v[1], v[2]); }},
    {"glRotatef",
     [](Args& a) { auto v = a.List<GLfloat, 4>(); glRotatef(v[0], v[1], v[2], v[3]); }},
    {"glOrtho",
     [](Args& a) { auto v = a.List<GLdouble, 6>(); glOrtho(v[0], v[1], v[2], v[3], v[4], v[5]); }},
    {"glFrustum",
     [](Args& a) { auto v = a.List<GLdouble, 6>(); glFrustum(v[0], v[1], v[2], v[3], v[4], v[5]); }},
    {"glLoadMatrixf", [](Args& a) { auto v = a.List<GLfloat, 16>(); glLoadMatrixf(v.data()); }},
    {"glMultMatrixf", [](Args& a) { auto v = a.List<GLfloat, 16>(); glMultMatrixf(v.data()); }},
    {"glViewport",
     [](Args& a) { auto v = a.List<GLint, 4>(); glViewport(v[0], v[1], v[2], v[3]); }},
    {"glScissor", [](Args& a) { auto v = a.List<GLint, 4>(); glScissor(v[0], v[1], v[2], v[3]); }},
    {"glDepthRange", [](Args& a) { auto n = a.D(); auto f = a.D(); glDepthRange(n, f); }},
    {"glLightf", [](Args& a) { auto l = a.E(); auto p = a.E(); auto v = a.F(); glLightf(l, p, v); }},
    {"glLightfv",
     [](Args& a) { auto l = a.E(); auto p = a.E(); auto v = a.List<GLfloat, 4>(); glLightfv(l, p, v.data()); }},
    {"glLightModeli", [](Args& a) { auto p = a.E(); auto v = a.I(); glLightModeli(p, v); }},
    {"glLightModelfv",
     [](Args& a) { auto p = a.E(); auto v = a.List<GLfloat, 4>(); glLightModelfv(p, v.data()); }},
    {"glMaterialf",
     [](Args& a) { auto f = a.E(); auto p = a.E(); auto v = a.F(); glMaterialf(f, p, v); }},
    {"glMaterialfv",
     [](Args& a) { auto f = a.E(); auto p = a.E(); auto v = a.List<GLfloat, 4>(); glMaterialfv(f, p, v.data()); }},
    {"glColorMaterial", [](Args& a) { auto f = a.E(); auto m = a.E(); glColorMaterial(f, m); }},
    {"glFogf", [](Args& a) { auto p = a.E(); auto v = a.F(); glFogf(p, v); }},
    {"glFogi", [](Args& a) { auto p = a.E(); auto v = a.I(); glFogi(p, v); }},
    {"glFogfv",
     [](Args& a) { auto p = a.E(); auto v = a.List<GLfloat, 4>(); glFogfv(p, v.data()); }},
    {"glClearColor",
     [](Args& a) { auto v = a.List<GLfloat, 4>(); glClearColor(v[0], v[1], v[2], v[3]); }},
    {"glClearDepth", [](Args& a) { glClearDepth(a.D()); }},
    {"glClearStencil", [](Args& a) { glClearStencil(a.I()); }},
    {"glDepthFunc", [](Args& a) { glDepthFunc(a.E()); }},
    {"glDepthMask", [](Args& a) { glDepthMask(static_cast<GLboolean>(a.I())); }},
    {"glAlphaFunc", [](Args& a) { auto f = a.E(); auto r = a.F(); glAlphaFunc(f, r); }},
    {"glBlendFunc", [](Args& a) { auto s = a.E(); auto d = a.E(); glBlendFunc(s, d); }},
    {"glLogicOp", [](Args& a) { glLogicOp(a.E()); }},
    {"glStencilFunc",
     [](Args& a) { auto f = a.E(); auto r = a.I(); auto m = a.I(); glStencilFunc(f, r, static_cast<GLuint>(m)); }},
    {"glStencilOp",
     [](Args& a) { auto f = a.E(); auto z = a.E(); auto p = a.E(); glStencilOp(f, z, p); }},
    {"glColorMask",
     [](Args& a) { auto v = a.List<GLint, 4>(); glColorMask(GLboolean(v[0]), GLboolean(v[1]), GLboolean(v[2]), GLboolean(v[3])); }},
    {"glClipPlane",
     [](Args& a) { auto p = a.E(); auto v = a.List<GLdouble, 4>(); glClipPlane(p, v.data()); }},
    {"glPassThrough", [](Args& a) { glPassThrough(a.F()); }},
    {"glInitNames", [](Args&) { glInitNames(); }},
    {"glPushName", [](Args& a) { glPushName(static_cast<GLuint>(a.I())); }},
    {"glPopName", [](Args&) { glPopName(); }},
    {"glLoadName", [](Args& a) { glLoadName(static_cast<GLuint>(a.I())); }},
    {"glClear", [](Args& a) { glClear(static_cast<GLbitfield>(a.I())); }},
    {"glRasterPos2i", [](Args& a) { auto v = a.List<GLint, 2>(); glRasterPos2iv(v.data()); }},
    {"glPixelZoom", [](Args& a) { auto x = a.F(); auto y = a.F(); glPixelZoom(x, y); }},
    {"glPixelTransferf",
     [](Args& a) { auto p = a.E(); auto v = a.F(); glPixelTransferf(p, v); }},
    {"glPixelStorei", [](Args& a) { auto p = a.E(); auto v = a.I(); glPixelStorei(p, v); }},
    {"glCopyPixels",
     [](Args& a) { auto v = a.List<GLint, 4>(); auto t = a.E(); glCopyPixels(v[0], v[1], v[2], v[3], t); }},
    // glDrawPixels W H FORMAT, then the W x H x components GL_UNSIGNED_BYTE values.
    {"glDrawPixels",
     [](Args& a) {
       // Declarators are evaluated left to right, so the width is read before the height.
       const GLsizei w = a.I(), h = a.I();
       const GLenum format = a.E();
       // Formats not named here count as one component. A 3 x 2 GL_RGB image thus takes 3 * 2 * 3
       // = 18 values from the step.
       const int n = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_LUMINANCE_ALPHA ? 2 : 1;
       std::vector<GLubyte> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * n);
       for (GLubyte& b : bytes) b = static_cast<GLubyte>(a.I());
       glDrawPixels(w, h, format, GL_UNSIGNED_BYTE, bytes.data());
     }},
};

std::string Format(const std::vector<double>& values) {
  std::string text;
  char number[32];
  for (double v : values) {
    // Nine significant digits are enough to restore any float. Larger integers are rounded:
    // 2147483647 prints as 2.14748365e+09, well within the relative tolerance of the comparison.
    // The space before each value completes the " | " that the parser looks for.
    std::snprintf(number, sizeof number, " %.9g", v);
    text += number;
  }
  return text;
}

// A double holds every float and every 32-bit integer exactly, so nothing is lost by widening.
template <typename T>
std::vector<double> Widened(const std::vector<T>& values) {
  return {values.begin(), values.end()};
}

// A query of N values of type T into an array the query may not fill.
template <typename T, typename Query>
std::vector<double> Queried(size_t n, Query query) {
  // Starts at zero so that elements the query leaves alone print the same on both sides. The query
  // is not told the size, so N must be at least the number of values the GL writes for that name.
  std::vector<T> out(n, T(0));
  query(out.data());
  return Widened(out);
}

// The state of a render-mode step: the buffers lent to the GL.
struct RenderBuffers {
  // Remembers the mode that was entered, since the render step needs it to choose the buffer to
  // print.
  GLenum mode = GL_RENDER;
  // The GL keeps the address of these elements from the feedback or select step until the mode is
  // left, so the vectors must not be resized in between.
  std::vector<GLfloat> feedback;
  std::vector<GLuint> select;
};

std::vector<double> RunQuery(const std::string& op, Args& a, RenderBuffers& buffers) {
  // glGetError clears the flag it returns, so a second error step shows what is left after the
  // first.
  if (op == "error") return {static_cast<double>(glGetError())};
  if (op == "pixels") {
    // pixels X Y W H: the window's colours there, as 0xRRGGBB words.
    const auto v = a.List<GLint, 4>();
    // Four bytes a pixel make every row a multiple of four, so the default pack alignment adds no
    // padding. The width and height must not be negative.
    std::vector<GLubyte> rgba(static_cast<size_t>(v[2]) * static_cast<size_t>(v[3]) * 4);
    glReadPixels(v[0], v[1], v[2], v[3], GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<double> words;
    // Alpha is dropped. The bytes 255, 128, 0 make 0xFF8000, printed in decimal as 16744448.
    for (size_t i = 0; i < rgba.size(); i += 4)
      words.push_back(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return words;
  }
  if (op == "isenabled") return {static_cast<double>(glIsEnabled(a.E()))};
  if (op == "clipplane") {
    const GLenum plane = a.E();
    return Queried<GLdouble>(4, [&](GLdouble* out) { glGetClipPlane(plane, out); });
  }
  if (op == "render") {
    // Leaving the mode is what yields the result: the number of values written in feedback, the
    // number of hits in selection, or a negative number if the buffer overflowed.
    const GLint result = glRenderMode(GL_RENDER);
    std::vector<double> values = {static_cast<double>(result)};
    if (buffers.mode == GL_FEEDBACK) {
      // After an overflow the whole buffer is printed, because the result no longer tells how much
      // was written.
      const size_t n = result < 0 ? buffers.feedback.size() : static_cast<size_t>(result);
      values.insert(values.end(), buffers.feedback.begin(), buffers.feedback.begin() + n);
    } else if (buffers.mode == GL_SELECT) {
      // Hit records, walked by their name counts.
      size_t words = 0;
      // A record is its name count, two depths and then the names. With two names it takes 3 + 2 =
      // 5 words, so the next count is at word 5. The limit is checked before a count is read, and
      // an overflow, being negative, walks no records.
      for (GLint hit = 0; hit < result && words < buffers.select.size(); ++hit)
        words += 3 + buffers.select[words];
      // The last count may carry the walk beyond the buffer, so it is cut back before it serves as
      // the end of a range.
      words = std::min(words, buffers.select.size());
      values.insert(values.end(), buffers.select.begin(), buffers.select.begin() + words);
    }
    // A second render step then prints its result alone and not the old buffer again.
    buffers.mode = GL_RENDER;
    return values;
  }
  // The steps that remain all start with an enum. An unknown step comes this way too, so its
  // arguments are read before it is refused at the end.
  const GLenum first = a.E();
  if (op.rfind("get", 0) == 0) {
    const size_t n = static_cast<size_t>(a.I());
    // The last letter of the step picks the type. Any other letter matches no case and falls
    // through to the steps below.
    switch (op.back()) {
      case 'f': return Queried<GLfloat>(n, [&](GLfloat* o) { glGetFloatv(first, o); });
      case 'd': return Queried<GLdouble>(n, [&](GLdouble* o) { glGetDoublev(first, o); });
      case 'i': return Queried<GLint>(n, [&](GLint* o) { glGetIntegerv(first, o); });
      case 'b': return Queried<GLboolean>(n, [&](GLboolean* o) { glGetBooleanv(first, o); });
    }
  }
  // Light, material and texgen queries name their target first, already read, then the parameter
  // and the number of values to print.
  const GLenum pname = a.E();
  const size_t n = static_cast<size_t>(a.I());
  if (op == "lightf") return Queried<GLfloat>(n, [&](GLfloat* o) { glGetLightfv(first, pname, o); });
  if (op == "lighti") return Queried<GLint>(n, [&](GLint* o) { glGetLightiv(first, pname, o); });
  if (op == "materialf")
    return Queried<GLfloat>(n, [&](GLfloat* o) { glGetMaterialfv(first, pname, o); });
  if (op == "materiali")
    return Queried<GLint>(n, [&](GLint* o) { glGetMaterialiv(first, pname, o); });
  if (op == "texgenf")
    return Queried<GLfloat>(n, [&](GLfloat* o) { glGetTexGenfv(first, pname, o); });
  if (op == "texgend")
    return Queried<GLdouble>(n, [&](GLdouble* o) { glGetTexGendv(first, pname, o); });
  if (op == "texgeni") return Queried<GLint>(n, [&](GLint* o) { glGetTexGeniv(first, pname, o); });
  throw "unknown step " + op;
}

}  // namespace

// Steps run in order against one set of buffers, and lines gather until the script ends or a step
// cannot be read. The case name holds for all steps up to the next case.
std::vector<std::string> RunScript(std::istream& script, FreshContextFn freshContext) {
  std::vector<std::string> lines;
  std::string line, caseName;
  RenderBuffers buffers;
  // Blank and comment lines are counted too, so the number printed is the line's place in the
  // script file.
  for (int number = 1; std::getline(script, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string step = line.substr(0, line.find('#'));
    std::istringstream in(step);
    std::string op;
    if (!(in >> op)) continue;
    Args args(in);
    try {
      if (op == "case") {
        in >> caseName;
        // The context is replaced before the buffers: the old one may still hold their addresses
        // if its case ended inside feedback or selection.
        freshContext();
        buffers = RenderBuffers{};
      } else if (op == "feedback") {
        const GLenum type = args.E();
        // The filler shows, as -1, any element left unwritten when a whole buffer is printed after
        // an overflow.
        buffers.feedback.assign(static_cast<size_t>(args.I()), -1.0f);
        // The buffer must be given first: the GL refuses to enter feedback mode without one.
        glFeedbackBuffer(static_cast<GLsizei>(buffers.feedback.size()), type,
                         buffers.feedback.data());
        glRenderMode(GL_FEEDBACK);
        buffers.mode = GL_FEEDBACK;
      } else if (op == "select") {
        buffers.select.assign(static_cast<size_t>(args.I()), 0xFFFFFFFFu);
        // As with feedback, selection mode cannot be entered until it has a buffer.
        glSelectBuffer(static_cast<GLsizei>(buffers.select.size()), buffers.select.data());
        glRenderMode(GL_SELECT);
        buffers.mode = GL_SELECT;
      } else if (const auto call = kCalls.find(op); call != kCalls.end()) {
        // An error raised by the call is not reported here; it stays with the GL until an error
        // step asks for it.
        call->second(args);
      } else {
        std::string text = step;
        // Removes the blanks left before a comment, so "error   # none yet" prints as "error". A
        // step's name has been read, so there is always a character to stop at.
        text.erase(text.find_last_not_of(" \t") + 1);
        lines.push_back(caseName + " #" + std::to_string(number) + " " + text + " |" +
                        Format(RunQuery(op, args, buffers)));
      }
    } catch (const std::string& why) {
      // The lines gathered so far are kept and the error comes last. The run stops because later
      // steps may depend on the state this one should have set.
      lines.push_back("error: line " + std::to_string(number) + ": " + why);
      return lines;
    }
  }
  return lines;
}
