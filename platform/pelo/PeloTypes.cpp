// The descriptors of the chip platform's types. Requests and grants show their fields; the other
// types are known to reflection by name only.

#include "mox/TypeUnit.h"
#include "pelo/AgentInterruptData.h"
#include "pelo/ChipType.h"
#include "pelo/FapId.h"
#include "pelo/GrantStatus.h"
#include "pelo/KbpTcamUdaInfo.h"
#include "pelo/KbpTypes.h"
#include "pelo/PeloHandlerSm.h"
#include "pelo/PeloInterruptData.h"
#include "pelo/PeloInterruptStatus.h"
#include "pelo/PeloSchanCmdlet.h"
#include "pelo/Status.h"
#include "pelo/TcamDbInfo.h"
#include "pelo/TcamGrant.h"
#include "pelo/TcamReqKey.h"
#include "pelo/TcamRequest.h"
#include "pelo/TcamRequestDir.h"
#include "pelo/TcamTypes.h"

namespace {

// Declared ahead because the functions below call it, while the table in its definition takes
// their addresses in turn.
Mox::TypeUnit& peloPlatformTypes();

}  // namespace

namespace Hardware::Pelo {

// The short name here and the qualified name in the table at the end are both plain strings, which
// the compiler does not compare with the class. A rename has to change both by hand.
Mox::MoxType* FapId::_fwkType() { return peloPlatformTypes().type<FapId>("FapId"); }

// The second template argument names the base class. Types registered without one, such as FapId
// above, give only themselves.
Mox::MoxType* PeloSchanCmdlet::_fwkType() {
  return peloPlatformTypes().type<PeloSchanCmdlet, Cmdpipe::SchanCmd>("PeloSchanCmdlet");
}

Mox::MoxType* Status::_fwkType() { return peloPlatformTypes().type<Status, Mox::Entity>("Status"); }

// A free function with the type's name in its own, not a static member, so the table takes its
// address without a class in front. The Database, DbStorage, DbKeySize, OwnerBits and
// TcamAllocationResult functions follow the same pattern.
Mox::MoxType* _fwkType_FapType() { return peloPlatformTypes().type<FapType>("FapType"); }

}  // namespace Hardware::Pelo

