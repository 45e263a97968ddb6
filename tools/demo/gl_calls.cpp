// GL calls the ordinary way: the loader opens the client driver, a context is created on a
// window DC and made current, and plain gl* functions run on it. For each call the section
// prints the route its entry stub takes into the driver (a slot of the dispatch table in force,
// the fast vertex routine, the command's own routine, or nothing) and what came back.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "board/simulated_board.h"
#include "demo.h"
#include "gl_session.h"
#include "gl11_api.h"
#include "gl_loader.h"

namespace {

// Linear search by exact name, null when there is no such command. The loop in RunGlCallsDemo
// dereferences the result directly, so each name in its call list must be present in
// vo_glCommands.
const VO_GlCommand* FindCommand(const char* name) {
  for (const VO_GlCommand& command : vo_glCommands)
    if (std::strcmp(command.name, name) == 0) return &command;
  return nullptr;
}

// Turns the stub kind into words. The slot number is shown just for the two kinds that can go
// through a dispatch table; a fast stub uses its slot only while a list is compiled.
std::string Route(const VO_GlCommand& command) {
  switch (command.kind) {
    case VO_StubKind::TABLE:
      return "dispatch slot " + std::to_string(command.slot);
    case VO_StubKind::FAST:
      return "fast vertex routine (slot " + std::to_string(command.slot) +
             " while a list is compiled)";
    case VO_StubKind::DIRECT:
      return "its own routine, whatever table is in force";
    case VO_StubKind::NOOP:
      return "nothing: accepted and ignored";
  }
  return "?";
}

std::string Text(const GLubyte* text) {
  // glGetString returns null on an error, and building a std::string from null is undefined
  // behaviour.
  if (text == nullptr) return "(null)";
  return "\"" + std::string(reinterpret_cast<const char*>(text)) + "\"";
}

std::string Hex(GLenum value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// The name serves for the route lookup and the printout, and nothing ties it to what `run` calls,
// so the two must be kept in step by hand.
struct Call {
  const char* command;
  std::function<std::string()> run;  // makes the call; what it returned, if anything
};

// Lets calls without a result share the string-returning signature of Call::run.
std::string None() { return ""; }

}  // namespace

int RunGlCallsDemo() {
  // Leaves a context current on this thread, which all the gl* calls below depend on.
  auto session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard& board = board::SimulatedBoard::Instance();
  const GLCLTPROCTABLE* table = platform::CurrentProcTable();
  std::printf("Context 0x%08x on window DC 0x%08x is current; its proc table holds %d entries\n",
              static_cast<uint32_t>(session->context()),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(session->hdc())), table->cEntries);

  // Captured by reference in the glColor4fv entry, so it must live until the loop has run.
  const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  // The order matters. Only colour, normal and vertex calls stand between glBegin and glEnd, where
  // glPopMatrix would be an error. The first pop undoes the push; the second finds the modelview
  // stack at its bottom and raises GL_STACK_UNDERFLOW. The first glGetError therefore returns
  // 0x0504 and clears the flag, and the second returns 0x0000.
  const Call calls[] = {
      {"glGetString", [] { return Text(glGetString(GL_VENDOR)); }},
      {"glGetString", [] { return Text(glGetString(GL_RENDERER)); }},
      {"glGetString", [] { return Text(glGetString(GL_VERSION)); }},
      {"glGetString", [] { return Text(glGetString(GL_EXTENSIONS)); }},
      {"glHint", [] { glHint(GL_FOG_HINT, GL_NICEST); return None(); }},
      {"glMatrixMode", [] { glMatrixMode(GL_MODELVIEW); return None(); }},
      {"glPushMatrix", [] { glPushMatrix(); return None(); }},
      {"glTranslatef", [] { glTranslatef(0.5f, 0.25f, 0.0f); return None(); }},
      {"glBegin", [] { glBegin(GL_TRIANGLES); return None(); }},
      {"glColor4fv", [&] { glColor4fv(red); return None(); }},
      {"glNormal3f", [] { glNormal3f(0.0f, 0.0f, 1.0f); return None(); }},
      {"glVertex3f", [] { glVertex3f(0.0f, 0.0f, 0.0f); return None(); }},
      {"glVertex3f", [] { glVertex3f(1.0f, 0.0f, 0.0f); return None(); }},
      {"glVertex3f", [] { glVertex3f(0.0f, 1.0f, 0.0f); return None(); }},
      {"glEnd", [] { glEnd(); return None(); }},
      {"glPopMatrix", [] { glPopMatrix(); return None(); }},
      {"glFlush", [] { glFlush(); return None(); }},
      {"glPopMatrix", [] { glPopMatrix(); return std::string("once more, at the bottom"); }},
      {"glGetError", [] { return Hex(glGetError()); }},
      {"glGetError", [] { return Hex(glGetError()); }},
  };
  // Counted after the session is open, so the escapes that set up the channel and context stay out
  // of the figure.
  const size_t escapesBefore = board.records().escapes.size();
  for (const Call& call : calls) {
    const VO_GlCommand* command = FindCommand(call.command);
    // Runs the call before its line is printed; the colon and text follow the route only when
    // something came back.
    const std::string result = call.run();
    std::printf("  %-13s -> %s%s%s\n", call.command, Route(*command).c_str(),
                result.empty() ? "" : ": ", result.c_str());
  }
  const auto& escapes = board.records().escapes;
  std::printf("The display driver saw %zu escapes during the calls\n",
              escapes.size() - escapesBefore);
  for (size_t i = escapesBefore; i < escapes.size(); ++i) {
    std::printf("  escape #%u  sub-command %u  mode %u -> %d\n", escapes[i].sequence,
                escapes[i].command, escapes[i].mode, escapes[i].result);
  }

  // The session must go before the board is asked for its live contexts, or its own context would
  // still be counted.
  session.reset();
  std::printf("Released and deleted the context; the board holds %u contexts\n",
              board.liveContexts());
  return 0;
}
