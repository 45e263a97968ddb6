// Placeholders for the fast vertex hooks, until the fast immediate vertex hooks work builds them
// (that work replaces this header and placeholder_vertex_hooks.cpp with VO_XformVertexAffine,
// VO_XformVertexGeneral and the others, and the clipping work brings VO_UserClipTest4). They
// transform with the composite matrix, write the window position into the current slot and
// hand the vertex to the primitive hook, with the buffer-space rule of the real hooks; they
// test no clip limits and no facing.
#pragma once

// Two- and three-component vertices: affine transform, w = 1.
void VO_Placeholder_XformVertexAffine();
// Four-component vertices: the object w and the divide by the clip w.
void VO_Placeholder_XformVertexGeneral();
// The user-clip test of four-component vertices: passes every vertex on.
void VO_Placeholder_UserClipTest4();
