/*
 * Tests the commands and the logical table through run-time reflection: type names and attribute
 * numbers, reading and writing, building from generic arguments, and the refusals. The helpers at
 * the top turn a generic handle into a value or an object and build an object from a list of
 * arguments. Tables of cases drive the parameterised tests, and their functions run against the
 * fixture of the running test. The last tests look at the registration itself, whose journal
 * belongs to a global reactor and not to a fixture.
 */
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/KbpCmdFixture.h"
#include "kbp/KbpCmdRingTypes.h"
#include "kbp/LowPowerModeControlWriteCmd.h"
#include "kbp/LtrBlockSelectXWriteCmd.h"
#include "kbp/LtrExtendedCapability0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"
#include "kbp/LtrOpcodeExtensionWriteCmd.h"
#include "kbp/LtrParallelSearchXWriteCmd.h"
#include "kbp/LtrRangeInsertion0WriteCmd.h"
#include "kbp/LtrRangeInsertion1WriteCmd.h"
#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"
#include "kbp/NopWriteCmd.h"
#include "kbp/UdaConfigurationWriteCmd.h"
#include "mox/Introspection.h"
#include "support/Reflection.h"

namespace KbpTest {
namespace {

using ReflectionTest::call;
using ReflectionTest::generic;
using ReflectionTest::genericOf;
using ReflectionTest::list;
using ReflectionTest::Op;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using Generic = Mox::Ptr<Mox::GenericIf>;
using Arguments = std::initializer_list<Mox::Ptr<Mox::GenericIf const>>;

template <class V>
V read(Generic const& handle, Mox::AttributeId id) {
  return ReflectionTest::valueOf<V>(call(handle, id, Op::read));
}

// The command, or the table, that a generic interface stands for.
template <class T>
T const* objectOf(Mox::Ptr<Mox::GenericIf const> const& handle) {
  // The generic interface hands out an untyped address, which stands for the Mox::PtrInterface
  // part of the object. It has to be cast back to that base first, and dynamic_cast then finds T
  // from there. The result owns nothing, so something else must keep the object alive.
  return dynamic_cast<T const*>(
      static_cast<Mox::PtrInterface*>(handle->voidPtrIs(Mox::typeOf<T>())));
}

// A new object of T, built by its type from generic arguments.
template <class T>
Generic built(Arguments arguments) {
  // The flag false asks for a handle that may change the object. The arguments are matched by
  // position, so their order has to be that of the constructor.
  return Mox::typeOf<T>()->genericIf(list(arguments).get(), false);
}

// The commands of the frame tests, with the generic forms of their arguments.
class ReflectionFixture : public FrameFixture {
 public:
  // Generic forms of the commands' arguments.
  Generic const fap0 = generic(faps({0}));
  // These members are made from the platform and statuses of the base class, which exist by now
  // because the base is constructed first.
  Generic const status = genericOf(platform);
  Generic const local = genericOf(localStatus);
  Generic const tcam = genericOf(tcamStatus);

