// The GL call scripts of the reference check, run on whatever GL the program is linked with:
// the client driver through the system library's gl* functions (32-bit), or Mesa's OSMesa
// (64-bit). One step a line:
//   case NAME                 a new case on a fresh context
//   glXxx ARGS...             a GL call; arguments are numbers or GL_ names
//   get{f,i,b,d} PNAME N      glGet*v, N values printed
//   light{f,i} LIGHT PNAME N, material{f,i} FACE PNAME N, texgen{f,i,d} COORD PNAME N
//   clipplane PLANE, isenabled CAP, error
//   feedback TYPE SIZE        glFeedbackBuffer, then glRenderMode(GL_FEEDBACK)
//   select SIZE               glSelectBuffer, then glRenderMode(GL_SELECT)
//   render                    glRenderMode(GL_RENDER): its result, then the buffer written
// '#' starts a comment. Every printing step writes one line: "CASE #LINE STEP | VALUES".
#pragma once

#include <istream>
#include <string>
#include <vector>

// Makes a fresh context current, with a 320 x 240 RGBA window and glViewport(0, 0, 320, 240).
using FreshContextFn = void (*)();

// The printed lines, or one line starting "error:" when a step cannot be read.
std::vector<std::string> RunScript(std::istream& script, FreshContextFn freshContext);

inline constexpr int kReferenceWidth = 320;
inline constexpr int kReferenceHeight = 240;
