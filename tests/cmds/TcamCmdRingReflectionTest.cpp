/*
 * Drives the TCAM commands and command batches through their generic interfaces, where an object
 * is built from an argument list and its attributes are read, written or called by number, and
 * compares the outcome with the typed API. The fixture supplies the entries of those lists in
 * constructor order. From there made turns a list into an object, objectOf gets back to the C++
 * object behind an interface, and refusal flattens an exception into text that tables of cases can
 * compare. Other tests check what the types recorded about themselves at load.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"
#include "mox/Introspection.h"
#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace CmdsTest {
namespace {

using namespace ReflectionTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

using Generic = Mox::Ptr<Mox::GenericIf>;
using Argument = Mox::Ptr<Mox::GenericIf const>;
using Attributes = std::vector<std::pair<std::string, Mox::AttributeId>>;
using Texts = std::pair<Mox::String8, Mox::String8>;

// The two commands that take an address carry it unchanged as the third word of their encoding.
constexpr U32 dmaAddress = 0x12340000;
// Attribute numbers are per class: 258 is copName on a TcamDownloadCmds but tcamReqKey on a
// TcamReservationCmds.
constexpr Mox::AttributeId copName = 258;

Generic listOf(std::vector<Argument> arguments) {
  return Mox::GenericIf::List_::of(std::move(arguments));
}

// The object behind a generic interface of a command or a batch.
template <class X = Mox::PtrInterface>
X* objectOf(Mox::Ptr<Mox::GenericIf const> const& generic) {
  // The void pointer has to be cast back to exactly the type that was asked for, PtrInterface,
  // before dynamic_cast can look at the real class. An object that is not an X comes out as null.
  return dynamic_cast<X*>(
      static_cast<Mox::PtrInterface*>(generic->voidPtrIs(Mox::typeOf<Mox::PtrInterface>())));
}

// What a generic call raised, as "<kind> <text>", or "none".
std::string refusal(std::function<void()> const& call) {
  // Each kind of exception gets its own prefix, so a case that raises the right text with the
  // wrong kind still shows. A kind not listed here passes through to the calling test.
  try {
    call();
  } catch (Mox::TypeException const& e) {
    return std::string("type ") + e.what();
  } catch (Mox::ConstException const& e) {
    return std::string("const ") + e.what();
  } catch (Mox::BadIndexAttrException const& e) {
    return std::string("bad index ") + e.what();
  } catch (Mox::OpNotSupportedException const& e) {
    // The operation's number is added because the text names only the attribute: a refused write
    // of db reads "not supported db 128", and a refused contains on dwc_write reads "not supported
    // dwc_write 3".
    return std::string("not supported ") + e.what() + " " + std::to_string(e.op);
  } catch (Mox::UnknownArgException const& e) {
    return std::string("unknown argument ") + e.what();
  } catch (Mox::UnknownAttrException const& e) {
    return std::string("unknown attribute ") + e.what();
  }
  return "none";
}

// Takes the type function rather than a type, so callers can pass &TcamWriteCmd::_fwkType and the
// like directly. A name that a type shares with its base is found as well, such as localStatus on
// TcamPdProfileWriteCmd.
Mox::MoxAttr const& registered(Mox::MoxType* (*type)(), std::string const& name) {
  Mox::Ptr<Mox::MoxAttr> const attr = type()->attrScope().attr(name);
  EXPECT_TRUE(attr) << name;
  return *attr;
}

// GoogleTest builds a new fixture for each test, so a profile index or a coprocessor name set in
// one test is gone in the next. The base fixture is constructed first, which lets the member
// initialisers here build on what it provides.
class TcamCmdRingReflectionTest : public Fap3Fixture {
 protected:
  // The arguments of a command's list constructor: the mask and the platform, then `more`.
  std::vector<Argument> cmdletArguments(std::vector<Argument> const& more = {}) const {
    // Entries are matched to constructor parameters by position: 0 is the mask and 1 the platform.
    std::vector<Argument> arguments = {generic(mask), genericOf(platform)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  std::vector<Argument> writeArguments(std::vector<Argument> const& more = {}) const {
    // Positions 2 to 4 are the database, the FAP and the local status. Tests that spoil a single
    // entry index into this order, so moving an argument here changes what they break.
    std::vector<Argument> arguments =
        cmdletArguments({generic(db5), generic(fap(3)), genericOf(localStatus)});
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  static Generic made(Mox::MoxType* type, std::vector<Argument> arguments) {
    // The false asks for an interface that may modify its object. The list is a temporary that
    // goes away when this statement ends, so the type has to take what it needs from it during the
    // call.
    return type->genericIf(listOf(std::move(arguments)).get(), false);
  }

  // No profile index is set here. It therefore reads 0, and the encoding uses the database's own
  // entry, 26.
  Mox::Ptr<TcamPdProfileWriteCmd> const pdProfile =
      tcamPdProfileWriteCmdFactory(mask, platform, db5, fap(3), localStatus, db5Info);
  Mox::Ptr<TcamDownloadCmds> const download = tcamDownloadCmdsFactory();
};

// Every type is found by its qualified name, and each attribute's name and number agree both ways,
// the inherited ones included.
TEST_F(TcamCmdRingReflectionTest, TheTypesAndTheirAttributesByNameAndNumber) {
  // In this table the first number a class adds depends on its base: 386 below PeloSchanCmdlet,
  // 514 below TcamWriteCmd and 258 below SchanCmds. Inherited attributes keep their number, as
  // dwc_write keeps 132.
  Attributes const writeCmd = {
      {"dwc_write", 132}, {"db", 386}, {"fapId", 387}, {"localStatus", 388}};
  Attributes profileWrite = writeCmd;
  profileWrite.insert(profileWrite.end(),
                      {{"dbInfo", 514}, {"profileIndex", 515}, {"nextProfileFor320bitKey", 516}});
  // An empty base means the type has none, which also marks the enumeration that the loop leaves
  // out of its interface checks.
  struct Type {
    std::string name;
    Mox::MoxType* (*type)();
    std::string base;
    Attributes attributes;
  };
  // clang-format off
  std::vector<Type> const types = {
      {"TcamWriteCmd", &TcamWriteCmd::_fwkType, "PeloSchanCmdlet", writeCmd},
      {"TcamAccessProfileWriteCmd", &TcamAccessProfileWriteCmd::_fwkType, "TcamWriteCmd",
       profileWrite},
      {"TcamPdProfileWriteCmd", &TcamPdProfileWriteCmd::_fwkType, "TcamWriteCmd", profileWrite},
      {"TcamBankBlockOwnerWriteCmd", &TcamBankBlockOwnerWriteCmd::_fwkType, "TcamWriteCmd",
       writeCmd},
      {"TcamNopWriteCmd", &TcamNopWriteCmd::_fwkType, "PeloSchanCmdlet", {{"dwc_write", 132}}},
      {"TcamResetBlockWriteCmd", &TcamResetBlockWriteCmd::_fwkType, "PeloSchanCmdlet",
       {{"dwc_write", 132}, {"bitmap", 386}}},
      {"TcamParityMachineConfigurationWriteCmd", &TcamParityMachineConfigurationWriteCmd::_fwkType,
       "TcamWriteCmd", writeCmd},
      {"TcamInitWriteCmd", &TcamInitWriteCmd::_fwkType, "PeloSchanCmdlet",
       {{"dwc_write", 132}, {"tableType", 386}, {"index", 387}, {"dmaaddress", 388},
        {"count", 389}}},
      {"HitTableType", &_fwkType_HitTableType, "",
       {{"TableIhbTcamActionHitIndication", 0}, {"TableIhbTcamActionHitIndication_24", 1},
        {"TableIhbTcamActionHitIndication_25", 2}, {"TableIhbTcamActionHitIndication_26", 3},
        {"TableIhbTcamActionHitIndication_27", 4}, {"TableIhbTcamActionHitIndication_28", 5},
        {"TableIhbTcamActionHitIndication_29", 6}, {"TableIhbTcamActionHitIndication_30", 7},
        {"TableIhbTcamActionHitIndication_31", 8}}},
      {"TcamActionHitWriteCmd", &TcamActionHitWriteCmd::_fwkType, "PeloSchanCmdlet",
       {{"dwc_write", 132}, {"tableType", 386}, {"bank", 387}, {"numBanks", 388},
        {"dmaaddress", 389}}},
      {"TcamReservationCmds", &TcamReservationCmds::_fwkType, "SchanCmds",
       {{"tcamReqKey", 258}, {"grant", 259}}},
      {"TcamDownloadCmds", &TcamDownloadCmds::_fwkType, "SchanCmds", {{"copName", 258}}},
      {"TcamManager0Cmd", &TcamManager0Cmd::_fwkType, "PeloSchanCmdlet", {{"dwc_write", 132}}},
      {"TcamManager1Cmd", &TcamManager1Cmd::_fwkType, "PeloSchanCmdlet",
       {{"dwc_write", 132}, {"bank", 386}}},
      {"TcamQueryFailureCmd", &TcamQueryFailureCmd::_fwkType, "PeloSchanCmdlet",
       {{"dwc_write", 132}, {"dwc_read", 133}, {"readRespFromBuf", 138}}},
  };
  // clang-format on
  for (Type const& each : types) {
    SCOPED_TRACE(each.name);
    Mox::MoxType* const type = each.type();
    EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Pelo::AradTcam::" + each.name), type);
    // A second call must return the same object, since types are compared by address throughout
    // these tests.
    EXPECT_EQ(each.type(), type);
    EXPECT_EQ(type->name(), each.name);
    EXPECT_EQ(type->base() ? type->base()->name() : "", each.base);
    EXPECT_TRUE(type->hasGenericIfSupport());

    Attributes queued;
    for (Mox::Ptr<Mox::MoxAttr> const& attr : type->attributeQueue()) {
      queued.emplace_back(attr->name(), attr->id());
    }
    // The order is left open, but the match is exact in both directions: an attribute missing from
    // the type fails, and so does one missing from the table.
    EXPECT_THAT(queued, UnorderedElementsAreArray(each.attributes));
    // The enumeration stops here because its registered attributes are its enumerators, while its
    // interface numbers its own. Number 1 is TableIhbTcamActionHitIndication_24 in the table but
    // "value" on the interface, as checked after the loop.
    if (each.base.empty()) continue;

    // Names and numbers belong to the type, so an interface on no object is enough to translate
    // between them.
    Generic const unheld = type->genericIf_(nullptr, true);
    for (auto const& [name, id] : each.attributes) {
      EXPECT_EQ(unheld->attributeId(name), id) << name;
      EXPECT_EQ(unheld->attributeString(id), name) << id;
    }
  }
  EXPECT_EQ(generic(HitTableType::TableIhbTcamActionHitIndication_31)->attributeId("value"), 1);
}

// Built from a list, each command is made by its factory: it encodes to the same cmdlet.
TEST_F(TcamCmdRingReflectionTest, ACommandBuiltFromAListEncodesAsOneFromItsFactory) {
  // Both commands of a case are checked against the literal words in onChip5 and not against each
  // other, so an error common to both still shows.
  struct Case {
    Mox::MoxType* (*type)();
    std::vector<Argument> arguments;
    Mox::Ptr<Cmdpipe::SchanCmd> fromFactory;
    Words onChip5;
  };
  // Makes plain literals reach generic as U32 and not as int. The interface's type matters,
  // because a list entry of the wrong type is refused.
  auto const u32 = [](U32 value) { return generic(value); };
  // clang-format off
  std::vector<Case> const cases = {
      {&TcamAccessProfileWriteCmd::_fwkType, writeArguments({genericOf(db5Info)}),
       tcamAccessProfileWriteCmdFactory(mask, platform, db5, fap(3), localStatus, db5Info),
       {0x25F80008, 0x1C10001A, 0x0C000033, 0x000002DA}},
      {&TcamPdProfileWriteCmd::_fwkType, writeArguments({genericOf(db5Info)}), pdProfile,
       {0x25F80004, 0x1C20001A, 0x2005}},
      {&TcamBankBlockOwnerWriteCmd::_fwkType, writeArguments(),
       tcamBankBlockOwnerWriteCmdFactory(mask, platform, db5, fap(3), localStatus),
       {0x35F80004, 0x524, 0x0123ABCD}},
      {&TcamParityMachineConfigurationWriteCmd::_fwkType, writeArguments(),
       tcamParityMachineConfigurationWriteCmdFactory(mask, platform, db5, fap(3), localStatus),
       {0x35F80008, 0x52A, 0xFF, 0xF}},
      {&TcamResetBlockWriteCmd::_fwkType, cmdletArguments({generic(U16{0x2A5})}),
       tcamResetBlockWriteCmdFactory(mask, platform, 0x2A5),
       {0x35F80004, 0x523, 0x2A5}},
      {&TcamManager0Cmd::_fwkType, cmdletArguments(), tcamManager0CmdFactory(mask, platform),
       {0x35F80004, 0x520, 1}},
      {&TcamManager1Cmd::_fwkType, cmdletArguments({generic(U8{5})}),
       tcamManager1CmdFactory(mask, platform, 5),
       {0x35F80008, 0x521, 0, 0xA}},
      {&TcamNopWriteCmd::_fwkType, cmdletArguments(), tcamNopWriteCmdFactory(mask, platform),
       {0xEC000000, 0}},
      {&TcamQueryFailureCmd::_fwkType, cmdletArguments(),
       tcamQueryFailureCmdFactory(mask, platform),
       {0x2DF80000, 0x530}},
      {&TcamInitWriteCmd::_fwkType, cmdletArguments({u32(0), u32(1), u32(dmaAddress), u32(47)}),
       tcamInitWriteCmdFactory(mask, platform, 0, 1, dmaAddress, 47),
       {0x19F80000, 0x1C100001, dmaAddress, 8, 47}},
      {&TcamActionHitWriteCmd::_fwkType,
       cmdletArguments({generic(HitTableType::TableIhbTcamActionHitIndication), u32(4), u32(4),
                        u32(dmaAddress)}),
       tcamActionHitWriteCmdFactory(mask, platform, HitTableType::TableIhbTcamActionHitIndication,
                                    4, 4, dmaAddress),
       {0x19F80000, 0x1D300800, dmaAddress, 4, 0x800}},
  };
  // clang-format on
  for (Case const& each : cases) {
    Generic const built = made(each.type(), each.arguments);
    SCOPED_TRACE(each.type()->name());
    ASSERT_FALSE(built->isConst());
    auto* const cmd = objectOf<Cmdpipe::SchanCmd>(built);
    // This has to be an assertion and not an expectation, because the lines below dereference cmd.
    ASSERT_NE(cmd, nullptr);
    // The object and the interface must both name the exact class. The second check would catch an
    // interface that stands for a base class, which can also be put on a derived object.
    EXPECT_EQ(cmd->fwkType(), each.type());
    EXPECT_EQ(built->type(), each.type());
    EXPECT_EQ(cmd->fapmask(), mask);
    // For TcamInitWriteCmd with index 1 and count 47, the index shows at the end of the second
    // word, 0x1C100001, and the count is the last word.
    EXPECT_THAT(encode(*cmd, 5), ElementsAreArray(each.onChip5));
    EXPECT_THAT(encode(*each.fromFactory, 5), ElementsAreArray(each.onChip5));
  }

  // A plain write command has no register to write.
  Generic const plain = made(TcamWriteCmd::_fwkType(), writeArguments());
  // Building the plain command succeeds. The failure comes only when encoding reaches the function
  // that derived classes have to supply.
  EXPECT_THAT([&] { encode(*objectOf<TcamWriteCmd>(plain), 5); },
              testing::ThrowsMessage<Mox::AssertionFailure>(
                  testing::HasSubstr("function must be implemented in derived class")));
}

// Setting the entry through reflection is setting it through the command: the next encoding
// writes entry 27 instead of the database's own 26.
TEST_F(TcamCmdRingReflectionTest, TheAttributesOfACommandReadAndWriteTheCommand) {
  Generic const pd = genericOf(pdProfile);
  // The numbers are those of this command's class: 386 is db here, but tableType on the action hit
  // command further down.
  EXPECT_EQ(ReflectionTest::valueOf<Database>(call(pd, 386, Op::read)), db5);
  EXPECT_EQ(ReflectionTest::valueOf<FapId>(call(pd, 387, Op::read)), fap(3));
  // The status comes back as a read-only interface on the very object given to the factory and not
  // on a copy, hence the comparison of pointers.
  Generic const status = call(pd, 388, Op::read);
  EXPECT_TRUE(status->isConst());
  EXPECT_EQ(objectOf(status), localStatus.get());
  EXPECT_EQ(objectOf(call(pd, 514, Op::read)), db5Info.get());

  // The fourth argument is the index, which a plain attribute does not take, and the fifth is the
  // new value. A write that succeeds answers null.
  EXPECT_EQ(call(pd, 515, Op::write, nullptr, generic(DbProfileIndex(27))), nullptr);
  EXPECT_EQ(call(pd, 516, Op::write, nullptr, generic(true)), nullptr);
  EXPECT_EQ(pdProfile->profileIndex(), DbProfileIndex(27));
  EXPECT_TRUE(ReflectionTest::valueOf<bool>(call(pd, 516, Op::read)));
  // 26 is 0x1A and 27 is 0x1B, so the second word goes from 0x1C20001A to 0x1C20001B. The other
  // two words stay as they were, even with nextProfileFor320bitKey set.
  EXPECT_THAT(encode(*pdProfile, 5), ElementsAre(0x25F80004, 0x1C20001B, 0x2005));

  Mox::Ptr<TcamActionHitWriteCmd> const hit = tcamActionHitWriteCmdFactory(
      mask, platform, HitTableType::TableIhbTcamActionHitIndication_28, 0, 1, dmaAddress);
  EXPECT_EQ(ReflectionTest::valueOf<HitTableType>(call(genericOf(hit, true), 386, Op::read)),
            HitTableType::TableIhbTcamActionHitIndication_28);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(genericOf(hit, true), 389, Op::read)), dmaAddress);
}

// A call runs the object's own operation, whichever of its classes the interface stands for; a
// read-only interface may call too.
TEST_F(TcamCmdRingReflectionTest, AFunctionCallRunsTheObjectsOwnOperation) {
  Mox::Ptr<TcamBankBlockOwnerWriteCmd> const owner =
      tcamBankBlockOwnerWriteCmdFactory(mask, platform, db5, fap(3), localStatus);
  // The interface stands for the base class while the object is of a derived one. The answer
  // expected below, 3, equals the number of words the bank block owner command encodes to.
  Generic const asWriteCmd = TcamWriteCmd::_fwkType()->genericIf_(owner.get(), true);
  // A function is called with Op::read and its arguments as a list in the index position. Without
  // arguments the list is empty but still required, or the call is refused.
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(asWriteCmd, 132, Op::read, list({}))), 3U);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(genericOf(pdProfile, true), 132, Op::read, list({}))),
            3U);

  auto const queryCmd = tcamQueryFailureCmdFactory(mask, platform);
  Generic const query = genericOf(queryCmd, true);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(query, 132, Op::read, list({}))), 2U);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(query, 133, Op::read, list({}))), 2U);
  // The command's dwc_read answers 2, and two 32-bit words make 8 bytes.
  std::vector<U8> answer(8, 0xAB);
  // This call needs a modifiable interface because readRespFromBuf changes the command; through
  // the read-only query above it would be refused. The function has no result, so the answer is
  // null.
  EXPECT_EQ(call(genericOf(queryCmd), 138, Op::read, list({generic(answer.data())})), nullptr);
}

// Each refusal comes before anything changes.
TEST_F(TcamCmdRingReflectionTest, WhatReflectionRefuses) {
  Generic const pd = genericOf(pdProfile);
  Generic const pdConst = genericOf(pdProfile, true);
  Generic const query = genericOf(tcamQueryFailureCmdFactory(mask, platform));
  Generic const queryConst = genericOf(tcamQueryFailureCmdFactory(mask, platform), true);
  Generic const cops = genericOf(download);
  Generic const copsConst = genericOf(download, true);
  Mox::MoxType* const writeCmd = TcamWriteCmd::_fwkType();
  // Dropping the last entry takes away the local status, and the refusal names the parameter left
  // without a value.
  std::vector<Argument> shortList = writeArguments();
  shortList.pop_back();
  std::vector<Argument> longList = writeArguments({generic(db5)});
  std::vector<Argument> nullStatus = writeArguments();
  // The next three lists fail in different ways. A null entry and an interface on no object are
  // reported under the parameter's name, peloStatus and localStatus, but an entry of the wrong
  // type under the type that was passed, U32.
  nullStatus[1] = nullptr;
  std::vector<Argument> noLocalStatus = writeArguments();
  noLocalStatus[4] = LocalStatus::_fwkType()->genericIf_(nullptr, true);
  std::vector<Argument> numberForMask = writeArguments();
  numberForMask[0] = generic(U32{3});
  // One byte will do, because both calls that pass its address must be refused before an answer is
  // read from it.
  U8 byte = 0;

  // The rows also pin down which check comes first. Writing db is refused as not supported on a
  // modifiable interface but as const on a read-only one, so constness is tested before whether
  // the attribute takes a write. Too few list entries are of the kind "type", while too many are
  // an "unknown argument". The lambdas capture by reference and run in the loop below, while the
  // lists and interfaces are still in scope.
  struct Case {
    std::string what;
    std::function<void()> call;
    std::string refusal;
  };
  // clang-format off
  std::vector<Case> const cases = {
      {"a short list", [&] { made(writeCmd, shortList); }, "type localStatus"},
      {"an empty entry", [&] { made(writeCmd, nullStatus); }, "type peloStatus"},
      {"no local status", [&] { made(writeCmd, noLocalStatus); }, "type localStatus"},
      {"an entry of another type", [&] { made(writeCmd, numberForMask); }, "type U32"},
      {"an extra argument", [&] { made(writeCmd, longList); }, "unknown argument TcamWriteCmd"},
      {"an argument to a batch without any",
       [&] { made(TcamDownloadCmds::_fwkType(), {generic(U32{1})}); },
       "unknown argument TcamDownloadCmds"},
      {"no list", [&] { writeCmd->genericIf(generic(U32{1}).get(), false); },
       "type Mox::GenericIf::List_"},
      {"a write of a constructor's value", [&] { call(pd, 386, Op::write, {}, generic(db5)); },
       "not supported db 128"},
      {"a const write of it", [&] { call(pdConst, 386, Op::write, {}, generic(db5)); },
       "const attempting to modify a const instance"},
      {"a const write of the entry",
       [&] { call(pdConst, 515, Op::write, {}, generic(DbProfileIndex(27))); },
       "const attempting to modify a const instance"},
      {"a write without a value", [&] { call(pd, 515, Op::write); }, "type profileIndex"},
      {"an index to a plain attribute", [&] { call(pd, 386, Op::read, generic(U32{0})); },
       "bad index db"},
      {"another operation on a function", [&] { call(pd, 132, Op::contains, list({})); },
       "not supported dwc_write 3"},
      {"a call without a list", [&] { call(pd, 132, Op::read); }, "type Mox::GenericIf::List_"},
      {"a call without its argument", [&] { call(query, 138, Op::read, list({})); }, "type buf"},
      {"a call with an empty argument", [&] { call(query, 138, Op::read, list({nullptr})); },
       "type buf"},
      {"a call with an extra argument",
       [&] { call(query, 138, Op::read, list({generic(&byte), generic(&byte)})); },
       "unknown argument readRespFromBuf"},
      {"a const call of a function that changes the command",
       [&] { call(queryConst, 138, Op::read, list({generic(&byte)})); },
       "const attempting to modify a const instance"},
      {"a collection read without a key", [&] { call(cops, copName, Op::read); },
       "type mox_index"},
      {"a collection write without a value",
       [&] { call(cops, copName, Op::write, generic(Mox::String8("cop1"))); }, "type copName"},
      {"a const collection write",
       [&] { call(copsConst, copName, Op::write, generic(Mox::String8("cop1")), generic(true)); },
       "const attempting to modify a const instance"},
      {"another operation on the collection", [&] { call(cops, copName, Op::equals); },
       "not supported copName 100"},
      {"an attribute of no class", [&] { call(pd, 999, Op::read); },
       "unknown attribute TcamPdProfileWriteCmd"},
      {"an interface on no object",
       [&] { call(writeCmd->genericIf_(nullptr, false), 386, Op::read); }, "type TcamWriteCmd"},
      {"another type asked of a command",
       [&] { pd->voidPtrIs(TcamAccessProfileWriteCmd::_fwkType()); },
       "type TcamPdProfileWriteCmd"},
      {"another type asked of a hit table type",
       [&] { generic(HitTableType::TableIhbTcamActionHitIndication)->voidPtrIs(
                 Mox::typeOf<U32>()); },
       "type HitTableType"},
      {"an attribute of no hit table type",
       [&] { call(generic(HitTableType::TableIhbTcamActionHitIndication), 2, Op::read); },
       "unknown attribute HitTableType"},
  };
  // clang-format on
  for (Case const& each : cases) EXPECT_EQ(refusal(each.call), each.refusal) << each.what;
  // Neither the refused write of entry 27 nor the refused collection writes left a trace.
  EXPECT_EQ(pdProfile->profileIndex(), DbProfileIndex(0));
  EXPECT_THAT(download->copName(), IsEmpty());
}

TEST_F(TcamCmdRingReflectionTest, TheBatchesFromTheirListsAndTheirAttributes) {
  TcamReqKey const key{fap(3), db5};
  TcamGrant const grant(key, 7, "acl", TcamAllocationResult::granted, AradBankMap(0x3), {}, {},
                        OlmTcam::TcamKeyVersion(1));
  // Batches do not take the mask and platform that command lists begin with: this one takes the
  // key and the grant, and the download batch takes nothing.
  Generic const reservation = made(TcamReservationCmds::_fwkType(), {generic(key), generic(grant)});
  EXPECT_EQ(objectOf<TcamReservationCmds>(reservation)->grant(), grant);
  EXPECT_EQ(ReflectionTest::valueOf<TcamReqKey>(call(reservation, 258, Op::read)), key);
  EXPECT_EQ(ReflectionTest::valueOf<TcamGrant>(call(reservation, 259, Op::read)), grant);
  EXPECT_EQ(refusal([&] { made(TcamReservationCmds::_fwkType(), {generic(key)}); }), "type grant");

  // An empty list, as opposed to no list at all, is what a constructor without parameters expects.
  Generic const downloadBatch = made(TcamDownloadCmds::_fwkType(), {});
  EXPECT_THAT(objectOf<TcamDownloadCmds>(downloadBatch)->copName(), IsEmpty());
  EXPECT_EQ(objectOf<Cmdpipe::SchanCmds>(downloadBatch)->cmdCount(), 0U);
}

// Operations 0 and 3 and a removal of an absent name all answer false, and the removal changes
// nothing; the change counter moves with each name that comes or goes.
TEST_F(TcamCmdRingReflectionTest, TheCoprocessorNamesOfADownload) {
  Generic const cops = genericOf(download);
  auto const name = [](char const* text) { return generic(Mox::String8(text)); };
  // Read, contains and remove each take the name in the index position and answer a bool, so one
  // helper serves all three.
  auto const read = [&](Op::OpId op, char const* key) {
    return ReflectionTest::valueOf<bool>(call(cops, copName, op, name(key)));
  };
  EXPECT_FALSE(read(Op::read, "cop1"));
  EXPECT_FALSE(read(Op::contains, "cop1"));
  EXPECT_FALSE(read(Op::remove, "cop1"));
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(cops, copName, Op::modCount)), 0U);

  EXPECT_EQ(call(cops, copName, Op::write, name("cop1"), generic(true)), nullptr);
  EXPECT_EQ(call(cops, copName, Op::write, name("cop2"), generic(true)), nullptr);
  // This write replaces the value of cop1 without adding a name, so the count and the change
  // counter both stay at 2.
  EXPECT_EQ(call(cops, copName, Op::write, name("cop1"), generic(false)), nullptr);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(cops, copName, Op::count)), 2U);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(cops, copName, Op::modCount)), 2U);
  // Read answers the stored value, so false can mean a name stored with false or a name that is
  // absent. Contains tells the two apart.
  EXPECT_FALSE(read(Op::read, "cop1"));
  EXPECT_TRUE(read(Op::contains, "cop1"));
  // The typed accessor sees what was written through the interface, since both work on the same
  // collection.
  EXPECT_TRUE(download->copName("cop2"));

  EXPECT_TRUE(read(Op::remove, "cop2"));
  EXPECT_FALSE(read(Op::contains, "cop2"));
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(cops, copName, Op::count)), 1U);
  // Two additions and one removal make 3. Neither the rewrite of cop1 nor the earlier removal of
  // the absent cop1 moved the counter.
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(cops, copName, Op::modCount)), 3U);
}

// A walk follows the collection's own order, and goes on past a member removed ahead of it.
TEST_F(TcamCmdRingReflectionTest, AWalkOverTheNamesSurvivesARemoval) {
  Generic const cops = genericOf(download);
  // On an empty collection the iterator is at its end from the start, and asking it for a key
  // gives null and no exception.
  Mox::GenericIf::AttributeIteratorConst empty = cops->attributeIteratorConst(copName);
  EXPECT_FALSE(cops->attributeIterator_nonNull(empty));
  EXPECT_EQ(cops->attributeIterator_iterKey(empty), nullptr);

  for (char const* const cop : {"cop1", "cop2", "cop3", "cop4"}) download->copNameIs(cop, true);
  // The order is read from the collection and not assumed to be that of insertion, so the steps
  // below hold for whatever order it keeps.
  std::vector<Mox::String8> order;
  for (auto const& [name, value] : download->copName()) order.push_back(name);
  // The test indexes order[0] to order[3] from here on, so it has to stop if a name is missing.
  ASSERT_EQ(order.size(), 4U);

  auto const keyAt = [&](Mox::GenericIf::AttributeIteratorConst const& it) {
    return ReflectionTest::valueOf<Mox::String8>(cops->attributeIterator_iterKey(it));
  };
  Mox::GenericIf::AttributeIteratorConst it = cops->attributeIteratorConst(copName);
  ASSERT_TRUE(cops->attributeIterator_nonNull(it));
  EXPECT_EQ(keyAt(it), order[0]);
  EXPECT_TRUE(ReflectionTest::valueOf<bool>(cops->attributeIterator_iterObj(it)));
  EXPECT_TRUE(cops->attributeIterator_iterKey(it)->isConst());

  // The removed name is the one the iterator would reach next. Stepping on from order[0] must
  // therefore land on order[2], which would fail if the iterator had already settled on its
  // successor.
  EXPECT_TRUE(ReflectionTest::valueOf<bool>(call(cops, copName, Op::remove, generic(order[1]))));
  cops->attributeIterator_iterInc(it);
  EXPECT_EQ(keyAt(it), order[2]);

  // A walk can also start at a given name. As order[3] is the last one, a single step ends the
  // walk. Without a name the request is refused, just as a collection read without a key is.
  Mox::GenericIf::AttributeIteratorConst from =
      cops->attributeIteratorKeyConst(copName, generic(order[3]));
  EXPECT_EQ(keyAt(from), order[3]);
  cops->attributeIterator_iterInc(from);
  EXPECT_FALSE(cops->attributeIterator_nonNull(from));
  EXPECT_EQ(refusal([&] { cops->attributeIteratorKeyConst(copName, nullptr); }), "type mox_index");
}

// An enumeration answers `value` with a new interface of its value: writing through that one
// leaves the first as it was.
TEST_F(TcamCmdRingReflectionTest, AHitTableTypeAndItsValue) {
  Mox::MoxType* const type = _fwkType_HitTableType();
  // The text form is the quoted one, the same that strRep gives back, so the two can be used for a
  // round trip.
  Generic const table24 =
      type->genericIf(Mox::String8("'TableIhbTcamActionHitIndication_24'"), false);
  EXPECT_EQ(table24->strRep(), "'TableIhbTcamActionHitIndication_24'");
  // Although this is a write that passes HitTableType{}, which is 0, the answer is an interface
  // holding the current value, TableIhbTcamActionHitIndication_24. The value passed is not stored
  // in either interface.
  Generic const value = call(table24, 1, Op::write, {}, generic(HitTableType{}));
  ASSERT_NE(value.get(), table24.get());
  EXPECT_EQ(ReflectionTest::valueOf<HitTableType>(value),
            HitTableType::TableIhbTcamActionHitIndication_24);
  static_cast<HitTableType_GenericIf_&>(*value).valIs(
      HitTableType::TableIhbTcamActionHitIndication);
  EXPECT_EQ(ReflectionTest::valueOf<HitTableType>(table24),
            HitTableType::TableIhbTcamActionHitIndication_24);

  // The cast picks the overload that takes a pointer to a value, because a bare nullptr could
  // match more than one pointer type. Null gives the zero value, which is
  // TableIhbTcamActionHitIndication.
  EXPECT_EQ(ReflectionTest::valueOf<HitTableType>(
                type->genericIf(static_cast<void const*>(nullptr), false)),
            HitTableType::TableIhbTcamActionHitIndication);
  // The name has 34 characters and the quotes add two, so the rest is reported as junk at column
  // 36.
  EXPECT_THAT(
      [&] { type->genericIf(Mox::String8("'TableIhbTcamActionHitIndication_24' x"), false); },
      RefusesWith("junk at column 36 deserializing 'TableIhbTcamActionHitIndication_24' x"));
}

// What introspection was told at load, in a few places where a slip would not show elsewhere.
TEST_F(TcamCmdRingReflectionTest, WhatTheRegistrationRecords) {
  using Flags = Mox::MoxAttr::AttrFlags;
  Mox::MoxType* const hitTableType = _fwkType_HitTableType();
  // Flags are compared as whole words here and below, so a single bit gained or lost shows.
  EXPECT_EQ(hitTableType->typeFlags().word, 0x11U);
  EXPECT_EQ(hitTableType->size(), 4U);
  EXPECT_EQ(registered(&_fwkType_HitTableType, "TableIhbTcamActionHitIndication_31").flags(),
            (Flags{0x20001, 0x40200400}));

  // These are the names that refusals report, such as "type localStatus" for a list without its
  // last entry. Their order is the one writeArguments has to follow.
  EXPECT_THAT(TcamWriteCmd::_fwkType()->constructorArgs(),
              ElementsAre(Texts("fapmaskIn", "Cmdpipe::Fapmask"),
                          Texts("peloStatus", "Hardware::Pelo::Status"),
                          Texts("db", "Hardware::Pelo::AradTcam::Database"),
                          Texts("fapId", "Hardware::Pelo::FapId"),
                          Texts("localStatus", "Hardware::Pelo::AradTcam::LocalStatus")));
  EXPECT_THAT(TcamDownloadCmds::_fwkType()->constructorArgs(), IsEmpty());
  // The mask and the platform come before the bank, so only the last entry is checked. Its type is
  // U8, which is why the list built for this command passes U8{5}.
  EXPECT_THAT(TcamManager1Cmd::_fwkType()->constructorArgs().back(), Texts("bank", "U8"));

  // The length's second form on the write command base and the two TCAM manager commands.
  for (auto* const type :
       {&TcamWriteCmd::_fwkType, &TcamManager0Cmd::_fwkType, &TcamManager1Cmd::_fwkType}) {
    EXPECT_EQ(registered(type, "dwc_write").flags(), (Flags{0x22001, 0x400}));
  }
  // These flags differ from those above only in the bit 0x2000. TcamAccessProfileWriteCmd belongs
  // to this group although its base, TcamWriteCmd, is in the other, so a derived class has its own
  // record of dwc_write.
  for (auto* const type : {&TcamAccessProfileWriteCmd::_fwkType, &TcamNopWriteCmd::_fwkType,
                           &TcamQueryFailureCmd::_fwkType}) {
    EXPECT_EQ(registered(type, "dwc_write").flags(), (Flags{0x20001, 0x400}));
  }
  Mox::MoxAttr const& readResp = registered(&TcamQueryFailureCmd::_fwkType, "readRespFromBuf");
  EXPECT_EQ(readResp.flags(), (Flags{0x20001, 0x400}));
  EXPECT_EQ(readResp.introspectionFlags(), 8U);
  // The recorded type is void*, for a function whose call answers null. Its parameter name, buf,
  // is the one reported when the argument is missing or empty.
  EXPECT_EQ(readResp.attrType(), Mox::Builtin<void*>::_fwkType());
  EXPECT_THAT(readResp.parameters(), ElementsAre(Texts("buf", "Mox::BytePtr")));
  EXPECT_EQ(registered(&TcamPdProfileWriteCmd::_fwkType, "localStatus").flags(),
            (Flags{0x8220109, 0x40000400}));
  EXPECT_EQ(registered(&TcamPdProfileWriteCmd::_fwkType, "dbInfo").flags(),
            (Flags{0x8220109, 0x40000400}));
  EXPECT_EQ(registered(&TcamPdProfileWriteCmd::_fwkType, "profileIndex").flags(),
            (Flags{0x220103, 0x400}));
  EXPECT_EQ(registered(&TcamInitWriteCmd::_fwkType, "count").flags(),
            (Flags{0x220109, 0x40000400}));
  Mox::MoxAttr const& cops = registered(&TcamDownloadCmds::_fwkType, "copName");
  EXPECT_EQ(cops.flags(), (Flags{0x1a20103, 0x400}));
  // The key type is that of a coprocessor's name, and the attribute type is that of the flag
  // stored with it.
  EXPECT_EQ(cops.keyType(), Mox::Builtin<Mox::String8>::_fwkType());
  EXPECT_EQ(cops.attrType(), Mox::Builtin<bool>::_fwkType());
  EXPECT_EQ(cops.introspectionFlags(), 2U);

  std::vector<Mox::String8> const& journal =
      Mox::IntrospectionReactor::global()->target()->journal();
  auto const last = std::ranges::find(journal, "type TcamQueryFailureCmd base PeloSchanCmdlet");
  // Eight is the entry found plus the seven compared below. If the entry is absent, last is the
  // journal's end and the distance is 0, so the test stops before last + 1 is formed.
  ASSERT_GE(std::distance(last, journal.end()), 8);
  // The exits run from the inside out, first the type and then its namespaces. Nothing else comes
  // between them, so this is the last type registered before the namespaces close.
  EXPECT_THAT(
      std::vector(last + 1, last + 8),
      ElementsAre("attr dwc_write 132", "attr dwc_read 133", "attr readRespFromBuf 138",
                  "exit TcamQueryFailureCmd", "exit AradTcam", "exit Pelo", "exit Hardware"));

  // Each derived class is listed once under its base.
  std::vector<Mox::String8> derived;
  // The names expected here are the types whose base is given as TcamWriteCmd in the table of the
  // first test; the two must be kept in step.
  for (auto const& type : TcamWriteCmd::_fwkType()->derivedTypes()) derived.push_back(type->name());
  EXPECT_THAT(derived,
              UnorderedElementsAreArray({"TcamAccessProfileWriteCmd", "TcamPdProfileWriteCmd",
                                         "TcamBankBlockOwnerWriteCmd",
                                         "TcamParityMachineConfigurationWriteCmd"}));
}

// An object of another class gives an interface on no object, which can name but not reach.
TEST_F(TcamCmdRingReflectionTest, AnInterfaceOfOneClassOnAnObjectOfAnother) {
  Mox::Ptr<TcamManager0Cmd> const manager0 = tcamManager0CmdFactory(mask, platform);
  // Neither class derives from the other, so the object does not fit and is left out without an
  // exception. An interface for TcamWriteCmd does hold a TcamBankBlockOwnerWriteCmd, because that
  // class derives from it.
  Generic const unheld = TcamNopWriteCmd::_fwkType()->genericIf_(manager0.get(), false);
  EXPECT_EQ(static_cast<TcamNopWriteCmd::GenericIf_&>(*unheld).obj(), nullptr);
  EXPECT_EQ(unheld->attributeId("dwc_write"), 132);
  // The call is refused in the same way as on an interface made with a null object, and the text
  // names the interface's class, not that of the object offered.
  EXPECT_EQ(refusal([&] { call(unheld, 132, Op::read, list({})); }), "type TcamNopWriteCmd");
}

}  // namespace
}  // namespace CmdsTest