  // A write of logical table 5 for FAP 0, from the all-FAP grants.
  template <class Factory, class... Extra>
  Mox::Ptr<LtrWriteCmd> ltr5(Factory factory, Extra... extra) {
    // Returns the common base, so one function type serves commands of different kinds. Nothing is
    // lost for reflection: a handle made from this pointer still goes by the object's own type,
    // such as LtrBlockSelectXWriteCmd.
    return ltr(factory, allFaps, table5, extra...);
  }
};

using Make = std::function<Mox::Ptr<Mox::PtrInterface>(ReflectionFixture&)>;
using Attributes = std::vector<std::pair<Mox::AttributeId, std::string>>;

Attributes operator+(Attributes first, Attributes const& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// The longer lists copy the shorter ones at start-up, and the objects of one file are initialised
// from top to bottom, so the order of these definitions matters.
Attributes const dwcWrite = {{132, "dwc_write"}};
Attributes const elk =
    dwcWrite +
    Attributes{{386, "elkDataBytes"}, {387, "dataOffset"}, {388, "hdrOffset"}, {389, "regWidth"}};
// Numbers are unique only along one line of inheritance. ElkWriteCmd's own start at 386, those of
// its direct heirs at 514 and the next level at 642, so 514 is ltrOffset here and blockOffset in
// BlockNConfigurationWriteCmd.
Attributes const ltrWrite =
    elk + Attributes{{514, "ltrOffset"}, {515, "fapId"}, {516, "localStatus"}, {517, "ltrInfo"}};
Attributes const registerArray = ltrWrite + Attributes{{642, "maxReg"}, {643, "regNum"}};
Attributes const keyConstruction = ltrWrite + Attributes{{642, "kpu"}};

template <class Factory>
Make elkWrite(Factory factory) {
  // Captures by copy, since the function is stored in the table of cases and runs long after this
  // call has returned.
  return [=](ReflectionFixture& f) { return factory(faps({0}), f.platform); };
}

template <class Factory, class... Extra>
Make ltrWriteOf(Factory factory, Extra... extra) {
  return [=](ReflectionFixture& f) { return f.ltr5(factory, extra...); };
}

// Each type as reflection knows it: its names, its base, and every attribute that it shows, by
// number and by name, on an object of the type.
struct TypeCase {
  Mox::MoxType* (*type)();
  std::string qualifiedName;
  std::string base;
  Make make;
  Attributes attributes;
};

class TypeTableTest : public ReflectionFixture, public testing::WithParamInterface<TypeCase> {};

TEST_P(TypeTableTest, EachTypeNamesItsAttributesByNumberAndTheNumbersByName) {
  TypeCase const& c = GetParam();
  Mox::MoxType* const type = c.type();
  EXPECT_EQ(Mox::MoxType::typeNode(c.qualifiedName), type);
  EXPECT_EQ("Hardware::Kbp::" + type->name(), c.qualifiedName);
  EXPECT_EQ(type->base()->name(), c.base);

  // Wraps an existing object by the type under test instead of by its own. That lets two base
  // types take part with an object of a derived one: ElkWriteCmd wraps a UdaConfigurationWriteCmd,
  // LtrWriteCmd a LtrOpcodeExtensionWriteCmd, and the handle still reports the base.
  Generic const handle = type->genericIf_(c.make(*this).get(), false);
  EXPECT_EQ(handle->type(), type);
  for (auto const& [id, name] : c.attributes) {
    EXPECT_EQ(handle->attributeId(name), id) << name;
    EXPECT_EQ(handle->attributeString(id), name) << id;
  }
  // The method is no attribute, and an unknown name gives a special number instead of an
  // exception.
  EXPECT_EQ(handle->attributeId("fillSchanCmdlet"), Mox::GenericIf::noAttribute);
}

// The tests are named after the short type name, and test names must be unique, so a type can
// stand in this table just once.
INSTANTIATE_TEST_SUITE_P(
    KbpCmdRingTypes, TypeTableTest,
    testing::Values(
        TypeCase{&NopWriteCmd::_fwkType, "Hardware::Kbp::NopWriteCmd", "PeloSchanCmdlet",
                 elkWrite(nopWriteCmdFactory), dwcWrite},
        TypeCase{&ElkWriteCmd::_fwkType, "Hardware::Kbp::ElkWriteCmd", "PeloSchanCmdlet",
                 elkWrite(udaConfigurationWriteCmdFactory), elk},
        TypeCase{&LowPowerModeControlWriteCmd::_fwkType,
                 "Hardware::Kbp::LowPowerModeControlWriteCmd", "ElkWriteCmd",
                 elkWrite(lowPowerModeControlWriteCmdFactory), elk},
        TypeCase{&UdaConfigurationWriteCmd::_fwkType, "Hardware::Kbp::UdaConfigurationWriteCmd",
                 "ElkWriteCmd", elkWrite(udaConfigurationWriteCmdFactory), elk},
        TypeCase{&BlockNConfigurationWriteCmd::_fwkType,
                 "Hardware::Kbp::BlockNConfigurationWriteCmd", "ElkWriteCmd",
                 [](ReflectionFixture& f) { return f.block29(); },
                 elk + Attributes{{514, "blockOffset"},
                                  {515, "db"},
                                  {516, "localStatus"},
                                  {517, "tcamStatus"},
                                  {518, "tcamBank"},
                                  {519, "bankBlock"},
                                  {520, "enable"}}},
        TypeCase{&LtrInfo::_fwkType,
                 "Hardware::Kbp::LtrInfo",
                 "Entity",
                 [](ReflectionFixture& f) { return f.table5; },
                 {{258, "ltr"}, {259, "db"}}},
        TypeCase{&LtrWriteCmd::_fwkType, "Hardware::Kbp::LtrWriteCmd", "ElkWriteCmd",
                 ltrWriteOf(ltrOpcodeExtensionWriteCmdFactory), ltrWrite},
        TypeCase{&LtrBlockSelectXWriteCmd::_fwkType, "Hardware::Kbp::LtrBlockSelectXWriteCmd",
                 "LtrWriteCmd", ltrWriteOf(ltrBlockSelectXWriteCmdFactory, U8{1}), registerArray},
        TypeCase{&LtrSuperblockKpuSelectWriteCmd::_fwkType,
                 "Hardware::Kbp::LtrSuperblockKpuSelectWriteCmd", "LtrWriteCmd",
                 ltrWriteOf(ltrSuperblockKpuSelectWriteCmdFactory), ltrWrite},
        TypeCase{&LtrParallelSearchXWriteCmd::_fwkType, "Hardware::Kbp::LtrParallelSearchXWriteCmd",
                 "LtrWriteCmd", ltrWriteOf(ltrParallelSearchXWriteCmdFactory, U8{7}),
                 registerArray},
        TypeCase{&LtrRangeInsertion0WriteCmd::_fwkType, "Hardware::Kbp::LtrRangeInsertion0WriteCmd",
                 "LtrWriteCmd", ltrWriteOf(ltrRangeInsertion0WriteCmdFactory), ltrWrite},
        TypeCase{&LtrRangeInsertion1WriteCmd::_fwkType, "Hardware::Kbp::LtrRangeInsertion1WriteCmd",
                 "LtrWriteCmd", ltrWriteOf(ltrRangeInsertion1WriteCmdFactory), ltrWrite},
        TypeCase{&LtrExtendedCapability0WriteCmd::_fwkType,
                 "Hardware::Kbp::LtrExtendedCapability0WriteCmd", "LtrWriteCmd",
                 ltrWriteOf(ltrExtendedCapability0WriteCmdFactory), ltrWrite},
        TypeCase{&LtrKpuNKeyConstruction0WriteCmd::_fwkType,
                 "Hardware::Kbp::LtrKpuNKeyConstruction0WriteCmd", "LtrWriteCmd",
                 ltrWriteOf(ltrKpuNKeyConstruction0WriteCmdFactory, Kpu(2)), keyConstruction},
        TypeCase{&LtrKpuNKeyConstruction1WriteCmd::_fwkType,
                 "Hardware::Kbp::LtrKpuNKeyConstruction1WriteCmd", "LtrWriteCmd",
                 ltrWriteOf(ltrKpuNKeyConstruction1WriteCmdFactory, Kpu(2)), keyConstruction},
        TypeCase{&LtrOpcodeExtensionWriteCmd::_fwkType, "Hardware::Kbp::LtrOpcodeExtensionWriteCmd",
                 "LtrWriteCmd", ltrWriteOf(ltrOpcodeExtensionWriteCmdFactory), ltrWrite}),
    [](auto const& info) { return info.param.type()->name(); });

using KbpCmdRingTypesTest = ReflectionFixture;

TEST_F(KbpCmdRingTypesTest, ACommandReadsItsConstantsAndConstructorValuesAtTheirNumbers) {
  Generic const block = genericOf(block29());
  // The blocks are 0x20 addresses apart, so block 29 lies 0x3a0 beyond block 0, which makes 0x13a0
  // from a start of 0x1000.
  EXPECT_EQ(read<U32>(block, 514), 0x20U);
  EXPECT_EQ(read<U32>(block, 386), 64U);
  EXPECT_EQ(read<Database>(block, 515), db(5));
  EXPECT_EQ(read<TcamBank>(block, 518), TcamBank(3));
  EXPECT_EQ(read<U8>(block, 519), 5);
  EXPECT_TRUE(read<bool>(block, 520));
  // An attribute that points to an object reads as another handle. It is read-only though the
  // handle of the command is not, and it leads to the fixture's own object rather than to a copy.
  Generic const tcamRead = call(block, 517, Op::read);
  EXPECT_TRUE(tcamRead->isConst());
  EXPECT_EQ(objectOf<TcamStatus>(tcamRead), tcamStatus.get());

  Generic const select = genericOf(ltr5(ltrBlockSelectXWriteCmdFactory, U8{1}));
  EXPECT_EQ(read<U32>(select, 514), 0x100U);
  // This is the largest register number, not the count: block select has the registers 0 to 3,
  // parallel search 0 to 7.
  EXPECT_EQ(read<U8>(select, 642), 3);
  EXPECT_EQ(read<U8>(select, 643), 1);
  EXPECT_EQ(read<FapId>(select, 515), allFaps);
  EXPECT_EQ(objectOf<LtrInfo>(call(select, 517, Op::read)), table5.get());
  EXPECT_EQ(read<U8>(genericOf(ltr5(ltrParallelSearchXWriteCmdFactory, U8{7})), 642), 7);
  EXPECT_EQ(read<Kpu>(genericOf(ltr5(ltrKpuNKeyConstruction0WriteCmdFactory, Kpu(2))), 642),
            Kpu(2));

  // dwc_write is served like a call, so it needs a list even though it takes no arguments. It
  // gives 2 words for the NOP and 18 for a KBP write, which has 2 words ahead of its 64 bytes of
  // data.
  EXPECT_EQ(ReflectionTest::valueOf<U32>(
                call(genericOf(nopWriteCmdFactory(faps({0}), platform)), 132, Op::read, list({}))),
            2U);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(select, 132, Op::read, list({}))), 18U);
}

TEST_F(KbpCmdRingTypesTest, AHandleIsTheCommandAsAnyOfItsBasesAndItsCloneIsTheSameCommand) {
  Mox::Ptr<LtrWriteCmd> const cmd = ltr5(ltrBlockSelectXWriteCmdFactory, U8{1});
  Generic const handle = genericOf(cmd, true);
  // objectOf relies on this: asked for a base, the handle answers with the address of the
  // Mox::PtrInterface part.
  EXPECT_EQ(handle->voidPtrIs(Cmdpipe::SchanCmdBase::_fwkType()),
            static_cast<Mox::PtrInterface*>(cmd.get()));
  // A type that is not among the bases is refused, and the message names the type of the handle,
  // not the one asked for.
  EXPECT_THAT([&] { handle->voidPtrIs(LtrInfo::_fwkType()); },
              ThrowsMessage<Mox::TypeException>(StrEq("LtrBlockSelectXWriteCmd")));

  Generic const copy = handle->clone();
  EXPECT_TRUE(copy->isConst());
  EXPECT_EQ(objectOf<LtrBlockSelectXWriteCmd>(copy), cmd.get());
}

// A KBP write of 64 bytes through block 67, the KBP block of chip type 5: the header, the fixed
// word, zeros, and the two words that end in the value and hold the address, both most
// significant byte first; then the word of the buffer that it leaves.
Words kbpWrite(U32 lastValueWord, U32 addressWord) {
  // Both arguments are words with their bytes already reversed: 0x00052803 is passed as
  // 0x03280500. Only the low 32 bits of the value can be given; its higher bytes fall under the
  // zeros that fill the cmdlet up to word 15.
  Words cmdlet = {0x5A180040, 0xFD};
  cmdlet.resize(16, 0);
  cmdlet.insert(cmdlet.end(), {lastValueWord, addressWord, unwritten});
  return cmdlet;
}

TEST_F(KbpCmdRingTypesTest, ACommandBuiltFromAListEncodesAsTheOneFromItsFactory) {
  Generic const block =
      built<BlockNConfigurationWriteCmd>({fap0, status, generic(db(5)), local, tcam,
                                          generic(TcamBank(3)), generic(U8{5}), generic(true)});
  EXPECT_FALSE(block->isConst());
  // Block 29 at 0x13a0, with UDA bank 40 and 160-bit keys: 0x52803.
  Words const blockWords = kbpWrite(0x03280500, 0xA0130000);
  // Both commands are compared with fixed words and not just with each other, so a mistake that
  // they share would show as well.
  EXPECT_EQ(encode(*objectOf<BlockNConfigurationWriteCmd>(block)), blockWords);
  EXPECT_EQ(encode(*block29()), blockWords);

  // Banks 0 and 3 of database 5 on KPU 1, at 0x8500 in logical table 5.
  Generic const select = built<LtrBlockSelectXWriteCmd>(
      {fap0, status, generic(allFaps), local, genericOf(table5), generic(U8{0})});
  Words const selectWords = kbpWrite(0xFF0000FF, 0x00850000);
  EXPECT_EQ(encode(*objectOf<LtrBlockSelectXWriteCmd>(select)), selectWords);
  EXPECT_EQ(encode(*ltr5(ltrBlockSelectXWriteCmdFactory, U8{0})), selectWords);
}

// A generic request that is refused, and how.
struct RefusalCase {
  std::string what;
  std::function<void(ReflectionFixture&)> request;
  testing::Matcher<std::function<void()>> refusal;
};

auto refusedAs(char const* name) { return ThrowsMessage<Mox::TypeException>(StrEq(name)); }

Generic nop(ReflectionFixture& f, bool isConst = false) {
  return genericOf(nopWriteCmdFactory(faps({0}), f.platform), isConst);
}
// This handle allows changes, so a refused write on it is due to the attribute and not to the
// handle.
Generic select1(ReflectionFixture& f) {
  return genericOf(f.ltr5(ltrBlockSelectXWriteCmdFactory, U8{1}));
}

class RefusalTest : public ReflectionFixture, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARequestThatTheTypeDoesNotServeIsRefusedBeforeAnythingHappens) {
  EXPECT_THAT(std::function<void()>([this] { GetParam().request(*this); }), GetParam().refusal);
}

