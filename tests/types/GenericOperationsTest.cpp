/*
 * Drives objects and values through a type-erased interface in which a call names an attribute by
 * number, gives an operation code and may carry an index and a value. The tests compare the
 * answers with the typed accessors of the same object, or check the text of a refusal. One fixture
 * holds a status behind a writable and a read-only handle, so both see the same state. The other
 * attaches a listener and records which numbers and keys it hears, at once or after the activity
 * loop has run.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "support/Capture.h"
#include "support/Recording.h"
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

Mox::Ptr<Mox::GenericIf> u32Of(U32 value) { return generic(value); }

Mox::Ptr<Mox::GenericIf> key(U16 fap, U32 db) {
  return generic(TcamReqKey(FapId(fap), Database(db)));
}

LocalTcamGrant grantFor(U16 fap, U32 db) {
  return {{FapId(fap), Database(db)}, 1, "acl", {}, AradBankMap(0x1), {}, {}, {}, {}};
}

// The six values of a new localDbInfo member.
Mox::Ptr<Mox::GenericIf> dbInfoValues(U32 db, U32 keySize) {
  // The order is that of the parameters of localDbInfoIs. Position 2, counted from 0, is the key
  // size, and a test that blanks it expects the refusal to name keySize.
  return list({generic(Database(db)), generic(DbStorage::onChip), generic(DbKeySize(keySize)),
               generic(AradBankMap(0x3)), generic(OwnerBits(1)), generic(Database(0))});
}

// Works on its own list, so the one passed in stays complete for a further case. The position must
// exist, since the element is replaced and not added.
Mox::Ptr<Mox::GenericIf> withNull(Mox::Ptr<Mox::GenericIf> const& arguments, std::size_t at) {
  Mox::GenericIf::List elements = Mox::argumentList(arguments.get());
  elements[at] = nullptr;
  return Mox::GenericIf::List_::of(std::move(elements));
}

// Repeats the first element at the end, so six valid values become seven and only the length is
// wrong. The list must not be empty, because front() needs an element.
Mox::Ptr<Mox::GenericIf> withExtra(Mox::Ptr<Mox::GenericIf> const& arguments) {
  Mox::GenericIf::List elements = Mox::argumentList(arguments.get());
  elements.push_back(elements.front());
  return Mox::GenericIf::List_::of(std::move(elements));
}

class GenericOperationsTest : public testing::Test {
 protected:
  Mox::Ptr<LocalStatus> status =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
  Mox::Ptr<Mox::GenericIf> writable = genericOf(status);
  Mox::Ptr<Mox::GenericIf> readOnly = genericOf(status, true);
};

// The tests come in this order: read-only, number, index, operation, arguments. None changes
// anything.
TEST_F(GenericOperationsTest, ARefusalNamesTheFirstTestThatFails) {
  struct Case {
    Mox::Ptr<Mox::GenericIf> generic;
    Mox::AttributeId id;
    Op::OpId op;
    Mox::Ptr<Mox::GenericIf const> index;
    Mox::Ptr<Mox::GenericIf> value;
    char const* outcome;
  };
  Mox::Ptr<Mox::GenericIf> const valueList = list({u32Of(1)});
  // FAP 5 and the all-FAPs entry get a record while FAP 9 gets none, so the rows on number 261 can
  // tell a missing record from a FAP that is refused although it has one.
  Mox::Ptr<AradTcamStatus> const resource = aradTcamStatusFactory();
  resource->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(5)));
  resource->fapResourceStatusIs(fapAradTcamStatusFactory(FapId::allFap()));
  Mox::Ptr<Mox::GenericIf> const resourceIf = genericOf(resource);
  // Must come before the next read, which fetches this resource through the read-only handle. The
  // interface it answers is read-only as well, and the row that uses it expects the refusal for
  // that reason.
  status->resourceIs(resource);
  Mox::Ptr<Mox::GenericIf> const readOnlyResource =
      call(readOnly, 262, Op::read, generic(ResourceType::aradTcam));
  // Several rows break more than one rule at once, which pins the order. Number 999 is refused as
  // const on the read-only handle, not as an unknown attribute; 268 with code 5 and no value fails
  // on the operation, not on the type. A "not supported" text ends with the operation code, 128
  // for a write and 3 for contains. The map 0x10000 is 65536, one above the largest map, 0xFFFF or
  // 65535.
  Case const cases[] = {
      {readOnly, 267, Op::write, key(1, 2), nullptr,
       "const: attempting to modify a const instance"},
      {readOnly, 999, Op::remove, nullptr, nullptr, "const: attempting to modify a const instance"},
      {generic(BankMap(), true), 2, Op::write, nullptr, nullptr,
       "const: attempting to modify a const instance"},
      // A function that changes its object, reached through a read-only handle.
      {readOnly, 273, Op::read, list({nullptr}), nullptr,
       "const: attempting to modify a const instance"},
      {readOnlyResource, 261, Op::read, list({generic(FapId(5)), generic(BankMap(0x1))}), nullptr,
       "const: attempting to modify a const instance"},
      {writable, 267, Op::write, nullptr, u32Of(1), "not supported: numGrants 128"},
      {writable, 269, Op::read, key(1, 2), nullptr, "bad index: version"},
      {writable, 269, Op::write, nullptr, nullptr, "type: version"},
      {writable, 268, 5, nullptr, nullptr, "not supported: grant 5"},
      {writable, 268, Op::write, key(1, 2), generic(grantFor(1, 2)), "bad index: grant"},
      {writable, 268, Op::write, nullptr, nullptr, "type: grant"},
      {writable, 268, Op::read, nullptr, nullptr, "type: tcamReqKey"},
      {writable, 268, Op::read, generic(BankMap()), nullptr, "type: BankMap"},
      {writable, 270, Op::write, nullptr, generic(true), "type: mox_index"},
      {writable, 270, Op::write, generic(Database(9)), nullptr, "type: invariantDb"},
      {writable, 271, Op::write, generic(Database(9)), dbInfoValues(9, 1),
       "bad index: localDbInfo"},
      {writable, 271, Op::write, nullptr, generic(true), "type: Mox::GenericIf::List_"},
      {writable, 271, Op::remove, nullptr, nullptr, "type: db"},
      {writable, 262, Op::read, nullptr, nullptr, "type: type"},
      {writable, 262, Op::write, nullptr, nullptr,
       "range: null _resource parameter to mutator for "
       "Hardware::Pelo::AradTcam::LocalStatus::resource not allowed\""},
      {writable, 272, Op::contains, list({}), nullptr, "not supported: getDbInfo 3"},
      {writable, 272, Op::read, nullptr, nullptr, "type: Mox::GenericIf::List_"},
      {writable, 272, Op::read, list({}), nullptr, "type: tcamReqKey"},
      {writable, 272, Op::read, list({nullptr}), nullptr, "type: tcamReqKey"},
      {writable, 272, Op::read, list({key(1, 2), key(1, 2)}), nullptr,
       "unknown argument: getDbInfo"},
      {writable, 273, Op::read, list({}), nullptr, "type: dbStatus"},
      {resourceIf, 262, Op::read, list({generic(FapId(9))}), nullptr,
       "range: AradTcamStatus: no record of FAP 9"},
      {resourceIf, 261, Op::read, list({generic(FapId(9)), generic(BankMap(0x1))}), nullptr,
       "range: AradTcamStatus: no record of FAP 9"},
      {resourceIf, 261, Op::read, list({generic(FapId::allFap()), generic(BankMap(0x1))}), nullptr,
       "range: AradTcamStatus: FAP 2046 is all FAPs"},
      {resourceIf, 261, Op::read, list({generic(FapId(5)), generic(BankMap(0x10000))}), nullptr,
       "range: AradTcamStatus: banks 65536 beyond 65535"},
      {writable, 12, Op::read, nullptr, nullptr, "unknown attribute: LocalStatus"},
      {generic(ResourceType::kbpTcam), 2, Op::read, nullptr, nullptr,
       "unknown attribute: ResourceType"},
      {generic(BankMap()), 2, Op::write, nullptr, u32Of(1), "not supported: value 128"},
      {generic(Kbp::UdaBankMap()), 3, Op::write, nullptr, u32Of(1), "not supported: hash 128"},
      {generic(LocalTcamGrant()), 4, Op::write, nullptr, generic(Mox::String8()),
       "not supported: owner 128"},
      {generic(LocalTcamRequest()), 0, Op::equals, nullptr, nullptr, "type: moxOpArg"},
  };
  // The loop variable must stay a reference: its address minus the start of the array gives the
  // row number for the trace, and a copy would have an address outside the array.
  for (Case const& each : cases) {
    SCOPED_TRACE(Mox::concat("#", &each - cases));
    EXPECT_EQ(failureOf([&] { call(each.generic, each.id, each.op, each.index, each.value); }),
              each.outcome);
  }
  EXPECT_TRUE(status->grant().empty());
  EXPECT_TRUE(status->invariantDb().empty());
  EXPECT_TRUE(status->localDbInfo().empty());
  EXPECT_EQ(resource->unallocatedBanksOnFap(FapId(5)), BankMap(0xFFFF));
}

TEST_F(GenericOperationsTest, ScalarsAreReadAndWrittenThroughTheirAccessors) {
  // Numbers 265 and 266 can be written, 267 cannot and is derived from them: 3 and 2 make 5.
  call(writable, 265, Op::write, nullptr, u32Of(3));
  call(writable, 266, Op::write, nullptr, u32Of(2));
  EXPECT_EQ(status->numSuccessGrants(), 3U);
  EXPECT_EQ(valueOf<U32>(call(readOnly, 267, Op::read)), 5U);
  // A value above 32 bits shows that the whole U64 gets through; cut to 32 bits, 1 << 40 would
  // read as 0.
  call(writable, 269, Op::write, nullptr, generic(U64{1} << 40));
  EXPECT_EQ(status->version(), U64{1} << 40);
  EXPECT_TRUE(call(readOnly, 269, Op::read)->isConst());

  // A value's copy changes, not where it came from.
  status->grantIs(grantFor(1, 2));
  Mox::Ptr<Mox::GenericIf> const grant = call(writable, 268, Op::read, key(1, 2));
  call(grant, 6, Op::write, nullptr, generic(AradBankMap(0x30)));
  EXPECT_EQ(valueOf<AradBankMap>(call(grant, 6, Op::read)), AradBankMap(0x30));
  EXPECT_EQ(status->grant(TcamReqKey(FapId(1), Database(2))).allocation(), AradBankMap(0x1));

  Mox::Ptr<Mox::GenericIf> const uda = generic(Kbp::UdaBankMap());
  call(uda, 2, Op::write, nullptr, u32Of(5));
  EXPECT_EQ(valueOf<U32>(call(uda, 3, Op::read)), 5U);
  EXPECT_EQ(valueOf<U32>(call(uda, 4, Op::read)), 0U);
  EXPECT_EQ(valueOf<U32>(call(uda, 5, Op::read)), 0xFFFFFFFFU);
  EXPECT_EQ(valueOf<U8>(call(uda, 6, Op::read)), 32);

  // The enumeration answers any code on its value with a writable copy.
  Mox::Ptr<Mox::GenericIf> const type = call(generic(ResourceType::kbpLsn, true), 1, Op::write);
  EXPECT_FALSE(type->isConst());
  EXPECT_EQ(valueOf<ResourceType>(type), ResourceType::kbpLsn);
}

TEST_F(GenericOperationsTest, PointersAreReadAsTheirObjectsInterfaces) {
  auto const grants = Mox::make<GrantStatus>("grants");
  auto const common = Mox::make<TcamDbStatusDir>("common");
  Mox::Ptr<Mox::GenericIf> const built =
      genericOf(localStatusFactory("built", common, grants, nullptr, nullptr));
  EXPECT_EQ(call(built, 259, Op::read)->voidPtrIs(GrantStatus::_fwkType()), grants.get());
  // The handle on built is writable, and 259 answers a writable interface but 258 a read-only one:
  // the constness comes from the attribute here, not from the handle.
  EXPECT_FALSE(call(built, 259, Op::read)->isConst());
  EXPECT_TRUE(call(built, 258, Op::read)->isConst());
  EXPECT_EQ(call(built, 260, Op::read), nullptr);
}

TEST_F(GenericOperationsTest, FunctionsAreCalledWithTheirArgumentList) {
  Mox::Ptr<LocalDbInfo> const wide = status->localDbInfoIs(
      Database(23), DbStorage::onChip, DbKeySize(3), AradBankMap(0x3), OwnerBits(1), Database(0));
  // The arguments travel as a list in the index, and a function without parameters gets an empty
  // list. An element too many is refused under the function's name.
  EXPECT_EQ(valueOf<U32>(call(genericOf(wide), 264, Op::read, list({}))), 2U);
  EXPECT_EQ(failureOf([&] { call(genericOf(wide), 264, Op::read, list({u32Of(1)})); }),
            "unknown argument: banksNeeded");
  status->invariantDbIs(Database(23), true);
  // The member is stored under database 23 alone, while the function takes a key of FAP and
  // database. It answers the very object made above, read-only even though the handle is writable.
  Mox::Ptr<Mox::GenericIf> const info = call(writable, 272, Op::read, list({key(1, 23)}));
  EXPECT_EQ(info->voidPtrIs(LocalDbInfo::_fwkType()), wide.get());
  EXPECT_TRUE(info->isConst());
  // No directory: nothing to copy from.
  EXPECT_EQ(call(writable, 273, Op::read, list({nullptr})), nullptr);

  Mox::Ptr<AradTcamStatus> const resource = aradTcamStatusFactory();
  resource->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(5)));
  // This name hides the helper function generic for the rest of the test, so wrapping a value
  // needs the qualified ReflectionTest::generic from here on.
  Mox::Ptr<Mox::GenericIf> const generic = genericOf(resource);
  // Stores the map 0x0F for FAP 5, which the read-only call of 262 then answers. The FAP needs its
  // record first, or the call would fail with "no record".
  call(generic, 261, Op::read,
       list({ReflectionTest::generic(FapId(5)), ReflectionTest::generic(BankMap(0x0F))}));
  // A function that only reads is called through a read-only handle too.
  EXPECT_EQ(valueOf<BankMap>(call(genericOf(resource, true), 262, Op::read,
                                  list({ReflectionTest::generic(FapId(5))}))),
            BankMap(0x0F));
  EXPECT_NE(call(readOnly, 272, Op::read, list({key(1, 23)})), nullptr);

  EXPECT_TRUE(valueOf<bool>(call(ReflectionTest::generic(LocalTcamRequest()), 0, Op::equals,
                                 ReflectionTest::generic(LocalTcamRequest()))));
  LocalTcamRequest named;
  named = LocalTcamRequest(TcamRequest(), "acl");
  EXPECT_FALSE(valueOf<bool>(call(ReflectionTest::generic(LocalTcamRequest()), 0, Op::equals,
                                  ReflectionTest::generic(named))));
}

TEST_F(GenericOperationsTest, EachShapeOfCollectionIsWrittenReadCountedAndEmptied) {
  // Values that carry their key.
  call(writable, 268, Op::write, nullptr, generic(grantFor(1, 2)));
  EXPECT_EQ(status->grant(TcamReqKey(FapId(1), Database(2))), grantFor(1, 2));
  EXPECT_TRUE(valueOf<bool>(call(writable, 268, Op::contains, key(1, 2))));
  EXPECT_EQ(valueOf<LocalTcamGrant>(call(writable, 268, Op::remove, key(1, 2))), grantFor(1, 2));
  // Removing a key that is no longer there is no failure; it answers a default grant, which a
  // caller cannot tell from a removed default one.
  EXPECT_EQ(valueOf<LocalTcamGrant>(call(writable, 268, Op::remove, key(1, 2))), LocalTcamGrant());

  // Entities that the caller makes.
  Mox::Ptr<Kbp::LsnStatus> const lsn = Kbp::lsnStatusFactory();
  call(writable, 262, Op::write, nullptr, genericOf(lsn));
  EXPECT_EQ(status->resource(ResourceType::kbpLsn), lsn);
  Mox::Ptr<Mox::GenericIf> const member =
      call(readOnly, 262, Op::read, generic(ResourceType::kbpLsn));
  EXPECT_EQ(member->type(), Kbp::LsnStatus::_fwkType());
  EXPECT_TRUE(member->isConst());
  EXPECT_EQ(call(readOnly, 262, Op::read, generic(ResourceType::kbpTcam)), nullptr);

  // Entities that the collection makes, from their values.
  Mox::Ptr<Mox::GenericIf> const made =
      call(writable, 271, Op::write, nullptr, dbInfoValues(23, 3));
  Mox::Ptr<LocalDbInfo> const info = status->localDbInfo(Database(23));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(made->voidPtrIs(LocalDbInfo::_fwkType()), info.get());
  EXPECT_EQ(info->parent(), status.get());
  // Database 23 is taken, so a second creation fails even with another key size, 1 instead of 3:
  // the write does not replace the member. Only the start of the text is compared, as more follows
  // it.
  EXPECT_THAT(failureOf([&] { call(writable, 271, Op::write, nullptr, dbInfoValues(23, 1)); }),
              testing::StartsWith("name in use: Reinstantiating the entity with name "));
  Mox::Ptr<Mox::GenericIf> const elements = dbInfoValues(24, 1);
  EXPECT_EQ(failureOf([&] { call(writable, 271, Op::write, nullptr, withNull(elements, 2)); }),
            "type: keySize");
  EXPECT_EQ(failureOf([&] { call(writable, 271, Op::write, nullptr, withExtra(elements)); }),
            "unknown argument: localDbInfo");
  EXPECT_EQ(valueOf<U32>(call(writable, 271, Op::count)), 1U);

  // Plain maps, with the key in the index.
  call(writable, 270, Op::write, generic(Database(9)), generic(true));
  EXPECT_TRUE(status->invariantDb(Database(9)));
  U32 const stamp = valueOf<U32>(call(writable, 270, Op::modCount));
  EXPECT_TRUE(valueOf<bool>(call(writable, 270, Op::remove, generic(Database(9)))));
  EXPECT_NE(valueOf<U32>(call(writable, 270, Op::modCount)), stamp);

  Mox::Ptr<Mox::GenericIf> const shared = genericOf(Mox::make<TcamSharedDbs>(Database(23)));
  call(shared, 131, Op::write, generic(Database(24)), generic(true));
  EXPECT_EQ(valueOf<U32>(call(shared, 131, Op::count)), 1U);
  EXPECT_EQ(valueOf<Database>(call(shared, 130, Op::read)), Database(23));

  Mox::Ptr<Mox::GenericIf> const bankDb = genericOf(fapAradTcamStatusFactory(FapId(3)));
  call(bankDb, 387, Op::write, generic(U8{4}), generic(Database(23)));
  EXPECT_EQ(valueOf<Database>(call(bankDb, 387, Op::read, generic(U8{4}))), Database(23));

  // A derived entity's interface reaches its base's attributes.
  Mox::Ptr<Kbp::FapLsnStatus> const fap = Kbp::fapLsnStatusFactory(FapId(3));
  Mox::Ptr<Mox::GenericIf> const fapIf = genericOf(fap);
  EXPECT_EQ(valueOf<FapId>(call(fapIf, 258, Op::read)), FapId(3));
  call(fapIf, 259, Op::write, nullptr, generic(BankMap(0x3)));
  EXPECT_EQ(fap->unallocatedBanks(), BankMap(0x3));
}

// The keys of a walk over collection `id`.
template <class Key>
std::vector<Key> walk(Mox::GenericIf const& generic, Mox::AttributeId id) {
  std::vector<Key> keys;
  for (auto it = generic.attributeIteratorConst(id); generic.attributeIterator_nonNull(it);
       generic.attributeIterator_iterInc(it)) {
    Mox::Ptr<Mox::GenericIf> const key = generic.attributeIterator_iterKey(it);
    // A nonfatal check is needed in this function, since the ASSERT forms of the test library
    // return without a value and do not compile where one is expected.
    EXPECT_TRUE(key->isConst());
    keys.push_back(valueOf<Key>(key));
  }
  return keys;
}

TEST_F(GenericOperationsTest, AWalkFollowsTheCollectionOrder) {
  // The databases go in by rising number and come out in another order, so a walk follows neither
  // number nor insertion. Code that needs sorted keys has to sort them itself.
  for (U32 const db : {9, 23, 24, 26, 27, 28, 29}) status->invariantDbIs(Database(db), true);
  EXPECT_THAT(walk<Database>(*readOnly, 270),
              ElementsAre(Database(24), Database(28), Database(26), Database(9), Database(29),
                          Database(27), Database(23)));

  for (ResourceType const type : {ResourceType::kbpLsn, ResourceType::aradTcam,
                                  ResourceType::kbpTcam, ResourceType::kbpUda}) {
    status->resourceIs(Mox::make<ResourceStatus>(type));
  }
  EXPECT_THAT(walk<ResourceType>(*readOnly, 262),
              ElementsAre(ResourceType::aradTcam, ResourceType::kbpUda, ResourceType::kbpTcam,
                          ResourceType::kbpLsn));
  // The keys of 268 are not resource types, but with no grant stored no key is converted, so the
  // key type does not matter.
  EXPECT_THAT(walk<ResourceType>(*writable, 268), IsEmpty());
}

TEST_F(GenericOperationsTest, AWalkGoesOnAfterAChangeAndItsMembersAreAsWritableAsTheWalked) {
  for (U32 const db : {24, 28, 26}) {
    status->localDbInfoIs(Database(db), DbStorage::onChip, DbKeySize(1), AradBankMap(0x3),
                          OwnerBits(1), Database(0));
  }
  // The walk starts at 28 rather than at the first member. In collection order 24 comes before 28
  // and 26 after it, so 26 is the next one due.
  auto it = readOnly->attributeIteratorKeyConst(271, generic(Database(28)));
  // Keeps the member beyond its removal: db() is read from it below, when the collection no longer
  // holds it.
  Mox::Ptr<Mox::GenericIf const> const current = readOnly->attributeIterator_iterObj(it);
  EXPECT_TRUE(current->isConst());
  status->localDbInfoDel(Database(28));
  status->localDbInfoIs(Database(29), DbStorage::onChip, DbKeySize(1), AradBankMap(0x3),
                        OwnerBits(1), Database(0));
  EXPECT_EQ(static_cast<LocalDbInfo const*>(current->voidPtrIs(LocalDbInfo::_fwkType()))->db(),
            Database(28));
  readOnly->attributeIterator_iterInc(it);
  EXPECT_EQ(valueOf<Database>(readOnly->attributeIterator_iterKey(it)), Database(26));
  readOnly->attributeIterator_iterDel(it);
  EXPECT_FALSE(readOnly->attributeIterator_nonNull(it));

  auto members = writable->attributeIteratorConst(271);
  EXPECT_FALSE(writable->attributeIterator_iterObj(members)->isConst());
  EXPECT_FALSE(writable->attributeIterator_nonNull(
      writable->attributeIteratorKeyConst(271, generic(Database(9)))));
  EXPECT_EQ(failureOf([&] { writable->attributeIteratorKeyConst(270, nullptr); }),
            "type: mox_index");
  EXPECT_EQ(failureOf([&] { writable->attributeIteratorKeyConst(268, nullptr); }),
            "type: tcamReqKey");
}

// Records what reaches a generic reactor, by number and key.
class GenericReactorTest : public testing::Test {
 protected:
  void listen(Mox::Ptr<Mox::GenericIf> const& reactor) {
    reactor->listenerIs([this](Mox::AttributeId id, Mox::Ptr<Mox::GenericIf const> const& key) {
      // The key is null when a change has none, so the entry is then the number alone: "269" for
      // the version, but "260 5" for a collection member under FAP 5.
      calls.push_back(key ? Mox::concat(id, ' ', key->strRep()) : Mox::concat(id));
    });
  }
  // Hands over the calls and leaves the list empty, so each expectation covers just what came
  // since the last one.
  Calls heard() { return std::exchange(calls, {}); }

  Calls calls;
};

TEST_F(GenericReactorTest, AnInheritedCollectionKeepsItsKeyWhileDeferred) {
  Mox::Ptr<AradTcamStatus> const resource = aradTcamStatusFactory();
  Mox::Ptr<Mox::GenericIf> const reactor = genericOf(resource);
  listen(reactor);
  // From here a change is held until the loop runs, which is why nothing is heard at first. With a
  // single change the key 5 is kept and arrives with the number.
  reactor->deferredIs(true);
  resource->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(5)));
  EXPECT_THAT(heard(), IsEmpty());
  Mox::activityLoop().run();
  EXPECT_THAT(heard(), ElementsAre("260 5"));
}

TEST_F(GenericReactorTest, AReplayOfSeveralDeliversALocalStatusInDeclarationOrder) {
  Mox::Ptr<LocalStatus> const status =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
  Mox::Ptr<Mox::GenericIf> const reactor = genericOf(status);
  listen(reactor);
  status->versionIs(1);
  status->parentIs(status.get());
  status->parentIs(nullptr);
  EXPECT_THAT(heard(), ElementsAre("269"));

  // Several changes are now held together and come out by rising number, not in the order made.
  // 269 comes along although versionIs is not called again. The single grant keeps its key, but
  // the two databases of 270 arrive as one call without a key, so a listener must then look at the
  // whole collection.
  reactor->deferredIs(true);
  status->grantIs(grantFor(1, 2));
  status->numNopRequestsInc(1);
  status->invariantDbIs(Database(9), true);
  status->invariantDbIs(Database(23), true);
  Mox::activityLoop().run();
  EXPECT_THAT(heard(), ElementsAre("263", "264", "265", "266",
                                   "268 Value('Hardware::Pelo::AradTcam::TcamReqKey', ** "
                                   "{'fapId': 1, 'db': 2})",
                                   "269", "270"));

  // The entity of fixed values has nothing to pass on.
  Mox::Ptr<Mox::GenericIf> const info = call(reactor, 271, Op::write, nullptr, dbInfoValues(9, 1));
  listen(info);
  // Marks everything as pending and runs the handler by hand, so a member with something to pass
  // on would do so now.
  info->pendingCodeIs(Mox::GenericIf::allPending);
  info->handleNotification(&Mox::activityLoop());
  // The reactor on status is still deferred and the loop is not run again, so the 271 change made
  // by the write above is not in this list either.
  EXPECT_THAT(heard(), IsEmpty());
}

}  // namespace
