/*
 * Checks the reflection side of the agent's types: attribute names and numbers, registration order
 * and flags, descriptors, and the generic interfaces that read, print and build objects.
 * oneOfEach() makes one interface per type on first use, and tables pair types with the numbers
 * and flags expected of them, so many tests are loops over rows. Renumbering an attribute
 * therefore means changing its rows here as well. The tests share those interfaces, the global
 * registry and the root directory, so they leave the shared interfaces unchanged and take away
 * what they add under the root.
 */
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "mox/Introspection.h"
#include "support/Capture.h"
#include "support/Reflection.h"
#include "types/AradTcamStatus.h"
#include "types/KbpStatus.h"
#include "types/LocalConfig.h"
#include "types/LocalStatus.h"
#include "types/TcamSharedDbs.h"

namespace {

using namespace ReflectionTest;
using namespace Hardware::Pelo::AradTcam;
using Hardware::Pelo::FapId;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Kbp = Hardware::Kbp;

// One generic interface of each of the data model's types, by the type's short name.
std::map<std::string, Mox::Ptr<Mox::GenericIf>> const& oneOfEach() {
  // Built on the first call and never deleted, so the interfaces and the entities they hold stay
  // valid until the process ends. Values are wrapped by generic(), objects held by pointer by
  // genericOf(). Because the map is shared, a write through one of these interfaces would be seen
  // by later tests.
  static auto const* const interfaces = new std::map<std::string, Mox::Ptr<Mox::GenericIf>>{
      {"BankMap", generic(BankMap(0x3))},
      {"LocalTcamRequest", generic(LocalTcamRequest())},
      {"LocalTcamGrant", generic(LocalTcamGrant())},
      {"LocalDbInfo",
       genericOf(LocalDbInfo::LocalDbInfoIs("23", Database(23), DbStorage::onChip, DbKeySize(3),
                                            AradBankMap(0x3), OwnerBits(1), Database(0)))},
      {"LocalConfig", genericOf(localConfigFactory("localConfig"))},
      {"ResourceType", generic(ResourceType::kbpLsn)},
      {"FapResourceStatus", genericOf(Mox::make<FapResourceStatus>(FapId(3)))},
      {"ResourceStatus", genericOf(Mox::make<ResourceStatus>(ResourceType::kbpTcam))},
      {"FapAradTcamStatus", genericOf(fapAradTcamStatusFactory(FapId(3)))},
      {"AradTcamStatus", genericOf(aradTcamStatusFactory())},
      {"LocalStatus",
       genericOf(localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr))},
      {"TcamSharedDbs", genericOf(Mox::make<TcamSharedDbs>(Database(23)))},
      {"UdaBankMap", generic(Kbp::UdaBankMap(0x5))},
      {"FapTcamStatus", genericOf(Kbp::fapTcamStatusFactory(FapId(3)))},
      {"TcamStatus", genericOf(Kbp::tcamStatusFactory())},
      {"FapLsnStatus", genericOf(Kbp::fapLsnStatusFactory(FapId(3)))},
      {"LsnStatus", genericOf(Kbp::lsnStatusFactory())},
  };
  return *interfaces;
}

// `type` is a key into oneOfEach(); a name that is not in that map makes at() throw in the test.
struct Numbered {
  char const* type;
  char const* name;
  Mox::AttributeId id;
};

