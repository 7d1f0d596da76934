// How reflection sees the data model: one declaration per type. The attribute numbers are part of
// the interface that generic clients use; the flag words are what introspection is told.

#include "types/PeloTcamAgentTypes.h"

#include "mox/Concat.h"
#include "mox/Exception.h"
#include "mox/TypeUnit.h"
#include "types/AradTcamStatus.h"
#include "types/BankMap.h"
#include "types/KbpStatus.h"
#include "types/LocalConfig.h"
#include "types/LocalDbInfo.h"
#include "types/LocalStatus.h"
#include "types/LocalTcamGrant.h"
#include "types/LocalTcamRequest.h"
#include "types/ResourceStatus.h"
#include "types/ResourceType.h"
#include "types/TcamSharedDbs.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// Declared ahead of its definition at the end of the file, because the two need each other: each
// _fwkType function calls it, and its table takes the address of those functions.
Mox::TypeUnit& peloTcamAgentTypes();

// A generic caller may name any FAP and any map, while the status asserts what its machines keep
// to: one FAP that has a record, and banks of the status's kind. A generic call is refused first.
void refuseFreeBanksOf(ResourceStatus const& status, FapId fapId, BankMap const* banks = nullptr) {
  // Each refusal starts with the name of the type that the status reports for itself, since
  // statuses of several kinds share this check.
  Mox::String8 const& name = status.fwkType()->name();
  // Tested before the lookup, so that all FAPs gets a message of its own and not the one about a
  // missing record.
  if (fapId.isAllFap()) {
    Mox::throwRangeException(Mox::concat(name, ": FAP ", fapId, " is all FAPs"));
  }
  if (!status.fapResourceStatus(fapId)) {
    Mox::throwRangeException(Mox::concat(name, ": no record of FAP ", fapId));
  }
  // Reading passes no map, and then only the FAP is checked.
  if (banks && !(*banks <= status.maxBankMap())) {
    Mox::throwRangeException(
        Mox::concat(name, ": banks ", *banks, " beyond ", status.maxBankMap()));
  }
}

}  // namespace

// The value has a getter but no setter here, so a generic client supplies it when it constructs
// the map. UdaBankMap, further down, registers a setter as well.
Mox::MoxType* BankMap::_fwkType() {
  return peloTcamAgentTypes().type<BankMap>("BankMap", [](auto& type) {
    type.constructor({{"value", "U32"}})
        .listConstructor(&Mox::valueOf<BankMap, U32>)
        .parameter(2, "value", &BankMap::value)
        .valueAttribute();
  });
}

// TcamRequest is named as the base, so only requestor, the one member that the derived class adds,
// is declared here.
Mox::MoxType* LocalTcamRequest::_fwkType() {
  return peloTcamAgentTypes().type<LocalTcamRequest, TcamRequest>(
      "LocalTcamRequest", [](auto& type) {
        // These names, and the argument types of valueOf below, follow the ten-parameter
        // constructor in number and order; a change to one needs the same change in the others.
        // That constructor checks the bank counts, so a generic client cannot build a request with
        // too many banks either.
        type.constructor({{"tcamReqKey", "Hardware::Pelo::AradTcam::TcamReqKey"},
                          {"requestId", "U32"},
                          {"inUse", "Hardware::Pelo::AradTcam::AradBankMap"},
                          {"numBanks", "U32"},
                          {"kbpTcamInUse", "Hardware::Kbp::TcamBankMap"},
                          {"numKbpTcamBanks", "U32"},
                          {"kbpLsnInUse", "Hardware::Kbp::LsnBankMap"},
                          {"numKbpLsnBanks", "U32"},
                          {"tcamKeyVersion", "OlmTcam::TcamKeyVersion"},
                          {"requestor", "Mox::String"}})
            .listConstructor(
                &Mox::valueOf<LocalTcamRequest, TcamReqKey, U32, AradBankMap, U32, Kbp::TcamBankMap,
                              U32, Kbp::LsnBankMap, U32, OlmTcam::TcamKeyVersion, Mox::String8>)
            .equality()
            .parameter(130, "requestor", &LocalTcamRequest::requestor);
      });
}