// The refusals have an order: on a read-only handle a write fails as such before the number is
// looked at, so 5000, which no attribute of the NOP has, still gives the ConstException. The
// attribute at 132 accepts nothing but an empty list: leaving the list out and putting an element
// in are refused in different ways.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    testing::Values(
        RefusalCase{
            "ChangeOnAReadOnlyHandleEvenOfANumberNoneServes",
            [](ReflectionFixture& f) { call(nop(f, true), 5000, Op::write); },
            ThrowsMessage<Mox::ConstException>(StrEq("attempting to modify a const instance"))},
        RefusalCase{"ChangeOfAConstructorValue",
                    [](ReflectionFixture& f) { call(select1(f), 643, Op::write); },
                    testing::Throws<Mox::OpNotSupportedException>(testing::AllOf(
                        testing::Property(&Mox::OpNotSupportedException::what, StrEq("regNum")),
                        testing::Field(&Mox::OpNotSupportedException::op, Op::write)))},
        RefusalCase{"KeyWithAConstant",
                    [](ReflectionFixture& f) { call(select1(f), 386, Op::count, generic(U32{0})); },
                    ThrowsMessage<Mox::BadIndexAttrException>(StrEq("elkDataBytes"))},
        RefusalCase{"CallWithoutAList", [](ReflectionFixture& f) { call(nop(f), 132, Op::read); },
                    refusedAs("Mox::GenericIf::List_")},
        RefusalCase{
            "CallWithAnArgument",
            [](ReflectionFixture& f) { call(select1(f), 132, Op::read, list({generic(U32{0})})); },
            ThrowsMessage<Mox::UnknownArgException>(StrEq("dwc_write"))},
        RefusalCase{"ReadThroughAHandleOnNoCommand",
                    [](ReflectionFixture& f) {
                      call(NopWriteCmd::_fwkType()->genericIf_(f.table5.get(), false), 132,
                           Op::read, list({}));
                    },
                    refusedAs("NopWriteCmd")},
        RefusalCase{"ChangeOfATablesNumber",
                    [](ReflectionFixture& f) {
                      call(genericOf(f.table5), 258, Op::write, {}, generic(LtrSet(6)));
                    },
                    testing::Throws<Mox::OpNotSupportedException>(
                        testing::Property(&Mox::OpNotSupportedException::what, StrEq("ltr")))},
        RefusalCase{"KeyOfAnotherType",
                    [](ReflectionFixture& f) {
                      // The databases are keyed by Kpu, and a plain U32 is not converted, even
                      // though 2 would do as a KPU.
                      call(genericOf(f.table5), 259, Op::read, generic(U32{2}));
                    },
                    refusedAs("db")},
        RefusalCase{"ChangeOfATableThatACommandShows",
                    [](ReflectionFixture& f) {
                      // This kind of write succeeds on a handle made for the table itself. Here
                      // the table is reached through a command, and that read gives a read-only
                      // handle although the command's own handle allows changes.
                      call(call(select1(f), 517, Op::read), 259, Op::write, generic(Kpu(2)),
                           generic(db(7)));
                    },
                    ThrowsMessage<Mox::ConstException>(
                        StrEq("attempting to modify a const instance"))}),
    [](auto const& info) { return info.param.what; });