// Inherited numbers stay those of the base.
constexpr Numbered numbered[] = {
    {"BankMap", "value", 2},
    {"UdaBankMap", "value", 2},
    {"UdaBankMap", "hash", 3},
    {"UdaBankMap", "min", 4},
    {"UdaBankMap", "max", 5},
    {"UdaBankMap", "maxBanks", 6},
    {"LocalTcamRequest", "tcamReqKey", 2},
    {"LocalTcamRequest", "requestId", 3},
    {"LocalTcamRequest", "inUse", 4},
    {"LocalTcamRequest", "numBanks", 5},
    {"LocalTcamRequest", "kbpTcamInUse", 6},
    {"LocalTcamRequest", "numKbpTcamBanks", 7},
    {"LocalTcamRequest", "kbpLsnInUse", 8},
    {"LocalTcamRequest", "numKbpLsnBanks", 9},
    {"LocalTcamRequest", "tcamKeyVersion", 10},
    {"LocalTcamRequest", "str", 11},
    {"LocalTcamRequest", "requestor", 130},
    {"LocalTcamGrant", "tcamReqKey", 2},
    {"LocalTcamGrant", "requestId", 3},
    {"LocalTcamGrant", "owner", 4},
    {"LocalTcamGrant", "errorCode", 5},
    {"LocalTcamGrant", "allocation", 6},
    {"LocalTcamGrant", "numBanks", 7},
    {"LocalTcamGrant", "kbpTcamAllocation", 8},
    {"LocalTcamGrant", "numKbpTcamBanks", 9},
    {"LocalTcamGrant", "kbpLsnAllocation", 10},
    {"LocalTcamGrant", "numKbpLsnBanks", 11},
    {"LocalTcamGrant", "tcamKeyVersion", 12},
    {"LocalTcamGrant", "str", 13},
    {"LocalTcamGrant", "resetBanks", 130},
    {"TcamSharedDbs", "primaryDb", 130},
    {"TcamSharedDbs", "db", 131},
    {"LocalDbInfo", "db", 258},
    {"LocalDbInfo", "storage", 259},
    {"LocalDbInfo", "keySize", 260},
    {"LocalDbInfo", "reservedBank", 261},
    {"LocalDbInfo", "ownerBits", 262},
    {"LocalDbInfo", "primaryDb", 263},
    {"LocalDbInfo", "banksNeeded", 264},
    {"LocalConfig", "request", 258},
    {"FapResourceStatus", "fapId", 258},
    {"FapResourceStatus", "unallocatedBanks", 259},
    {"FapResourceStatus", "numAllocRequests", 260},
    {"FapResourceStatus", "numFreeRequests", 261},
    {"FapAradTcamStatus", "fapId", 258},
    {"FapAradTcamStatus", "bankOwnerBitmap", 386},
    {"FapAradTcamStatus", "bankDb", 387},
    {"FapTcamStatus", "numFreeRequests", 261},
    {"FapLsnStatus", "unallocatedBanks", 259},
    {"ResourceStatus", "type", 258},
    {"ResourceStatus", "maxBankMap", 259},
    {"ResourceStatus", "fapResourceStatus", 260},
    {"ResourceStatus", "unallocatedBanksOnFapIs", 261},
    {"ResourceStatus", "unallocatedBanksOnFap", 262},
    {"AradTcamStatus", "maxBankMap", 259},
    {"TcamStatus", "fapResourceStatus", 260},
    {"TcamStatus", "udaInfo", 386},
    {"LsnStatus", "type", 258},
    {"LsnStatus", "udaBankMap", 386},
    {"LocalStatus", "commonStatus", 258},
    {"LocalStatus", "grantStatus", 259},
    {"LocalStatus", "hwPeloStatus", 260},
    {"LocalStatus", "pmfInfoDir", 261},
    {"LocalStatus", "resource", 262},
    {"LocalStatus", "numNopRequests", 263},
    {"LocalStatus", "numIgnoredRequests", 264},
    {"LocalStatus", "numSuccessGrants", 265},
    {"LocalStatus", "numFailedGrants", 266},
    {"LocalStatus", "numGrants", 267},
    {"LocalStatus", "grant", 268},
    {"LocalStatus", "version", 269},
    {"LocalStatus", "invariantDb", 270},
    {"LocalStatus", "localDbInfo", 271},
    {"LocalStatus", "getDbInfo", 272},
    {"LocalStatus", "populateLocalDbInfo", 273},
};

// Where a type's own numbers start depends on its base: 2 without one, as for BankMap, 130 under
// TcamRequest or PtrInterface, 258 under Entity, and 386 under FapResourceStatus or
// ResourceStatus. The step of 128 keeps them clear of inherited numbers: FapAradTcamStatus has
// fapId at 258 from its base and bankOwnerBitmap at 386 as its own. Other tests pass such numbers
// as plain literals, 268 for LocalStatus::grant among them, so a shift breaks those too.
TEST(PeloTcamAgentTypesTest, EveryAttributeIsFoundByNameAndNamedByNumber) {
  for (Numbered const& attr : numbered) {
    // Names the row when a check fails, since the same two checks serve each row.
    SCOPED_TRACE(Mox::concat(attr.type, ' ', attr.name));
    Mox::GenericIf const& generic = *oneOfEach().at(attr.type);
    EXPECT_EQ(generic.attributeId(attr.name), attr.id);
    EXPECT_EQ(generic.attributeString(attr.id), attr.name);
  }
  // The enumeration's only attribute; its enumerators are no attribute names.
  Mox::GenericIf const& resourceType = *oneOfEach().at("ResourceType");
  EXPECT_EQ(resourceType.attributeId("value"), 1);
  EXPECT_EQ(resourceType.attributeId("kbpTcam"), Mox::GenericIf::noAttribute);
  // The framework names neither the key alias nor what a type does not have.
  EXPECT_EQ(oneOfEach().at("LocalDbInfo")->attributeString(0), "");
  // AradTcamStatus adds no attribute of its own, so 386, which TcamStatus and LsnStatus both use,
  // has no name here. udaInfo belongs to TcamStatus and is unknown to LocalStatus.
  EXPECT_EQ(oneOfEach().at("AradTcamStatus")->attributeString(386), "");
  EXPECT_EQ(oneOfEach().at("LocalStatus")->attributeId("udaInfo"), Mox::GenericIf::noAttribute);
}