Mox::MoxType* LocalTcamGrant::_fwkType() {
  // Unlike requestor in the request, resetBanks is registered with a setter, so it can change
  // after construction. The nine constructor names and the nine types given to valueOf must stay
  // in the same order as the class's constructor.
  return peloTcamAgentTypes().type<LocalTcamGrant, TcamGrant>("LocalTcamGrant", [](auto& type) {
    type.constructor({{"tcamReqKey", "Hardware::Pelo::AradTcam::TcamReqKey"},
                      {"requestId", "U32"},
                      {"owner", "Mox::String"},
                      {"errorCode", "Hardware::Pelo::AradTcam::TcamAllocationResult"},
                      {"allocation", "Hardware::Pelo::AradTcam::AradBankMap"},
                      {"kbpTcamAllocation", "Hardware::Kbp::TcamBankMap"},
                      {"kbpLsnAllocation", "Hardware::Kbp::LsnBankMap"},
                      {"tcamKeyVersion", "OlmTcam::TcamKeyVersion"},
                      {"resetBanks", "Hardware::Pelo::AradTcam::AradBankMap"}})
        .listConstructor(&Mox::valueOf<LocalTcamGrant, TcamReqKey, U32, Mox::String8,
                                       TcamAllocationResult, AradBankMap, Kbp::TcamBankMap,
                                       Kbp::LsnBankMap, OlmTcam::TcamKeyVersion, AradBankMap>)
        .equality()
        .stored(130, "resetBanks", &LocalTcamGrant::resetBanks, &LocalTcamGrant::resetBanksIs)
        .flags(0x22010f, 0x400);
  });
}

Mox::MoxType* LocalDbInfo::_fwkType() {
  // The six values are registered with getters alone, in keeping with an entity that does not
  // change. banksNeeded is a function because it is computed from the key size: 2 for a 320-bit
  // key, otherwise 1.
  return peloTcamAgentTypes().type<LocalDbInfo, Mox::Entity>("LocalDbInfo", [](auto& type) {
    // No list constructor is given here. Generic clients can have a member made through the
    // localDbInfo attribute of LocalStatus, which takes the same values except the name and
    // derives the name from the database. The word template in the last call is required by the
    // language, because the type of the lambda's parameter is not known until it is instantiated.
    type.constructor({{"name", "Mox::Name"},
                      {"db", "Hardware::Pelo::AradTcam::Database"},
                      {"storage", "Hardware::Pelo::AradTcam::DbStorage"},
                      {"keySize", "Hardware::Pelo::AradTcam::DbKeySize"},
                      {"reservedBank", "Hardware::Pelo::AradTcam::AradBankMap"},
                      {"ownerBits", "Hardware::Pelo::AradTcam::OwnerBits"},
                      {"primaryDb", "Hardware::Pelo::AradTcam::Database"}})
        .parameter(258, "db", &LocalDbInfo::db)
        .parameter(259, "storage", &LocalDbInfo::storage)
        .parameter(260, "keySize", &LocalDbInfo::keySize)
        .parameter(261, "reservedBank", &LocalDbInfo::reservedBank)
        .parameter(262, "ownerBits", &LocalDbInfo::ownerBits)
        .parameter(263, "primaryDb", &LocalDbInfo::primaryDb)
        .function(264, "banksNeeded", &LocalDbInfo::banksNeeded)
        .plain()
        .template frameworkKey<Database>();
  });
}