// The message names the first argument that does not fit: with an empty list it is fapmaskIn, with
// one good element peloStatus. A surplus element has no argument name to give, so there the type
// is named.
INSTANTIATE_TEST_SUITE_P(
    Constructors, RefusalTest,
    testing::Values(
        RefusalCase{"NoList",
                    [](ReflectionFixture&) {
                      // The cast gives the null pointer the type of a generic interface, which
                      // makes this a missing list rather than an empty one.
                      NopWriteCmd::_fwkType()->genericIf(
                          static_cast<Mox::GenericIf const*>(nullptr), false);
                    },
                    refusedAs("Mox::GenericIf::List_")},
        RefusalCase{"EmptyList", [](ReflectionFixture&) { built<NopWriteCmd>({}); },
                    refusedAs("fapmaskIn")},
        RefusalCase{"ShortList", [](ReflectionFixture& f) { built<NopWriteCmd>({f.fap0}); },
                    refusedAs("peloStatus")},
        RefusalCase{"NullValue",
                    [](ReflectionFixture& f) { built<NopWriteCmd>({nullptr, f.status}); },
                    refusedAs("fapmaskIn")},
        RefusalCase{"SurplusElement",
                    [](ReflectionFixture& f) { built<NopWriteCmd>({f.fap0, f.status, f.status}); },
                    ThrowsMessage<Mox::UnknownArgException>(StrEq("NopWriteCmd"))},
        RefusalCase{
            "NoStatus",
            [](ReflectionFixture& f) { built<LowPowerModeControlWriteCmd>({f.fap0, nullptr}); },
            refusedAs("peloStatus")},
        RefusalCase{"NoTcamStatus",
                    [](ReflectionFixture& f) {
                      built<BlockNConfigurationWriteCmd>({f.fap0, f.status, generic(db(5)), f.local,
                                                          nullptr, generic(TcamBank(3)),
                                                          generic(U8{5}), generic(true)});
                    },
                    refusedAs("tcamStatus")},
        RefusalCase{"NoTable",
                    [](ReflectionFixture& f) {
                      built<LtrKpuNKeyConstruction0WriteCmd>(
                          {f.fap0, f.status, generic(allFaps), f.local, nullptr, generic(Kpu(1))});
                    },
                    refusedAs("ltrInfo")},
        RefusalCase{"RegisterBeyondTheLast",
                    [](ReflectionFixture& f) {
                      // The types are all right and 4 is the first number past the last register,
                      // 3, so this gets as far as the range check and fails there instead of with
                      // a TypeException.
                      built<LtrBlockSelectXWriteCmd>({f.fap0, f.status, generic(allFaps), f.local,
                                                      genericOf(f.table5), generic(U8{4})});
                    },
                    RefusesWith("LtrBlockSelectXWriteCmd::regNum < 0 or > "
                                "LtrBlockSelectXWriteCmd::maxReg not allowed")},
        RefusalCase{"TableOfAnotherType",
                    [](ReflectionFixture&) { built<LtrInfo>({generic(U32{9})}); },
                    refusedAs("ltr")},
        RefusalCase{"AbstractCommand",
                    [](ReflectionFixture& f) {
                      // The list is complete and of the right types; what stops the request is
                      // that LtrWriteCmd is abstract and cannot be built by itself.
                      built<LtrWriteCmd>(
                          {f.fap0, f.status, generic(allFaps), f.local, genericOf(f.table5)});
                    },
                    testing::Throws<Mox::NoImplementationException>()}),
    [](auto const& info) { return info.param.what; });

