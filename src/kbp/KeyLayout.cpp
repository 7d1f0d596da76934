/*
 * Finds the layout for a key size, a UDA bank count or a database by scanning the small
 * `keyLayouts` table. The plain lookups answer null when nothing matches, while the one used at
 * encoding throws, so its callers get a reference that needs no check.
 */
#include "kbp/KeyLayout.h"

#include <algorithm>

#include "mox/Exception.h"

namespace Hardware::Kbp {

KeyLayout const* keyLayoutOf(Pelo::AradTcam::DbKeySize keySize) {
  auto const found = std::find_if(std::begin(keyLayouts), std::end(keyLayouts),
                                  [keySize](KeyLayout const& at) { return at.keySize == keySize; });
  // The pointer leads into a constant table of static lifetime, so callers may keep it.
  return found == std::end(keyLayouts) ? nullptr : found;
}

KeyLayout const* keyLayoutOfUdaBanks(U8 udaBanks) {
  auto const found =
      std::find_if(std::begin(keyLayouts), std::end(keyLayouts),
                   [udaBanks](KeyLayout const& at) { return at.udaBanks == udaBanks; });
  return found == std::end(keyLayouts) ? nullptr : found;
}

KeyLayout const& keyLayoutAtEncoding(Pelo::AradTcam::LocalStatus const& localStatus,
                                     Pelo::FapId fapId, Pelo::AradTcam::Database db) {
  auto const info = localStatus.getDbInfo({fapId, db});
  if (!info) {
    Mox::throwRangeException(Mox::concat("no database information for db ", db, " on fap ", fapId));
  }
  KeyLayout const* const layout = keyLayoutOf(info->keySize());
  if (!layout) {
    Mox::throwRangeException(
        Mox::concat("db ", db, " has key size ", info->keySize(), ", which the KBP cannot hold"));
  }
  return *layout;
}

}  // namespace Hardware::Kbp