namespace Hardware::Pelo::AradTcam {
// The two parts of the key go in as parameters, whereas the request and the grant below use stored
// and function entries. The numbering starts at 2 in all three types.
Mox::MoxType* TcamReqKey::_fwkType() {
  return peloPlatformTypes().type<TcamReqKey>("TcamReqKey", [](auto& type) {
    type.parameter(2, "fapId", &TcamReqKey::fapId).parameter(3, "db", &TcamReqKey::db);
  });
}

// The entries from 4 to 9 form three pairs of an in-use member and a bank count: first the plain
// pair, then the KBP TCAM, then the KBP LSN. Only getters are given, so no entry here comes with a
// setter.
Mox::MoxType* TcamRequest::_fwkType() {
  return peloPlatformTypes().type<TcamRequest>("TcamRequest", [](auto& type) {
    type.stored(2, "tcamReqKey", &TcamRequest::tcamReqKey)
        .stored(3, "requestId", &TcamRequest::requestId)
        .stored(4, "inUse", &TcamRequest::inUse)
        .stored(5, "numBanks", &TcamRequest::numBanks)
        .stored(6, "kbpTcamInUse", &TcamRequest::kbpTcamInUse)
        .stored(7, "numKbpTcamBanks", &TcamRequest::numKbpTcamBanks)
        .stored(8, "kbpLsnInUse", &TcamRequest::kbpLsnInUse)
        .stored(9, "numKbpLsnBanks", &TcamRequest::numKbpLsnBanks)
        .stored(10, "tcamKeyVersion", &TcamRequest::tcamKeyVersion)
        .function(11, "str", &TcamRequest::str);
  });
}

// The three allocations each carry a setter as well as a getter, and each is followed by its bank
// count as a function. That shifts the numbers against the request: numBanks is stored as 5 there
// but is function 7 here, and tcamKeyVersion is 10 there and 12 here. A number therefore has
// meaning only together with its type.
Mox::MoxType* TcamGrant::_fwkType() {
  return peloPlatformTypes().type<TcamGrant>("TcamGrant", [](auto& type) {
    type.stored(2, "tcamReqKey", &TcamGrant::tcamReqKey)
        .stored(3, "requestId", &TcamGrant::requestId)
        .stored(4, "owner", &TcamGrant::owner)
        .stored(5, "errorCode", &TcamGrant::errorCode)
        .stored(6, "allocation", &TcamGrant::allocation, &TcamGrant::allocationIs)
        .function(7, "numBanks", &TcamGrant::numBanks)
        .stored(8, "kbpTcamAllocation", &TcamGrant::kbpTcamAllocation,
                &TcamGrant::kbpTcamAllocationIs)
        .function(9, "numKbpTcamBanks", &TcamGrant::numKbpTcamBanks)
        .stored(10, "kbpLsnAllocation", &TcamGrant::kbpLsnAllocation,
                &TcamGrant::kbpLsnAllocationIs)
        .function(11, "numKbpLsnBanks", &TcamGrant::numKbpLsnBanks)
        .stored(12, "tcamKeyVersion", &TcamGrant::tcamKeyVersion)
        .function(13, "str", &TcamGrant::str);
  });
}

Mox::MoxType* AradBankMap::_fwkType() {
  return peloPlatformTypes().type<AradBankMap>("AradBankMap");
}

Mox::MoxType* DbProfileIndex::_fwkType() {
  return peloPlatformTypes().type<DbProfileIndex>("DbProfileIndex");
}

Mox::MoxType* _fwkType_Database() { return peloPlatformTypes().type<Database>("Database"); }

Mox::MoxType* _fwkType_DbStorage() { return peloPlatformTypes().type<DbStorage>("DbStorage"); }

Mox::MoxType* _fwkType_DbKeySize() { return peloPlatformTypes().type<DbKeySize>("DbKeySize"); }

Mox::MoxType* _fwkType_OwnerBits() { return peloPlatformTypes().type<OwnerBits>("OwnerBits"); }

Mox::MoxType* _fwkType_TcamAllocationResult() {
  return peloPlatformTypes().type<TcamAllocationResult>("TcamAllocationResult");
}

// The class lists its members in its own fields(), and none of them is repeated here, so a member
// added there needs no change in this function.
Mox::MoxType* KbpTcamUdaInfo::_fwkType() {
  return peloPlatformTypes().type<KbpTcamUdaInfo>("KbpTcamUdaInfo");
}

Mox::MoxType* TcamDbInfo::_fwkType() {
  return peloPlatformTypes().type<TcamDbInfo, Mox::Entity>("TcamDbInfo");
}

Mox::MoxType* TcamDbStatusDir::_fwkType() {
  return peloPlatformTypes().type<TcamDbStatusDir, Mox::Entity>("TcamDbStatusDir");
}

// The two collections, with attributes 258 and 259, are declared in the class alone; this
// descriptor gives just the name and the Entity base.
Mox::MoxType* GrantStatus::_fwkType() {
  return peloPlatformTypes().type<GrantStatus, Mox::Entity>("GrantStatus");
}

Mox::MoxType* TcamRequestDir::_fwkType() {
  return peloPlatformTypes().type<TcamRequestDir, Mox::Entity>("TcamRequestDir");
}

}  // namespace Hardware::Pelo::AradTcam

namespace Hardware::Kbp {
// The bank, table and unit numbers derive from Mox::Number, but that base is not named in their
// descriptors.
Mox::MoxType* TcamBank::_fwkType() { return peloPlatformTypes().type<TcamBank>("TcamBank"); }

Mox::MoxType* LsnBank::_fwkType() { return peloPlatformTypes().type<LsnBank>("LsnBank"); }

Mox::MoxType* UdaBank::_fwkType() { return peloPlatformTypes().type<UdaBank>("UdaBank"); }

Mox::MoxType* LtrSet::_fwkType() { return peloPlatformTypes().type<LtrSet>("LtrSet"); }

Mox::MoxType* Kpu::_fwkType() { return peloPlatformTypes().type<Kpu>("Kpu"); }

// The same holds for the two bank maps and their BankSet base.
Mox::MoxType* TcamBankMap::_fwkType() {
  return peloPlatformTypes().type<TcamBankMap>("TcamBankMap");
}

Mox::MoxType* LsnBankMap::_fwkType() { return peloPlatformTypes().type<LsnBankMap>("LsnBankMap"); }

}  // namespace Hardware::Kbp

namespace Pelo::Interrupts {

// Like KbpTcamUdaInfo, this class describes its members through fields(), and the descriptor adds
// none.
Mox::MoxType* PeloInterruptData::_fwkType() {
  return peloPlatformTypes().type<PeloInterruptData>("PeloInterruptData");
}

Mox::MoxType* PeloInterruptStatus::_fwkType() {
  return peloPlatformTypes().type<PeloInterruptStatus, Mox::Entity>("PeloInterruptStatus");
}

Mox::MoxType* AgentInterruptData::_fwkType() {
  return peloPlatformTypes().type<AgentInterruptData, Mox::Entity>("AgentInterruptData");
}

Mox::MoxType* PeloHandlerSm::_fwkType() {
  return peloPlatformTypes().type<PeloHandlerSm, Mox::PtrInterface>("PeloHandlerSm");
}

}  // namespace Pelo::Interrupts