TEST(PeloTcamAgentTypesTest, TheLoadRegistersTheTypesInTheirOrderWithTheirBases) {
  std::vector<std::string> types;
  // The journal is the outer loop, so the lines stay in the order of registration. The words
  // around the name force a match of the whole name: "type TcamStatus base " does not pick up
  // AradTcamStatus. Journal lines about types outside oneOfEach() are passed over.
  for (std::string const& line : Mox::IntrospectionReactor::global()->target()->journal()) {
    for (auto const& [name, generic] : oneOfEach()) {
      if (line.starts_with("type " + name + " base ")) types.push_back(line);
    }
  }
  EXPECT_THAT(
      types, ElementsAre(
                 "type BankMap base none", "type LocalTcamRequest base TcamRequest",
                 "type LocalTcamGrant base TcamGrant", "type LocalDbInfo base Entity",
                 "type LocalConfig base Entity", "type ResourceType base none",
                 "type FapResourceStatus base Entity", "type ResourceStatus base Entity",
                 "type FapAradTcamStatus base FapResourceStatus",
                 "type AradTcamStatus base ResourceStatus", "type LocalStatus base Entity",
                 "type TcamSharedDbs base PtrInterface", "type UdaBankMap base none",
                 "type FapTcamStatus base FapResourceStatus", "type TcamStatus base ResourceStatus",
                 "type FapLsnStatus base FapResourceStatus", "type LsnStatus base ResourceStatus"));
  EXPECT_TRUE(Mox::IntrospectionReactor::global()->active());
  // Types are looked up by their qualified name, not by the short one that the journal lines show.
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Kbp::LsnStatus"), Kbp::LsnStatus::_fwkType());
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Pelo::AradTcam::BankMap"), BankMap::_fwkType());
}

// `type` is a function, so a row asks for its descriptor when the test runs and not while the
// table is initialized. `low` and `high` are the two words of the attribute's flags;
// `introspection` is compared with a separate set.
struct Registered {
  Mox::MoxType* (*type)();
  char const* name;
  U32 low;
  U32 high;
  U32 introspection;
  Mox::AttributeId id;
};

// One row or more of each kind, and each flag word that differs from its kind's.
Registered const registered[] = {
    {&BankMap::_fwkType, "value", 0x220109, 0x40000400, 2, 2},
    {&LocalTcamRequest::_fwkType, "requestor", 0x220109, 0x40000400, 2, 130},
    {&LocalTcamGrant::_fwkType, "resetBanks", 0x22010f, 0x400, 2, 130},
    {&LocalDbInfo::_fwkType, "banksNeeded", 0x20001, 0x400, 8, 264},
    {&LocalDbInfo::_fwkType, "fwkKey", 0x200001, 0x400, 0, 0},
    {&LocalConfig::_fwkType, "request", 0x1a20143, 0x400, 0x22, 258},
    {&_fwkType_ResourceType, "kbpUda", 0x20001, 0x40200400, 0, 2},
    {&FapResourceStatus::_fwkType, "numFreeRequests", 0x222143, 0x400, 2, 261},
    {&ResourceStatus::_fwkType, "maxBankMap", 0x222141, 0x400, 2, 259},
    {&ResourceStatus::_fwkType, "fapResourceStatus", 0x9a22143, 0x400, 0x22, 260},
    {&ResourceStatus::_fwkType, "unallocatedBanksOnFap", 0x20001, 0x400, 8, 262},
    {&FapAradTcamStatus::_fwkType, "bankDb", 0x1a20143, 0x400, 2, 387},
    {&LocalStatus::_fwkType, "grantStatus", 0x8220109, 0x40000400, 2, 259},
    {&LocalStatus::_fwkType, "resource", 0x9a20143, 0x400, 0x22, 262},
    {&LocalStatus::_fwkType, "numGrants", 0x220001, 0x400, 0, 267},
    {&LocalStatus::_fwkType, "invariantDb", 0x1a20143, 0x400, 2, 270},
    {&LocalStatus::_fwkType, "localDbInfo", 0x9a20143, 0x10000400, 0x22, 271},
    {&LocalStatus::_fwkType, "getDbInfo", 0x8020001, 0x400, 8, 272},
    {&TcamSharedDbs::_fwkType, "db", 0x1a20103, 0x400, 2, 131},
    {&Kbp::UdaBankMap::_fwkType, "value", 0x22010f, 0x400, 2, 2},
    {&Kbp::UdaBankMap::_fwkType, "hash", 0x220001, 0x40000400, 0, 3},
    {&Kbp::UdaBankMap::_fwkType, "maxBanks", 0x220001, 0x40000410, 0, 6},
    {&Kbp::TcamStatus::_fwkType, "udaInfo", 0x1a20143, 0x400, 0x22, 386},
    {&Kbp::LsnStatus::_fwkType, "udaBankMap", 0x1a20143, 0x400, 2, 386},
};