TEST_F(KbpCmdRingTypesTest, ATableIsBuiltFromItsNumberAndKeepsItsDatabasesInKpuOrder) {
  Generic const made = built<LtrInfo>({generic(LtrSet(9))});
  std::vector<std::pair<Mox::AttributeId, std::string>> heard;
  made->listenerIs([&](Mox::AttributeId id, Mox::Ptr<Mox::GenericIf const> const& key) {
    heard.emplace_back(id, key ? key->strRep() : "");
  });
  // The KPUs go in as 3, 0, 2, and the listener hears them in that order, while the iteration
  // below has to give 0, 2, 3. Each database gets the number of its KPU, which makes the removed
  // one easy to recognise.
  for (U32 const kpu : {3, 0, 2}) call(made, 259, Op::write, generic(Kpu(kpu)), generic(db(kpu)));
  EXPECT_THAT(heard, ElementsAre(std::pair(259, "3"), std::pair(259, "0"), std::pair(259, "2")));

  // Refers to the object behind the handle, so the removal through the handle further down shows
  // in info as well.
  LtrInfo const& info = *objectOf<LtrInfo>(made);
  EXPECT_EQ(info.ltr(), LtrSet(9));
  std::vector<U32> kpus;
  // Walks the collection through the generic interface alone: the iterator turns null at the end,
  // and its key is a generic value that has to be unwrapped.
  for (auto it = made->attributeIteratorConst(259); made->attributeIterator_nonNull(it);
       made->attributeIterator_iterInc(it)) {
    kpus.push_back(ReflectionTest::valueOf<Kpu>(made->attributeIterator_iterKey(it)).value());
  }
  EXPECT_THAT(kpus, ElementsAre(0, 2, 3));
  // Removing gives back the database that was stored under the key, and two of the three remain.
  EXPECT_EQ(ReflectionTest::valueOf<Database>(call(made, 259, Op::remove, generic(Kpu(2)))), db(2));
  EXPECT_EQ(info.db().size(), 2U);
}

