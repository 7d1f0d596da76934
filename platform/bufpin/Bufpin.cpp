#include "bufpin/Bufpin.h"

#include <iterator>
#include <map>
#include <memory>

namespace {

// Bus addresses are made up: buffers follow each other from here, in whole pages, with an unused
// page between two, so that a device that runs past the end of one reaches no other.
constexpr U64 firstBusAddress = 0x10000000;
constexpr U64 pageBytes = 0x1000;
constexpr U64 busAddressLimit = U64{1} << 32;

struct Buffer {
  Mox::String8 owner;
  U32 size;
  U32 busAddress;
  std::unique_ptr<U8[]> host;
};

struct Buffers {
  std::map<Mox::String8, Buffer> byName;
  std::map<U32, Buffer const*> byBusAddress;
  U64 nextBusAddress = firstBusAddress;
};

Buffers& buffers() {
  static Buffers all;
  return all;
}

Buffer const* find(char const* name) {
  if (!name) return nullptr;
  auto const found = buffers().byName.find(name);
  return found == buffers().byName.end() ? nullptr : &found->second;
}

bool holds(Buffer const& buffer, U64 offset, U64 length) {
  return offset <= buffer.size && length <= buffer.size - offset;
}

}  // namespace

U32 bufpin_alloc_func(char const* name, U32 size, char const* owner) {
  if (!name || !owner || size == 0) return 0;
  if (Buffer const* const existing = find(name)) {
    bool const givenBack = existing->owner == owner && existing->size >= size;
    return givenBack ? existing->busAddress : 0;
  }
  Buffers& all = buffers();
  U64 const pages = (U64{size} + pageBytes - 1) / pageBytes;
  U64 const busAddress = all.nextBusAddress;
  if (busAddress + pages * pageBytes > busAddressLimit) return 0;
  all.nextBusAddress = busAddress + (pages + 1) * pageBytes;
  Buffer& made =
      all.byName[name] = {owner, size, static_cast<U32>(busAddress), std::make_unique<U8[]>(size)};
  all.byBusAddress.emplace(made.busAddress, &made);
  return made.busAddress;
}

U8* bufpin_map(char const* name, int /*writable*/, U32 offset, U32 length) {
  Buffer const* const buffer = find(name);
  if (!buffer || offset >= buffer->size) return nullptr;
  U32 const mapped = length == 0 ? buffer->size - offset : length;
  return holds(*buffer, offset, mapped) ? buffer->host.get() + offset : nullptr;
}

U8* bufpin_bus_to_host(U32 busAddress, U32 length) {
  auto const& byBusAddress = buffers().byBusAddress;
  auto const after = byBusAddress.upper_bound(busAddress);
  if (after == byBusAddress.begin()) return nullptr;
  Buffer const& buffer = *std::prev(after)->second;
  U64 const offset = busAddress - buffer.busAddress;
  return holds(buffer, offset, length) ? buffer.host.get() + offset : nullptr;
}