TEST(PeloTcamAgentTypesTest, EachAttributeIsRegisteredWithItsFlagsAndNumber) {
  for (Registered const& row : registered) {
    SCOPED_TRACE(Mox::concat(row.type()->name(), ' ', row.name));
    // The scope also finds enumerators, which attributeId() does not: kbpUda is registered with
    // number 2, its place counted from 0 in aradTcam, kbpTcam, kbpUda, kbpLsn.
    Mox::Ptr<Mox::MoxAttr> const attr = row.type()->attrScope().attr(row.name);
    // An unknown name ends the whole test here, because the checks below read through `attr`; the
    // rows after it are then not checked.
    ASSERT_NE(attr, nullptr);
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(attr->flags(), (Mox::MoxAttr::AttrFlags{row.low, row.high}));
    EXPECT_EQ(attr->introspectionFlags(), row.introspection);
    EXPECT_EQ(attr->id(), row.id);
  }
}

// Returns names instead of attribute pointers so that a derived type can be compared with its
// base: the attributes are separate objects even where the names agree.
std::vector<std::string> queueOf(Mox::MoxType const* type) {
  std::vector<std::string> names;
  for (auto const& attr : type->attributeQueue()) names.push_back(attr->name());
  return names;
}

TEST(PeloTcamAgentTypesTest, ADerivedTypeListsItsBasesAttributesFirst) {
  EXPECT_THAT(queueOf(FapAradTcamStatus::_fwkType()),
              ElementsAre("fapId", "unallocatedBanks", "numAllocRequests", "numFreeRequests",
                          "bankOwnerBitmap", "bankDb"));
  // AradTcamStatus and FapLsnStatus add no attributes, so each has its base's list, name for name.
  EXPECT_EQ(queueOf(AradTcamStatus::_fwkType()), queueOf(ResourceStatus::_fwkType()));
  EXPECT_EQ(queueOf(Kbp::FapLsnStatus::_fwkType()), queueOf(FapResourceStatus::_fwkType()));
  // The list does not follow the numbers: fwkKey is registered with number 0 and still comes last.
  EXPECT_THAT(queueOf(LocalDbInfo::_fwkType()),
              ElementsAre("db", "storage", "keySize", "reservedBank", "ownerBits", "primaryDb",
                          "banksNeeded", "fwkKey"));
  // An enumeration lists its enumerators here, and `value` is not among them.
  EXPECT_THAT(queueOf(_fwkType_ResourceType()),
              ElementsAre("aradTcam", "kbpTcam", "kbpUda", "kbpLsn"));
  Mox::MoxType const* const copy = AradTcamStatus::_fwkType();
  // An inherited attribute is registered anew for the derived type and owned by it, so looking up
  // "type" on AradTcamStatus does not lead to an attribute owned by ResourceStatus.
  EXPECT_EQ(copy->attrScope().attr("type")->owner(), copy);
}

using Parameters = std::vector<Mox::MoxAttr::Parameter>;

TEST(PeloTcamAgentTypesTest, ArgumentTypesAreRegisteredAsTextsAndAttributeTypesAsDescriptors) {
  // The argument's type is kept as the text "Mox::String", while the attribute of the same name
  // refers to the descriptor of String8. These texts are compared letter for letter.
  EXPECT_THAT(LocalTcamRequest::_fwkType()->constructorArgs().back(),
              (Mox::MoxAttr::Parameter{"requestor", "Mox::String"}));
  EXPECT_EQ(LocalTcamRequest::_fwkType()->attrScope().attr("requestor")->attrType(),
            Mox::Builtin<Mox::String8>::_fwkType());
  // The outer parentheses are needed here too, as the braced list is full of commas.
  EXPECT_EQ(LocalStatus::_fwkType()->constructorArgs(),
            (Parameters{{"name", "Mox::Name"},
                        {"commonStatus", "Hardware::Pelo::AradTcam::TcamDbStatusDir"},
                        {"grantStatus", "Hardware::Pelo::AradTcam::GrantStatus"},
                        {"hwPeloStatus", "Hardware::Pelo::Status"},
                        {"pmfInfoDir", "Mox::Dir"}}));
  EXPECT_EQ(LocalDbInfo::_fwkType()->constructorArgs().front(),
            (Mox::MoxAttr::Parameter{"name", "Mox::Name"}));

  // The members of localDbInfo are made from their values, without a name.
  Mox::Ptr<Mox::MoxAttr> const localDbInfo =
      LocalStatus::_fwkType()->attrScope().attr("localDbInfo");
  // The constructor's `name` is missing from this list because the collection names a member after
  // its key. `db` has two roles: it is a constructor value and the key under which the member is
  // kept.
  EXPECT_EQ(localDbInfo->parameters(),
            (Parameters{{"db", "Hardware::Pelo::AradTcam::Database"},
                        {"storage", "Hardware::Pelo::AradTcam::DbStorage"},
                        {"keySize", "Hardware::Pelo::AradTcam::DbKeySize"},
                        {"reservedBank", "Hardware::Pelo::AradTcam::AradBankMap"},
                        {"ownerBits", "Hardware::Pelo::AradTcam::OwnerBits"},
                        {"primaryDb", "Hardware::Pelo::AradTcam::Database"}}));
  EXPECT_EQ(localDbInfo->keyName(), "db");
  // The key's type is a descriptor, like the attribute's type, whereas the parameters above give
  // the same type as a text.
  EXPECT_EQ(localDbInfo->keyType(), _fwkType_Database());
  EXPECT_EQ(localDbInfo->attrType(), LocalDbInfo::_fwkType());
  EXPECT_EQ(localDbInfo->memberSetting(), 0U);

  Mox::MoxAttr const& scope = ResourceStatus::_fwkType()->attrScope();
  EXPECT_EQ(scope.attr("unallocatedBanksOnFapIs")->parameters(),
            (Parameters{{"fapId", "Hardware::Pelo::FapId"},
                        {"bankMap", "Hardware::Pelo::AradTcam::BankMap"}}));
  // The attribute type of this mutator is the descriptor for void pointers; what the call takes is
  // found in its parameters.
  EXPECT_EQ(scope.attr("unallocatedBanksOnFapIs")->attrType(), Mox::Builtin<void*>::_fwkType());
  EXPECT_EQ(LocalStatus::_fwkType()->attrScope().attr("populateLocalDbInfo")->parameters(),
            (Parameters{{"dbStatus", "Hardware::Pelo::AradTcam::TcamDbStatusDir"}}));
}