MATCHER_P5(Attr, name, id, low, high, introspection, "") {
  // The flags are compared as two words, low and high. The casts are needed because braces do not
  // allow an int parameter to be narrowed to U32.
  return arg->name() == name && arg->id() == id &&
         arg->flags() == Mox::MoxAttr::AttrFlags{static_cast<U32>(low), static_cast<U32>(high)} &&
         arg->introspectionFlags() == static_cast<U32>(introspection);
}

TEST(KbpCmdRingRegistrationTest, EachKindIsRegisteredWithItsFlagsAndTheBasesAttributesFirst) {
  // The order counts as well as the content: the attribute of the outermost base comes first, the
  // type's own kpu last. The numbers rise along the way, with gaps between the levels.
  EXPECT_THAT(LtrKpuNKeyConstruction0WriteCmd::_fwkType()->attributeQueue(),
              ElementsAre(Attr("dwc_write", 132, 0x20001, 0x400, 8),
                          Attr("elkDataBytes", 386, 0x220001, 0x40000410, 0),
                          Attr("dataOffset", 387, 0x220001, 0x40000410, 0),
                          Attr("hdrOffset", 388, 0x220001, 0x40000410, 0),
                          Attr("regWidth", 389, 0x220001, 0x40000410, 0),
                          Attr("ltrOffset", 514, 0x220001, 0x40000410, 0),
                          Attr("fapId", 515, 0x220109, 0x40000400, 2),
                          Attr("localStatus", 516, 0x8220109, 0x40000400, 2),
                          Attr("ltrInfo", 517, 0x8220109, 0x40000400, 2),
                          Attr("kpu", 642, 0x220109, 0x40000400, 2)));
  // These names are the ones that appear in the refusals when an argument is missing or of the
  // wrong type.
  EXPECT_THAT(LtrKpuNKeyConstruction0WriteCmd::_fwkType()->constructorArgs(),
              ElementsAre(std::pair("fapmaskIn", "Cmdpipe::Fapmask"),
                          std::pair("peloStatus", "Hardware::Pelo::Status"),
                          std::pair("fapId", "Hardware::Pelo::FapId"),
                          std::pair("localStatus", "Hardware::Pelo::AradTcam::LocalStatus"),
                          std::pair("ltrInfo", "Hardware::Kbp::LtrInfo"),
                          std::pair("kpu", "Hardware::Kbp::Kpu")));

  Mox::MoxType const* const ltrInfo = LtrInfo::_fwkType();
  EXPECT_THAT(ltrInfo->attributeQueue(), ElementsAre(Attr("ltr", 258, 0x220109, 0x40000400, 2),
                                                     Attr("db", 259, 0x1a20143, 0x400, 2)));
  EXPECT_EQ(ltrInfo->attributeQueue()[1]->keyType(), Kpu::_fwkType());
  EXPECT_EQ(ltrInfo->typeFlags().word, 0x0800000000000000U);
  EXPECT_TRUE(ltrInfo->embeddedWriteConstraints());
  EXPECT_EQ(BlockNConfigurationWriteCmd::_fwkType()->typeFlags().word, 0U);
}