// The number 258 repeats LocalConfig::requestAttr. A generic write goes through requestIs like any
// other, so the request is filed under its own tcamReqKey, the key attribute named here.
Mox::MoxType* LocalConfig::_fwkType() {
  return peloTcamAgentTypes().type<LocalConfig, Mox::Entity>("LocalConfig", [](auto& type) {
    type.constructor({{"name", "Mox::Name"}})
        .listConstructor(&localConfigFactory)
        .members(258, "request", &LocalConfig::request, &LocalConfig::requestIs,
                 &LocalConfig::requestDel, "tcamReqKey");
  });
}

// A free function, since an enumeration cannot have member functions. A resource type added to the
// enumeration also needs a line here, or generic clients will have no name for it.
Mox::MoxType* _fwkType_ResourceType() {
  return peloTcamAgentTypes().type<ResourceType>("ResourceType", [](auto& type) {
    type.enumerator("aradTcam", ResourceType::aradTcam)
        .enumerator("kbpTcam", ResourceType::kbpTcam)
        .enumerator("kbpUda", ResourceType::kbpUda)
        .enumerator("kbpLsn", ResourceType::kbpLsn)
        .valueAttribute();
  });
}

// The shared part of the per-FAP statuses. It gives no list constructor; FapAradTcamStatus,
// FapTcamStatus and FapLsnStatus name this type as their base and each bring their own factory.
Mox::MoxType* FapResourceStatus::_fwkType() {
  return peloTcamAgentTypes().type<FapResourceStatus, Mox::Entity>(
      "FapResourceStatus", [](auto& type) {
        // The FAP is fixed at construction, while the free banks and the two counters can be set.
        // FapAradTcamStatus numbers its own attributes from 386, so numbers added here must stay
        // below that.
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .parameter(258, "fapId", &FapResourceStatus::fapId)
            .stored(259, "unallocatedBanks", &FapResourceStatus::unallocatedBanks,
                    &FapResourceStatus::unallocatedBanksIs)
            .flags(0x222143, 0x400)
            .stored(260, "numAllocRequests", &FapResourceStatus::numAllocRequests,
                    &FapResourceStatus::numAllocRequestsIs)
            .flags(0x222143, 0x400)
            .stored(261, "numFreeRequests", &FapResourceStatus::numFreeRequests,
                    &FapResourceStatus::numFreeRequestsIs)
            .flags(0x222143, 0x400);
      });
}

// `maxBankMap` has a setter, but reflection only reads it. The free banks of one FAP are refused
// for a FAP or a map that the status does not hold.
Mox::MoxType* ResourceStatus::_fwkType() {
  // The shared part of the per-resource statuses. Again there is no list constructor, and the
  // derived types supply their factories. Their own attributes start at 386, clear of the numbers
  // used here.
  return peloTcamAgentTypes().type<ResourceStatus, Mox::Entity>("ResourceStatus", [](auto& type) {
    type.constructor({{"type", "Hardware::Pelo::AradTcam::ResourceType"}})
        .parameter(258, "type", &ResourceStatus::type)
        .stored(259, "maxBankMap", &ResourceStatus::maxBankMap)
        .flags(0x222141, 0x400)
        .entities(260, "fapResourceStatus", &ResourceStatus::fapResourceStatus,
                  &ResourceStatus::fapResourceStatusIs, &ResourceStatus::fapResourceStatusDel,
                  "fapId")
        .flags(0x9a22143, 0x400)
        .function(261, "unallocatedBanksOnFapIs",
                  [](ResourceStatus& status, FapId fapId, BankMap banks) {
                    // The refusal must come before the call: a bad argument then ends in a
                    // RangeException that the client can handle, with the status untouched, and
                    // not in a failed assertion.
                    refuseFreeBanksOf(status, fapId, &banks);
                    status.unallocatedBanksOnFapIs(fapId, banks);
                  },
                  {"fapId", "bankMap"})
        .function(262, "unallocatedBanksOnFap",
                  [](ResourceStatus const& status, FapId fapId) {
                    // Reading needs the check as much as writing does, because the FAP may be all
                    // FAPs or one without a record.
                    refuseFreeBanksOf(status, fapId);
                    return status.unallocatedBanksOnFap(fapId);
                  },
                  {"fapId"});
  });
}

