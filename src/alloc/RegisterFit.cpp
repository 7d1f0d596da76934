/*
 * Decides whether the chips behind a key's FAPs can hold what its database information would put
 * in their registers. registersHold asks misfit for a reason, and an empty string means that
 * everything fits. misfit walks the FAPs, compares each one's type with its chip's, and passes
 * each slice's information to infoMisfit; the first reason found ends the walk.
 */
#include "alloc/RegisterFit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "alloc/PeloTcamAgentUnit.h"
#include "mox/Concat.h"
#include "regs/IhbTcamAccessProfileTable.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The FAP type that the chip's register layouts were made for; none where no layout knows it.
std::optional<FapType> fapTypeOfChip(ChipType chipType) {
  // A chip number in neither group gives no type, and misfit then skips the FAP.
  U32 const number = Mox::numberOf(chipType);
  if (Regs::chipGroup1.contains(number)) return FapType::banks14;
  if (Regs::chipGroup2.contains(number)) return FapType::banks16;
  return std::nullopt;
}

// A value of the database information and the access profile's field that holds it.
struct ProfileValue {
  char const* name;
  U32 value;
  Regs::Field const& field;
};

U32 largestValueOf(Regs::Field const& field, ChipType chipType) {
  U16 const width = Regs::accessProfile.placeOf(field, Mox::numberOf(chipType)).width;
  // A field of 5 bits gives (1 << 5) - 1 = 31. Widths from 32 up are handled apart, because
  // shifting a 32-bit value by 32 or more is undefined.
  return width >= 32 ? ~U32{0} : (U32{1} << width) - 1;
}

Mox::String8 infoMisfit(TcamDbInfo const& info, ChipType chipType) {
  // For a KBP database the KPU is all that is checked: with numUnits units the values 0 to
  // numUnits - 1 pass, and the and/or bits are not looked at.
  if (info.storage() == DbStorage::kbp) {
    if (info.kpu().value() < Kbp::Kpu::numUnits) return {};
    return Mox::concat("kpu ", U32{info.kpu().value()}, " is beyond the KBP's ",
                       U32{Kbp::Kpu::numUnits}, " KPUs");
  }
  constexpr Regs::Layout const& profile = Regs::accessProfile;
  for (ProfileValue const& held :
       {ProfileValue{"andBits", info.andBits(), profile.fields[Regs::rowOf(profile, "_and")]},
        ProfileValue{"orBits", info.orBits(), profile.fields[Regs::rowOf(profile, "_or")]}}) {
    U32 const largest = largestValueOf(held.field, chipType);
    if (held.value > largest) {
      return Mox::concat(held.name, " ", held.value,
                         " is more than the access profile's field holds (", largest, ")");
    }
  }
  return {};
}

// Why the chips of the key's FAPs cannot take its programming; empty where they can.
Mox::String8 misfit(LocalStatus const& localStatus, TcamReqKey const& tcamReqKey) {
  Status const* const platform = localStatus.hwPeloStatus().get();
  Mox::Dir const* const pmfInfo = localStatus.pmfInfoDir().get();
  // Without both inputs there is nothing to compare, so the key counts as fitting.
  if (!platform || !pmfInfo) return {};
  std::vector<Mox::String8> slicesSeen;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    ChipType const chipType = platform->chipType(fap);
    std::optional<FapType> const madeFor = fapTypeOfChip(chipType);
    if (!platform->fapPresent(fap) || !madeFor) continue;
    // This comes before the slice check below because the type belongs to the FAP: a second FAP of
    // a slice already seen still has its type compared.
    if (platform->fapType(fap) != *madeFor) {
      return Mox::concat("fap ", fap, " has FAP type ", Mox::numberOf(platform->fapType(fap)),
                         ", but its chip type ", Mox::numberOf(chipType), " is one of FAP type ",
                         Mox::numberOf(*madeFor));
    }
    Mox::String8 const slice = fapNameToLinecardName(platform->fapName(fap));
    // Information is kept per slice, so the first FAP that gets here has it checked, against its
    // own chip type, and later FAPs of that slice are passed over.
    if (std::ranges::find(slicesSeen, slice) != slicesSeen.end()) continue;
    slicesSeen.push_back(slice);
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo, slice);
    if (!sliceStatus) continue;
    Mox::Ptr<TcamDbInfo const> const info = localStatus.sliceDbInfo(*sliceStatus, tcamReqKey.db());
    if (!info) continue;
    if (Mox::String8 const why = infoMisfit(*info, chipType); !why.empty()) {
      return Mox::concat(why, " on slice ", slice);
    }
  }
  return {};
}

}  // namespace

bool registersHold(LocalStatus const& localStatus, TcamReqKey const& tcamReqKey) {
  Mox::String8 const why = misfit(localStatus, tcamReqKey);
  if (why.empty()) return true;
  MOX_TRACE(0, "Bank allocation failed for db ", tcamReqKey.db(), " fapId ", tcamReqKey.fapId(),
            ": the registers cannot hold its information: ", why);
  return false;
}

}  // namespace Hardware::Pelo::AradTcam