namespace OlmTcam {

// This type lives outside the platform's own namespaces. It is registered here along with the
// requests and grants, which both have an entry that returns a key version.
Mox::MoxType* TcamKeyVersion::_fwkType() {
  return peloPlatformTypes().type<TcamKeyVersion>("TcamKeyVersion");
}

}  // namespace OlmTcam

namespace {

// The unit is a local static, so it is built on the first call, whichever type asks first, and
// only once even if threads race for it. A descriptor requested during another file's static
// initialization therefore still finds it complete.
Mox::TypeUnit& peloPlatformTypes() {
  using namespace Hardware::Pelo;
  using namespace Hardware::Pelo::AradTcam;
  // The table holds addresses only. Calling one of these functions inside the initializer would
  // enter peloPlatformTypes again while its static is still being built, which is undefined
  // behaviour. A new type needs both its function above and a row here. The Kbp, interrupt and
  // OlmTcam names are spelled out because the using directives open just the two Hardware::Pelo
  // namespaces.
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::FapId", &FapId::_fwkType},
      {"Hardware::Pelo::PeloSchanCmdlet", &PeloSchanCmdlet::_fwkType},
      {"Hardware::Pelo::Status", &Status::_fwkType},
      {"Hardware::Pelo::FapType", &_fwkType_FapType},
      {"Hardware::Pelo::AradTcam::TcamReqKey", &TcamReqKey::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamRequest", &TcamRequest::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamGrant", &TcamGrant::_fwkType},
      {"Hardware::Pelo::AradTcam::AradBankMap", &AradBankMap::_fwkType},
      {"Hardware::Pelo::AradTcam::DbProfileIndex", &DbProfileIndex::_fwkType},
      {"Hardware::Pelo::AradTcam::Database", &_fwkType_Database},
      {"Hardware::Pelo::AradTcam::DbStorage", &_fwkType_DbStorage},
      {"Hardware::Pelo::AradTcam::DbKeySize", &_fwkType_DbKeySize},
      {"Hardware::Pelo::AradTcam::OwnerBits", &_fwkType_OwnerBits},
      {"Hardware::Pelo::AradTcam::TcamAllocationResult", &_fwkType_TcamAllocationResult},
      {"Hardware::Pelo::AradTcam::KbpTcamUdaInfo", &KbpTcamUdaInfo::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamDbInfo", &TcamDbInfo::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamDbStatusDir", &TcamDbStatusDir::_fwkType},
      {"Hardware::Pelo::AradTcam::GrantStatus", &GrantStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamRequestDir", &TcamRequestDir::_fwkType},
      {"Hardware::Kbp::TcamBank", &Hardware::Kbp::TcamBank::_fwkType},
      {"Hardware::Kbp::LsnBank", &Hardware::Kbp::LsnBank::_fwkType},
      {"Hardware::Kbp::UdaBank", &Hardware::Kbp::UdaBank::_fwkType},
      {"Hardware::Kbp::LtrSet", &Hardware::Kbp::LtrSet::_fwkType},
      {"Hardware::Kbp::Kpu", &Hardware::Kbp::Kpu::_fwkType},
      {"Hardware::Kbp::TcamBankMap", &Hardware::Kbp::TcamBankMap::_fwkType},
      {"Hardware::Kbp::LsnBankMap", &Hardware::Kbp::LsnBankMap::_fwkType},
      {"Pelo::Interrupts::PeloInterruptData", &::Pelo::Interrupts::PeloInterruptData::_fwkType},
      {"Pelo::Interrupts::PeloInterruptStatus", &::Pelo::Interrupts::PeloInterruptStatus::_fwkType},
      {"Pelo::Interrupts::AgentInterruptData", &::Pelo::Interrupts::AgentInterruptData::_fwkType},
      {"Pelo::Interrupts::PeloHandlerSm", &::Pelo::Interrupts::PeloHandlerSm::_fwkType},
      {"OlmTcam::TcamKeyVersion", &OlmTcam::TcamKeyVersion::_fwkType},
  });
  return unit;
}

// Initializing this constant is what runs load() during static initialization, without any caller.
// The comma expression discards the result of load() and yields true, and the attribute quiets the
// warning about a variable that is never read.
[[maybe_unused]] bool const loaded = (peloPlatformTypes().load(), true);

}  // namespace