// Declares only what the on-chip TCAM adds to the per-FAP status: an owner bitmap that is set as a
// whole, and a map from which single entries can be set or deleted.
Mox::MoxType* FapAradTcamStatus::_fwkType() {
  return peloTcamAgentTypes().type<FapAradTcamStatus, FapResourceStatus>(
      "FapAradTcamStatus", [](auto& type) {
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .listConstructor(&fapAradTcamStatusFactory)
            .stored(386, "bankOwnerBitmap", &FapAradTcamStatus::bankOwnerBitmap,
                    &FapAradTcamStatus::bankOwnerBitmapIs)
            .map(387, "bankDb", &FapAradTcamStatus::bankDb, &FapAradTcamStatus::bankDbIs,
                 &FapAradTcamStatus::bankDbDel);
      });
}

Mox::MoxType* AradTcamStatus::_fwkType() {
  // Adds nothing but a factory. The attributes, and the functions that check the FAP and the banks
  // first, are those declared for ResourceStatus.
  return peloTcamAgentTypes().type<AradTcamStatus, ResourceStatus>(
      "AradTcamStatus", [](auto& type) { type.listConstructor(&aradTcamStatusFactory); });
}

// The numbers repeat the constants in LocalStatus.h, from resourceAttr at 262 to localDbInfoAttr
// at 271. If the two drifted apart, a notification would carry a different number from the one
// that clients know. The attributes 258 to 261 and 267, and the functions 272 and 273, have no
// constant there.
Mox::MoxType* LocalStatus::_fwkType() {
  // Writes from generic clients use the ordinary setters, so the rules of the class hold for them:
  // a counter is changed by a step, and a grant updates the index by FAP along with the
  // collection. The index itself is not registered, so generic clients cannot change it apart from
  // the grants.
  return peloTcamAgentTypes().type<LocalStatus, Mox::Entity>("LocalStatus", [](auto& type) {
    // The constructor names follow the order of localStatusFactory. The four entities passed in
    // have getters only, and numGrants is computed on each read: 7 successes and 2 failures give
    // 9. localDbInfo lists constructor parameters of its own because localDbInfoIs builds the
    // member from values, where resourceIs takes a finished one. A repeated call with different
    // values throws.
    type.constructor({{"name", "Mox::Name"},
                      {"commonStatus", "Hardware::Pelo::AradTcam::TcamDbStatusDir"},
                      {"grantStatus", "Hardware::Pelo::AradTcam::GrantStatus"},
                      {"hwPeloStatus", "Hardware::Pelo::Status"},
                      {"pmfInfoDir", "Mox::Dir"}})
        .listConstructor(&localStatusFactory)
        .parameter(258, "commonStatus", &LocalStatus::commonStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(259, "grantStatus", &LocalStatus::grantStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(260, "hwPeloStatus", &LocalStatus::hwPeloStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(261, "pmfInfoDir", &LocalStatus::pmfInfoDir)
        .flags(0x8220109, 0x40000400)
        .entities(262, "resource", &LocalStatus::resource, &LocalStatus::resourceIs,
                  &LocalStatus::resourceDel, "type")
        .stored(263, "numNopRequests", &LocalStatus::numNopRequests, &LocalStatus::numNopRequestsIs)
        .stored(264, "numIgnoredRequests", &LocalStatus::numIgnoredRequests,
                &LocalStatus::numIgnoredRequestsIs)
        .stored(265, "numSuccessGrants", &LocalStatus::numSuccessGrants,
                &LocalStatus::numSuccessGrantsIs)
        .stored(266, "numFailedGrants", &LocalStatus::numFailedGrants,
                &LocalStatus::numFailedGrantsIs)
        .derived(267, "numGrants", &LocalStatus::numGrants)
        .members(268, "grant", &LocalStatus::grant, &LocalStatus::grantIs, &LocalStatus::grantDel,
                 "tcamReqKey")
        .stored(269, "version", &LocalStatus::version, &LocalStatus::versionIs)
        .map(270, "invariantDb", &LocalStatus::invariantDb, &LocalStatus::invariantDbIs,
             &LocalStatus::invariantDbDel)
        .instantiating(271, "localDbInfo", &LocalStatus::localDbInfo, &LocalStatus::localDbInfoIs,
                       &LocalStatus::localDbInfoDel, "db",
                       {{"db", "Hardware::Pelo::AradTcam::Database"},
                        {"storage", "Hardware::Pelo::AradTcam::DbStorage"},
                        {"keySize", "Hardware::Pelo::AradTcam::DbKeySize"},
                        {"reservedBank", "Hardware::Pelo::AradTcam::AradBankMap"},
                        {"ownerBits", "Hardware::Pelo::AradTcam::OwnerBits"},
                        {"primaryDb", "Hardware::Pelo::AradTcam::Database"}})
        .function(272, "getDbInfo", &LocalStatus::getDbInfo, {"tcamReqKey"})
        .flags(0x8020001, 0x400)
        .function(273, "populateLocalDbInfo", &LocalStatus::populateLocalDbInfo, {"dbStatus"});
  });
}

// The base is Mox::PtrInterface and not Mox::Entity, unlike the status types above. The primary
// database has a getter alone, while entries of the db map can be set and deleted.
Mox::MoxType* TcamSharedDbs::_fwkType() {
  return peloTcamAgentTypes().type<TcamSharedDbs, Mox::PtrInterface>(
      "TcamSharedDbs", [](auto& type) {
        type.constructor({{"primaryDb", "Hardware::Pelo::AradTcam::Database"}})
            .parameter(130, "primaryDb", &TcamSharedDbs::primaryDb)
            .map(131, "db", &TcamSharedDbs::db, &TcamSharedDbs::dbIs, &TcamSharedDbs::dbDel)
            .flags(0x1a20103, 0x400);
      });
}

// Reaches the unit through a function and not a global object, so the unit exists whenever this
// runs, whatever the order of static initialization.
void moxInitPeloTcamAgentTypes() { peloTcamAgentTypes().registerTypes(); }

// Acts on the same unit that moxInitPeloTcamAgentTypes registers, because the function returns one
// static object.
void loadPeloTcamAgentTypes() { peloTcamAgentTypes().load(); }

}  // namespace Hardware::Pelo::AradTcam

namespace Hardware::Kbp {

using Pelo::AradTcam::peloTcamAgentTypes;

// A generic UDA bank map is a number with the bounds of its 32 banks.
Mox::MoxType* UdaBankMap::_fwkType() {
  // The map is written as a whole: the setter builds a new UdaBankMap from the number and assigns
  // it over the old one.
  return peloTcamAgentTypes().type<UdaBankMap>("UdaBankMap", [](auto& type) {
    // With one bit for each of 32 banks every U32 is a possible value, so min is 0 and max is ~0,
    // which is 4294967295. The constants take a map only to fit the getter's form and ignore it.
    type.constructor({{"value", "U32"}})
        .listConstructor(&Mox::valueOf<UdaBankMap, U32>)
        .stored(2, "value", &UdaBankMap::value,
                [](UdaBankMap& map, U32 const& value) { map = UdaBankMap(value); })
        .flags(0x22010f, 0x400)
        .derived(3, "hash", &UdaBankMap::hash)
        .flags(0x220001, 0x40000400)
        .constant(4, "min", [](UdaBankMap const&) { return U32{0}; })
        .constant(5, "max", [](UdaBankMap const&) { return ~U32{0}; })
        .constant(6, "maxBanks", [](UdaBankMap const&) { return UdaBankMap::maxBanks; })
        .valueAttribute();
  });
}

// Declares no attributes of its own. The FAP, the free banks and the counters come from
// FapResourceStatus, which lives in the other namespace and so has to be qualified.
Mox::MoxType* FapTcamStatus::_fwkType() {
  return peloTcamAgentTypes().type<FapTcamStatus, Pelo::AradTcam::FapResourceStatus>(
      "FapTcamStatus", [](auto& type) {
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .listConstructor(&fapTcamStatusFactory);
      });
}

Mox::MoxType* TcamStatus::_fwkType() {
  return peloTcamAgentTypes().type<TcamStatus, Pelo::AradTcam::ResourceStatus>(
      "TcamStatus", [](auto& type) {
        // The members of udaInfo are keyed by their own tcam attribute, so a setter call needs no
        // separate key. The number 386 continues after the range that ResourceStatus uses.
        type.listConstructor(&tcamStatusFactory)
            .members(386, "udaInfo", &TcamStatus::udaInfo, &TcamStatus::udaInfoIs,
                     &TcamStatus::udaInfoDel, "tcam");
      });
}

// Like FapTcamStatus, this differs from its base only in the factory that creates it.
Mox::MoxType* FapLsnStatus::_fwkType() {
  return peloTcamAgentTypes().type<FapLsnStatus, Pelo::AradTcam::FapResourceStatus>(
      "FapLsnStatus", [](auto& type) {
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .listConstructor(&fapLsnStatusFactory);
      });
}

Mox::MoxType* LsnStatus::_fwkType() {
  return peloTcamAgentTypes().type<LsnStatus, Pelo::AradTcam::ResourceStatus>(
      "LsnStatus", [](auto& type) {
        // Here the entries form a map, declared without a key attribute, unlike udaInfo in
        // TcamStatus. Both use the number 386, which does not clash because neither type derives
        // from the other.
        type.listConstructor(&lsnStatusFactory)
            .map(386, "udaBankMap", &LsnStatus::udaBankMap, &LsnStatus::udaBankMapIs,
                 &LsnStatus::udaBankMapDel);
      });
}

}  // namespace Hardware::Kbp

namespace Hardware::Pelo::AradTcam {
namespace {

// In the order of registration.
Mox::TypeUnit& peloTcamAgentTypes() {
  // Built on the first call, once even if several threads arrive together. The table holds only
  // addresses, so building it runs none of the functions, and they can call back here later
  // without re-entering this initialization. Bases stand ahead of the types derived from them, as
  // ResourceStatus does before AradTcamStatus; keep to that when adding an entry.
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::AradTcam::BankMap", &BankMap::_fwkType},
      {"Hardware::Pelo::AradTcam::LocalTcamRequest", &LocalTcamRequest::_fwkType},
      {"Hardware::Pelo::AradTcam::LocalTcamGrant", &LocalTcamGrant::_fwkType},
      {"Hardware::Pelo::AradTcam::LocalDbInfo", &LocalDbInfo::_fwkType},
      {"Hardware::Pelo::AradTcam::LocalConfig", &LocalConfig::_fwkType},
      {"Hardware::Pelo::AradTcam::ResourceType", &_fwkType_ResourceType},
      {"Hardware::Pelo::AradTcam::FapResourceStatus", &FapResourceStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::ResourceStatus", &ResourceStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::FapAradTcamStatus", &FapAradTcamStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::AradTcamStatus", &AradTcamStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::LocalStatus", &LocalStatus::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamSharedDbs", &TcamSharedDbs::_fwkType},
      {"Hardware::Kbp::UdaBankMap", &Kbp::UdaBankMap::_fwkType},
      {"Hardware::Kbp::FapTcamStatus", &Kbp::FapTcamStatus::_fwkType},
      {"Hardware::Kbp::TcamStatus", &Kbp::TcamStatus::_fwkType},
      {"Hardware::Kbp::FapLsnStatus", &Kbp::FapLsnStatus::_fwkType},
      {"Hardware::Kbp::LsnStatus", &Kbp::LsnStatus::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