TEST(PeloTcamAgentTypesTest, TheTypesAreRegisteredByKindWithTheirValueAttributes) {
  // These three types each have a `value` attribute that the descriptor can name. The ASSERT
  // guards the read through valAttr() that follows it.
  for (Mox::MoxType* (*type)() :
       {&BankMap::_fwkType, &_fwkType_ResourceType, &Kbp::UdaBankMap::_fwkType}) {
    ASSERT_NE(type()->valAttr(), nullptr);
    EXPECT_EQ(type()->valAttr()->name(), "value");
    EXPECT_TRUE(type()->isValue());
  }
  EXPECT_TRUE(LocalTcamGrant::_fwkType()->isValue());
  EXPECT_TRUE(Kbp::LsnStatus::_fwkType()->isEntity());
  // TcamSharedDbs derives from PtrInterface but not from Entity, so it is neither kind, yet
  // generic interfaces can still be made for it.
  EXPECT_FALSE(TcamSharedDbs::_fwkType()->isValue() || TcamSharedDbs::_fwkType()->isEntity());
  EXPECT_TRUE(TcamSharedDbs::_fwkType()->hasGenericIfSupport());
  EXPECT_EQ(_fwkType_ResourceType()->typeFlags().word, 0x10U);
  EXPECT_TRUE(_fwkType_ResourceType()->embeddedWriteConstraints());
}

// ---- Descriptors ----

TEST(PeloTcamAgentTypesTest, AnInterfaceIsTakenAsItsOwnTypeOrABaseOnly) {
  // `outcome` is what failureOf() returns: "ok" when nothing is thrown, otherwise the kind of
  // failure followed by its detail.
  struct Case {
    char const* type;
    Mox::MoxType* (*asked)();
    char const* outcome;
  };
  // An object held by pointer is also accepted as its bases: FapAradTcamStatus passes as
  // FapResourceStatus, Entity and PtrInterface. ResourceStatus is on another branch, so it is
  // refused, and the refusal names the interface's own type, not the one asked for. Values are
  // stricter: LocalTcamRequest is refused as TcamRequest although that is its registered base, and
  // ResourceType is not taken as a plain U32.
  Case const cases[] = {
      {"FapAradTcamStatus", &FapAradTcamStatus::_fwkType, "ok"},
      {"FapAradTcamStatus", &FapResourceStatus::_fwkType, "ok"},
      {"FapAradTcamStatus", &Mox::Entity::_fwkType, "ok"},
      {"FapAradTcamStatus", &Mox::PtrInterface::_fwkType, "ok"},
      {"FapAradTcamStatus", &ResourceStatus::_fwkType, "type: FapAradTcamStatus"},
      {"TcamSharedDbs", &Mox::PtrInterface::_fwkType, "ok"},
      {"TcamSharedDbs", &Mox::Entity::_fwkType, "type: TcamSharedDbs"},
      {"LocalTcamRequest", &LocalTcamRequest::_fwkType, "ok"},
      {"LocalTcamRequest", &TcamRequest::_fwkType, "type: LocalTcamRequest"},
      {"ResourceType", &Mox::Builtin<U32>::_fwkType, "type: ResourceType"},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(Mox::concat(each.type, " as ", each.asked()->name()));
    Mox::GenericIf const& generic = *oneOfEach().at(each.type);
    // A refusal is thrown and becomes the text; a null pointer without a refusal is caught by the
    // inner EXPECT_NE.
    EXPECT_EQ(failureOf([&] { EXPECT_NE(generic.voidPtrIs(each.asked()), nullptr); }),
              each.outcome);
  }
}

