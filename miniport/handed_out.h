// What the driver has handed to processes: DMA buffers mapped into them and views of the board
// window. Each has a bounded table of its own (a display driver's views are never crowded out by
// the buffers of its clients); what a process still holds when it exits is released with it.
#pragma once

#include "device_extension.h"

inline constexpr ULONG kMaxHandedOutBuffers = 64;  // DMA buffers of every process
inline constexpr ULONG kMaxBoardViews = 64;        // views of the board window of every process

// A DMA buffer allocated and mapped into the current process, and entered in the table; FALSE
// (nothing kept) when no memory is to be had or the table is full.
BOOLEAN HandOutDmaBuffer(DmaBufferDescriptor* descriptor, ULONG size, BOOLEAN hasBridge);
// Releases a buffer handed out before, unmapping it in the process it was mapped into. FALSE
// unless mdl, address, bus address and size all match a buffer still handed out.
BOOLEAN FreeDmaBuffer(const DmaBufferDescriptor* descriptor);
// Whether `bytes` bytes from bus address `busAddress` lie inside the buffer.
bool BufferHolds(const DmaBufferDescriptor& buffer, uint64_t busAddress, uint64_t bytes);
// Whether they lie inside one buffer handed out.
BOOLEAN HandedOutBusRange(ULONG busAddress, ULONG bytes);

// A view of the board window the video port mapped at `address` in `process`; FALSE when full.
BOOLEAN RecordBoardView(HANDLE process, ULONG address);
BOOLEAN HoldsBoardView(HANDLE process, ULONG address);
void ForgetBoardView(HANDLE process, ULONG address);

// The process notify routine: a process that exits gives back what it holds.
void APIENTRY ReleaseProcessResources(HANDLE parentId, HANDLE processId, BOOLEAN create);
