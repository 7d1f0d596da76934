#pragma once

// The DMA memory library: named buffers of host memory that the chips reach by bus address. A
// buffer lives as long as the process, so an agent that restarts in it finds its buffers again.

#include "mox/Types.h"

// Allocates the zero-filled buffer `name` of `size` bytes for `owner` and returns its bus address,
// which is never 0. The same name asked for again by the same owner gives the same buffer back,
// as it was, when it holds at least `size` bytes. Returns 0 when it cannot: no name, no size, the
// name taken by another owner or by a smaller buffer, or no bus addresses left.
U32 bufpin_alloc_func(char const* name, U32 size, char const* owner);

// The host address of the buffer `name` from byte `offset` on, for `length` bytes or, when that is
// 0, to its end; null when there is no such buffer or no such range. `writable` asks for a mapping
// that the host may write: every mapping here is.
U8* bufpin_map(char const* name, int writable, U32 offset, U32 length);

// What a device reaches by DMA at `busAddress`: the host address of `length` bytes from there,
// or null unless they lie inside one buffer.
U8* bufpin_bus_to_host(U32 busAddress, U32 length);