TEST(PeloTcamAgentTypesTest, EachTypeHasOneDescriptorThatItsBaseKnows) {
  // Two calls must give the same address, since many checks here compare descriptors as pointers.
  EXPECT_EQ(LocalStatus::_fwkType(), LocalStatus::_fwkType());
  EXPECT_EQ(oneOfEach().at("LocalStatus")->type(), LocalStatus::_fwkType());
  EXPECT_EQ(LocalStatus::_fwkType()->name(), "LocalStatus");
  EXPECT_EQ(_fwkType_ResourceType()->name(), "ResourceType");
  // Hardware::Kbp sorts before Hardware::Pelo, so FapAradTcamStatus is expected last here,
  // although the journal lists it ahead of the Kbp types.
  std::vector<Mox::MoxType const*> derived;
  for (auto const& type : FapResourceStatus::_fwkType()->derivedTypes()) {
    derived.push_back(type.get());
  }
  // The registration made them in the order of their qualified names.
  EXPECT_THAT(derived, ElementsAre(Kbp::FapLsnStatus::_fwkType(), Kbp::FapTcamStatus::_fwkType(),
                                   FapAradTcamStatus::_fwkType()));
}

TEST(PeloTcamAgentTypesTest, AnObjectIsWrappedByItsOwnTypeAndAnotherTypeWrapsNoObject) {
  Mox::Ptr<LocalStatus> const status =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
  // The static call finds the descriptor from the object itself. The next one hands a LocalStatus
  // to LocalConfig's descriptor, and that is no error: the result has LocalConfig's type but holds
  // nothing, so a caller has to test voidPtrIs() for null.
  EXPECT_EQ(Mox::MoxType::genericIf(status.get(), false)->type(), LocalStatus::_fwkType());
  Mox::Ptr<Mox::GenericIf> const none = LocalConfig::_fwkType()->genericIf_(status.get(), false);
  EXPECT_EQ(none->type(), LocalConfig::_fwkType());
  EXPECT_EQ(none->voidPtrIs(LocalConfig::_fwkType()), nullptr);

  // From no value: the default, writable when asked so.
  Mox::Ptr<Mox::GenericIf> const grant =
      LocalTcamGrant::_fwkType()->genericIf(static_cast<void const*>(nullptr), false);
  // The cast in the call above selects the overload that takes a value's address; a bare nullptr
  // would fit the one for an argument list as well.
  EXPECT_FALSE(grant->isConst());
  EXPECT_EQ(valueOf<LocalTcamGrant>(grant), LocalTcamGrant());
  EXPECT_EQ(valueOf<LocalTcamGrant>(grant).tcamReqKey().fapId(), FapId(0x800));
}

TEST(PeloTcamAgentTypesTest, AValueIsShownAndSetByItsText) {
  LocalTcamRequest const request({FapId(3), Database(23)}, 7, AradBankMap(0x3), 2, {}, 0, {}, 0,
                                 OlmTcam::TcamKeyVersion(2), "acl");
  Mox::String8 const text = generic(request)->strRep();
  Mox::Ptr<Mox::GenericIf> const parsed =
      LocalTcamRequest::_fwkType()->genericIf(text + "  ", true);
  // The flag passed along with the text decides whether the value is read-only. The two blanks
  // after the text were skipped.
  EXPECT_TRUE(parsed->isConst());
  EXPECT_EQ(valueOf<LocalTcamRequest>(parsed), request);
  // The blank stands at column text.size() and is skipped, so the x is found one column further
  // on.
  EXPECT_EQ(failureOf([&] { LocalTcamRequest::_fwkType()->genericIf(text + " x", false); }),
            Mox::concat("range: junk at column ", text.size() + 1, " deserializing ", text, " x"));
  // No generic value, and so no generic write, holds more banks than the constructor allows.
  Mox::String8 oversized = text;
  // 13 is the length of "'numBanks': 2", so the 2 gives way to 17 and the rest of the text stays
  // well formed. The refusal then comes from the limit and not from the syntax.
  oversized.replace(text.find("'numBanks': 2"), 13, "'numBanks': 17");
  EXPECT_EQ(failureOf([&] { LocalTcamRequest::_fwkType()->genericIf(oversized, false); }),
            "range: TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed");

  // An enumerator's text is its name in single quotes, and the same form is read back.
  EXPECT_EQ(generic(ResourceType::kbpLsn)->strRep(), "'kbpLsn'");
  EXPECT_EQ(
      valueOf<ResourceType>(_fwkType_ResourceType()->genericIf(Mox::String8("'kbpUda'"), false)),
      ResourceType::kbpUda);
  // The bank map prints in decimal, 0xF0 as 240, while the UdaBankMap below is read from
  // hexadecimal.
  EXPECT_EQ(generic(BankMap(0xF0))->strRep(), "240");
  EXPECT_EQ(
      valueOf<Kbp::UdaBankMap>(Kbp::UdaBankMap::_fwkType()->genericIf(Mox::String8("0x11"), false)),
      Kbp::UdaBankMap(0x11));
}