TEST(KbpCmdRingRegistrationTest, TheTypesAreAnnouncedOnceInTheirNamespaces) {
  // The journal is global and may hold entries of other types, so the test searches for its place
  // in it instead of counting from the start.
  std::vector<Mox::String8> const& journal =
      Mox::IntrospectionReactor::global()->target()->journal();
  auto const first = std::ranges::find(journal, "type NopWriteCmd base PeloSchanCmdlet");
  ASSERT_NE(first, journal.end());
  EXPECT_THAT(
      std::vector(first - 2, first + 3),
      ElementsAre("namespace Hardware", "namespace Kbp", "type NopWriteCmd base PeloSchanCmdlet",
                  "attr dwc_write 132", "exit NopWriteCmd"));
  auto const table = std::ranges::find(journal, "type LtrInfo base Entity");
  ASSERT_NE(table, journal.end());
  EXPECT_THAT(std::vector(table, table + 4), ElementsAre("type LtrInfo base Entity", "attr ltr 258",
                                                         "attr db 259", "exit LtrInfo"));
  // The namespaces close after this type, the inner one first, so a type registered behind it
  // would break this expectation.
  auto const last = std::ranges::find(journal, "exit LtrOpcodeExtensionWriteCmd");
  ASSERT_NE(last, journal.end());
  EXPECT_THAT(std::vector(last + 1, last + 3), ElementsAre("exit Kbp", "exit Hardware"));

  std::size_t const entries = journal.size();
  // The types are registered by now, so another call has to leave the journal as it is.
  moxInitKbpCmdRingTypes();
  EXPECT_EQ(journal.size(), entries);
}

}  // namespace
}  // namespace KbpTest
