// Memory routines over the process heap, and the recording of GL errors.
//
// Every allocation failure records GL_OUT_OF_MEMORY in the first-error word; the Block
// variants also set the per-call failure word. A request of 0 bytes returns null without
// an error. A null result never invalidates a block the caller already holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gl11.h"

// Error convention: a generic routine that detects an error records it with VO_RecordError
// (per-call word and, when none is pending, the first-error word) and returns without
// changing state. Queries and routines without a generic twin use VO_RecordFirstError.
void VO_RecordError(GLenum code);
void VO_RecordFirstError(GLenum code);

void* VO_AllocMemory(size_t size);
void* VO_AllocMemoryTagged(size_t size, const char* file, int line);
void* VO_AllocZeroed(size_t count, size_t size);
void VO_FreeMemory(void* block);

// Resizes `block` to `size` bytes keeping its contents up to the smaller size; size 0 frees it
// and returns null. On failure the old block stays valid and owned by the caller. `mode` is
// accepted for the callers' sake and does not change the behaviour.
void* VO_ResizeMemory(void* block, uint32_t mode, size_t size);
void* VO_ReallocMemory(void* block, uint32_t mode, size_t size);

void* VO_AllocBlock(size_t size);
void* VO_ReallocBlock(void* block, uint32_t mode, size_t size);
void VO_FreeBlock(void* block);