TEST(PeloTcamAgentTypesTest, AnEntitysTextNamesAnExistingOneUnderTheRoot) {
  Mox::Ptr<LocalStatus> const status =
      localStatusFactory("typesTestStatus", nullptr, nullptr, nullptr, nullptr);
  // An entity's text is its path from the root, so both entities have to be entered there before a
  // text can name them. The LocalConfig serves as an existing entity of the wrong type.
  Mox::root()->entityPtrIs("typesTestStatus", status);
  Mox::root()->entityPtrIs("typesTestConfig", localConfigFactory("typesTestConfig"));
  Mox::MoxType const* const type = LocalStatus::_fwkType();

  Mox::Ptr<Mox::GenericIf> const named = type->genericIf(Mox::String8("/typesTestStatus"), true);
  EXPECT_EQ(named->voidPtrIs(type), status.get());
  EXPECT_TRUE(named->isConst());
  // A path through a missing name, or through an entity that is no directory, names nothing.
  for (char const* const nothing :
       {"/nothing", "/nothing/typesTestStatus", "/typesTestStatus/x/typesTestStatus"}) {
    SCOPED_TRACE(nothing);
    // A path that leads nowhere gives an interface without an object instead of an exception.
    EXPECT_EQ(type->genericIf(Mox::String8(nothing), false)->voidPtrIs(type), nullptr);
  }
  // The path is 16 characters long and the junk is reported at column 16, the blank itself. For a
  // value's text the blank is skipped first and the column is one higher.
  EXPECT_EQ(failureOf([&] { type->genericIf(Mox::String8("/typesTestStatus x"), false); }),
            "range: junk at column 16 deserializing /typesTestStatus x");
  // Without the leading slash nothing is taken as a path, hence column 0.
  EXPECT_EQ(failureOf([&] { type->genericIf(Mox::String8("typesTestStatus"), false); }),
            "range: junk at column 0 deserializing typesTestStatus");
  // An object of another type is refused before the text after it.
  EXPECT_THROW(type->genericIf(Mox::String8("/typesTestConfig"), false), Mox::ConversionException);
  EXPECT_THROW(type->genericIf(Mox::String8("/typesTestConfig x"), false),
               Mox::ConversionException);

  // The root outlives this test, so both names are cleared; otherwise later tests would still find
  // the entities there.
  Mox::root()->entityPtrIs("typesTestStatus", nullptr);
  Mox::root()->entityPtrIs("typesTestConfig", nullptr);
}

// A value interface's own setter ignores its read-only flag, which a clone keeps.
TEST(PeloTcamAgentTypesTest, AValueInterfaceIsSetDirectlyAndItsCloneKeepsItsFlag) {
  auto const grant = LocalTcamGrant::GenericIf_::GenericIf_Is(LocalTcamGrant(), true);
  LocalTcamGrant const set({FapId(3), Database(23)}, 7, "acl", {}, AradBankMap(0x3), {}, {}, {},
                           {});
  grant->valIs(set);
  EXPECT_EQ(valueOf<LocalTcamGrant>(grant), set);
  Mox::Ptr<Mox::GenericIf> const copy = grant->clone();
  EXPECT_TRUE(copy->isConst());
  EXPECT_EQ(valueOf<LocalTcamGrant>(copy), set);
  // Changes the original after it was cloned. The copy keeps the earlier value, so the two do not
  // share it.
  grant->valIs(LocalTcamGrant());
  EXPECT_EQ(valueOf<LocalTcamGrant>(copy), set);
}

// ---- List constructors ----

Mox::Ptr<Mox::GenericIf> u32(U32 value) { return generic(value); }

// The ten arguments of a request, with its three counts.
Mox::Ptr<Mox::GenericIf> requestList(U32 numBanks, U32 numKbpTcamBanks, U32 numKbpLsnBanks) {
  // An argument has to be of its parameter's type, so the numbers go through u32() instead of
  // being passed as int literals. The three counts take the fourth, sixth and eighth places.
  return list({generic(TcamReqKey(FapId(3), Database(23))), u32(7), generic(AradBankMap()),
               u32(numBanks), generic(Kbp::TcamBankMap()), u32(numKbpTcamBanks),
               generic(Kbp::LsnBankMap()), u32(numKbpLsnBanks), generic(OlmTcam::TcamKeyVersion(1)),
               generic(Mox::String8("acl"))});
}

Mox::Ptr<Mox::GenericIf> withExtra(Mox::Ptr<Mox::GenericIf> const& arguments,
                                   Mox::Ptr<Mox::GenericIf const> const& extra) {
  // Works on a copy of the elements, so the list passed in stays as it was and another one is
  // returned.
  Mox::GenericIf::List elements = Mox::argumentList(arguments.get());
  elements.push_back(extra);
  return Mox::GenericIf::List_::of(std::move(elements));
}

Mox::Ptr<Mox::GenericIf> firstOf(Mox::Ptr<Mox::GenericIf> const& arguments, std::size_t count) {
  Mox::GenericIf::List elements = Mox::argumentList(arguments.get());
  // `count` must not exceed the list's length, because resize() would then add elements instead of
  // cutting them off.
  elements.resize(count);
  return Mox::GenericIf::List_::of(std::move(elements));
}

TEST(PeloTcamAgentTypesTest, AListBuildsAValueOrAnEntityAfterCheckingEveryArgument) {
  struct Case {
    Mox::MoxType* (*type)();
    Mox::Ptr<Mox::GenericIf> arguments;
    char const* outcome;
  };
  // What is not a list at all is refused as such. A missing or mistyped argument comes next: five
  // of the ten request arguments report the sixth, numKbpTcamBanks. A surplus argument is refused
  // before the constructor sees any value, so 17 banks with an eleventh argument report the
  // argument, not the 17. An empty list gives the default where a type can be built without
  // arguments; otherwise the first parameter is reported.
  Case const cases[] = {
      {&BankMap::_fwkType, list({}), "ok"},
      {&BankMap::_fwkType, list({nullptr}), "type: value"},
      {&BankMap::_fwkType, list({generic(BankMap(1))}), "type: BankMap"},
      {&BankMap::_fwkType, list({u32(1), u32(2)}), "unknown argument: BankMap"},
      {&BankMap::_fwkType, nullptr, "type: Mox::GenericIf::List_"},
      {&BankMap::_fwkType, u32(1), "type: Mox::GenericIf::List_"},
      {&LocalTcamRequest::_fwkType, list({}), "ok"},
      {&LocalTcamRequest::_fwkType, firstOf(requestList(0, 0, 0), 5), "type: numKbpTcamBanks"},
      {&LocalTcamRequest::_fwkType, withExtra(requestList(17, 0, 0), u32(0)),
       "unknown argument: LocalTcamRequest"},
      {&LocalTcamRequest::_fwkType, requestList(16, 28, 7), "ok"},
      {&LocalTcamRequest::_fwkType, requestList(17, 0, 8),
       "range: TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed"},
      {&LocalTcamRequest::_fwkType, requestList(0, 29, 0),
       "range: TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable not allowed"},
      {&LocalTcamGrant::_fwkType, list({}), "ok"},
      {&Kbp::UdaBankMap::_fwkType, list({u32(5)}), "ok"},
      {&LocalConfig::_fwkType, list({}), "type: name"},
      {&LocalConfig::_fwkType, list({generic(Mox::String8("config"))}), "ok"},
      {&FapAradTcamStatus::_fwkType, list({}), "type: fapId"},
      {&Kbp::FapTcamStatus::_fwkType, list({generic(FapId(3))}), "ok"},
      {&AradTcamStatus::_fwkType, list({}), "ok"},
      {&AradTcamStatus::_fwkType, list({u32(1)}), "unknown argument: AradTcamStatus"},
      {&Kbp::LsnStatus::_fwkType, list({}), "ok"},
      {&LocalStatus::_fwkType, list({generic(Mox::String8("status")), nullptr, nullptr, nullptr}),
       "type: pmfInfoDir"},
      {&LocalStatus::_fwkType, list({}), "type: name"},
  };
  // A null element is accepted for the pointers of LocalStatus, so its row with four arguments
  // fails at the fifth, pmfInfoDir. For BankMap's number a null element is refused.
  for (Case const& each : cases) {
    // Several rows share a type, so the trace adds the row's index, taken as the distance from the
    // start of the array.
    SCOPED_TRACE(Mox::concat(each.type()->name(), " #", &each - cases));
    Mox::GenericIf const* const arguments = each.arguments.get();
    EXPECT_EQ(failureOf([&] { each.type()->genericIf(arguments, true); }), each.outcome);
  }
}

TEST(PeloTcamAgentTypesTest, AListGivesWhatItNamesAndAnEntityLivesWithItsInterface) {
  Mox::Ptr<Mox::GenericIf> const map =
      BankMap::_fwkType()->genericIf(list({u32(0x30)}).get(), true);
  EXPECT_EQ(valueOf<BankMap>(map), BankMap(0x30));
  // The interface is writable although the flag passed with the list is true.
  EXPECT_FALSE(map->isConst());
  EXPECT_EQ(
      valueOf<LocalTcamRequest>(LocalTcamRequest::_fwkType()->genericIf(list({}).get(), false)),
      LocalTcamRequest());

  Mox::Ptr<Mox::GenericIf> const made = LocalStatus::_fwkType()->genericIf(
      list({generic(Mox::String8("status")), nullptr, nullptr, nullptr, nullptr}).get(), false);
  // voidPtrIs() returns an untyped pointer, so the cast has to name the same class as the
  // descriptor that was asked for.
  auto* const status = static_cast<LocalStatus*>(made->voidPtrIs(LocalStatus::_fwkType()));
  EXPECT_EQ(status->name(), "status");
  EXPECT_EQ(status->commonStatus(), nullptr);
  // The one reference is the interface's own: the entity lives as long as `made`, and the raw
  // `status` must not be used after that.
  EXPECT_EQ(status->references(), 1U);
}

}  // namespace
