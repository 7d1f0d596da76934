/*
 * Checks the reflection descriptions of the agent's types against fixed numbers, names, flags and
 * counts, then drives a live agent through generic handles. The static checks find a type node by
 * its qualified name and ask it about its attributes. The live ones change the agent directly or
 * by attribute number, and read the effect back from the agent and from the numbers that a
 * listener recorded. Deferred notifications reach that listener only when the activity loop is
 * run. The last tests treat the current bank as a plain value, through a handle and in its text
 * form.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "agent/Agent.h"
#include "agent/CurrentBank.h"
#include "mox/ActivityLoop.h"
#include "mox/Exception.h"
#include "mox/Text.h"
#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace Hardware::Pelo::AradTcam {
namespace {

using namespace ReflectionTest;
using testing::ElementsAre;

// The type is named without its namespace, which the test puts in front. Numbers belong to a type,
// not to the unit: 136 is tcamRequestDirSm in TcamRequestInputDirSm but handleSlotInfo in
// TcamAllocationSm.
struct Named {
  char const* type;
  Mox::AttributeId id;
  char const* name;
};

// A sample of every type: the first and last numbered attribute, and those around the gaps.
class AttributeNameTest : public testing::TestWithParam<Named> {};

TEST_P(AttributeNameTest, NameAndNumberAgreeBothWays) {
  Named const& named = GetParam();
  Mox::MoxType const* const type =
      Mox::MoxType::typeNode(std::string("Hardware::Pelo::AradTcam::") + named.type);
  // Fatal, since the next lines go through the pointer; a misspelt type ends its case here.
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->attributeName(named.id), named.name);
  Mox::Ptr<Mox::MoxAttr> const attr = type->attrScope().attr(named.name);
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->id(), named.id);
}

INSTANTIATE_TEST_SUITE_P(
    NineTypes, AttributeNameTest,
    testing::Values(
        Named{"TcamRequestDirSm", 130, "tcamRequestDir"},
        Named{"TcamRequestDirSm", 135, "handleTcamRequest"},
        Named{"TcamRequestDirSm", 137, "handleTcamKeyVersion"},
        Named{"TcamRequestInputDirSm", 134, "handleInput"},
        Named{"TcamRequestInputDirSm", 136, "tcamRequestDirSm"}, Named{"ResourceDir", 258, "sm"},
        Named{"TcamAllocationSm", 134, "tryHandleTcamRequest"},
        Named{"TcamAllocationSm", 136, "handleSlotInfo"},
        Named{"TcamAllocationSm", 139, "handleInitialized"}, Named{"CurrentBank", 2, "fapId"},
        Named{"CurrentBank", 3, "bank"}, Named{"TcamParitySm", 138, "handleCoprocessor"},
        Named{"TcamParitySm", 140, "isParityScanAllowed"},
        Named{"TcamParitySm", 143, "handleInitialized"},
        Named{"TcamManagerSm", 145, "handleCoprocessor"},
        Named{"TcamManagerSm", 147, "handleClock"}, Named{"TcamManagerSm", 152, "handleInterrupt"},
        Named{"TcamManagerSm", 156, "handleInitialized"},
        Named{"AgentSm", 130, "tcamRequestConfigDir"}, Named{"AgentSm", 149, "quietPeriod"},
        Named{"AgentSm", 158, "initLocalDbInfo"}, Named{"AgentSm", 161, "handleInitialized"},
        Named{"Agent", 258, "doMountsComplete"}, Named{"Agent", 399, "cellId"},
        Named{"Agent", 418, "doInit"}, Named{"Agent", 429, "stoppedForDebugger"},
        Named{"Agent", 514, "localConfig"}, Named{"Agent", 523, "agentSm"}));

// Each number here lies beside or between named ones of the same type in the table above: 136 of
// TcamRequestDirSm falls between 135 and 137. A renumbering that closes a gap fails here even if
// the sampled names still agree.
TEST(PeloTcamAgentTypesTest, GapsNameNothingAndTheFrameworkEntriesCarryNoNumber) {
  for (auto const& [type, id] :
       std::vector<std::pair<char const*, Mox::AttributeId>>{{"TcamRequestDirSm", 136},
                                                             {"TcamAllocationSm", 135},
                                                             {"TcamParitySm", 139},
                                                             {"TcamManagerSm", 146},
                                                             {"TcamManagerSm", 153},
                                                             {"AgentSm", 157}}) {
    Mox::MoxType const* const described =
        Mox::MoxType::typeNode(std::string("Hardware::Pelo::AradTcam::") + type);
    EXPECT_EQ(described->attributeName(id), "") << type << " " << id;
    // The entry is found by name and yet has number 0, so a caller that holds only a number cannot
    // tell such entries apart.
    EXPECT_EQ(described->attrScope().attr("moxFwkActivity")->id(), 0) << type;
    EXPECT_EQ(described->attrScope().attr("moxDoZombieReactors")->parameters(),
              (std::vector<Mox::MoxAttr::Parameter>{{"on", "bool"}}));
  }
}

// Of the unit's nine types, the current bank alone carries a type flag.
TEST(PeloTcamAgentTypesTest, TheCurrentBankAloneCarriesATypeFlag) {
  // The whole flag word is compared, so an additional bit on a type fails as a missing one does.
  for (auto const& [type, flags] :
       std::vector<std::pair<char const*, U64>>{{"TcamRequestDirSm", 0},
                                                {"TcamRequestInputDirSm", 0},
                                                {"ResourceDir", 0},
                                                {"TcamAllocationSm", 0},
                                                {"CurrentBank", 0x1},
                                                {"TcamParitySm", 0},
                                                {"TcamManagerSm", 0},
                                                {"AgentSm", 0},
                                                {"Agent", 0}}) {
    Mox::MoxType const* const described =
        Mox::MoxType::typeNode(std::string("Hardware::Pelo::AradTcam::") + type);
    ASSERT_NE(described, nullptr) << type;
    EXPECT_EQ(described->typeFlags().word, flags) << type;
  }
}

// At load each type's own attributes are looked up by name after its type node: ten for the
// request directory's machine, none for the current bank's fields, and so on, 122 in all.
TEST(PeloTcamAgentTypesTest, TheLoadLooksUpEachTypesOwnAttributes) {
  // The order matters as well as the count: first and last are the ends of the list of names as
  // the load looks them up. An attribute added to a type changes its row and the total given
  // above.
  struct Own {
    char const* type;
    std::size_t count;
    char const* first;
    char const* last;
  };
  for (auto const& [type, count, first, last] :
       {Own{"TcamRequestDirSm", 10, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"TcamRequestInputDirSm", 10, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"ResourceDir", 1, "sm", "sm"},
        Own{"TcamAllocationSm", 12, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"CurrentBank", 0, "", ""},
        Own{"TcamParitySm", 16, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"TcamManagerSm", 27, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"AgentSm", 34, "moxFwkActivity", "moxDoZombieReactors"},
        Own{"Agent", 12, "doMountsComplete", ""}}) {
    std::vector<Mox::String8> const names = Mox::TypeUnit::ownAttributeNames(
        *Mox::MoxType::typeNode(std::string("Hardware::Pelo::AradTcam::") + type));
    // A wrong count stops the test here, before front() and back() can be called on an empty list.
    ASSERT_EQ(names.size(), count) << type;
    if (count == 0) continue;
    EXPECT_EQ(names.front(), first) << type;
    // The last name is compared only where the row gives one.
    if (*last) {
      EXPECT_EQ(names.back(), last) << type;
    }
  }
}

// The listener sits on the writable handle and keeps only the numbers, in order of arrival. The
// tests change the agent itself, so what is heard shows that a handle reports changes that were
// not made through it.
class AgentReflectionTest : public testing::Test {
 protected:
  Mox::Ptr<Agent> agent = agentFactory("agent");
  Mox::Ptr<Mox::GenericIf> handle = genericOf(agent);
  Mox::Ptr<Mox::GenericIf> readOnly = genericOf(agent, true);
  std::vector<Mox::AttributeId> heard;

  AgentReflectionTest() {
    handle->listenerIs([this](Mox::AttributeId id, auto const&) { heard.push_back(id); });
  }
};

// The second cellIdIs(3) sets the value already held and is not heard: three calls give two
// numbers, 399 and 402.
TEST_F(AgentReflectionTest, AChangeOfTheAgentBaseIsHeardByItsNumber) {
  agent->cellIdIs(3);
  agent->warmIs(true);
  agent->cellIdIs(3);
  EXPECT_THAT(heard, ElementsAre(399, 402));
}

// Changes to 3 and then 4 merge into a single 399. The listener learns that the cell changed, not
// how often, and has to read the value for itself.
TEST_F(AgentReflectionTest, ADeferredChangeIsHeardOnceFromTheLoop) {
  handle->deferredIs(true);
  agent->cellIdIs(3);
  agent->cellIdIs(4);
  EXPECT_THAT(heard, testing::IsEmpty());
  Mox::activityLoop().run();
  EXPECT_THAT(heard, ElementsAre(399));
  EXPECT_EQ(handle->pendingCode(), 0);
}

// Once two different attributes have changed, the handle no longer says which: 31 numbers are
// heard for two changes. A listener on a deferred handle must therefore not take a number as proof
// that its attribute changed.
TEST_F(AgentReflectionTest, SeveralDeferredChangesReplayEveryNotifyingAttributeInOrder) {
  handle->deferredIs(true);
  agent->cellIdIs(3);
  agent->sliceIdIs(1);
  Mox::activityLoop().run();
  // Fatal, because heard[13] is read below.
  ASSERT_EQ(heard.size(), 31U);
  EXPECT_EQ(heard.front(), 386);
  // 386 + 13 = 399, so the numbers from the first one up to cellId come without a gap if each is
  // heard once, in rising order.
  EXPECT_EQ(heard[13], 399);
  EXPECT_EQ(heard.back(), 429);
}

TEST_F(AgentReflectionTest, TheAgentsOwnAttributesAreNamedFromTheirDescription) {
  EXPECT_EQ(agent->attributeString(514), "localConfig");
  EXPECT_EQ(agent->attributeString(523), "agentSm");
  EXPECT_EQ(agent->attributeString(399), "cellId");
  EXPECT_EQ(agent->attributeString(524), "");
  EXPECT_EQ(handle->attributeId("doInit"), 418);
}

// The refusal comes from the handle being read-only, whatever the number or the arguments. The
// write to 514 has the form that makes a child through the writable handle in the next test.
TEST_F(AgentReflectionTest, ReadOnlyHandlesRefuseChangesBeforeTheNumberIsLookedAt) {
  EXPECT_THROW(call(readOnly, 600, Op::write), Mox::ConstException);
  EXPECT_THROW(call(readOnly, 514, Op::write, nullptr, list({generic(Mox::String8("x"))})),
               Mox::ConstException);
  // Starting the agent changes it, as a write does.
  EXPECT_THROW(call(readOnly, 418, Op::read, list({})), Mox::ConstException);
  EXPECT_EQ(agent->localConfig(), nullptr);
}

// Writing an argument list to 514 constructs the child inside the agent; the list holds its name.
TEST_F(AgentReflectionTest, AMadeChildIsTheAgentsAndARemovedOneIsLetGo) {
  Mox::Ptr<Mox::GenericIf> const made =
      call(handle, 514, Op::write, nullptr, list({generic(Mox::String8("lc"))}));
  ASSERT_NE(agent->localConfig(), nullptr);
  EXPECT_EQ(agent->localConfig()->parent(), agent.get());
  // The returned handle refers to the very object that the agent holds, not to a copy.
  EXPECT_EQ(made->voidPtrIs(Mox::typeOf<LocalConfig>()), agent->localConfig().get());
  // This reference keeps the child alive after the removal, so that its cleared parent can still
  // be read.
  Mox::Ptr<LocalConfig> const held = agent->localConfig();
  EXPECT_NE(call(handle, 514, Op::remove), nullptr);
  EXPECT_EQ(held->parent(), nullptr);
  // Removing what is already gone is no error: it returns null, where the first removal returned
  // something.
  EXPECT_EQ(call(handle, 514, Op::remove), nullptr);
}

TEST_F(AgentReflectionTest, ABadArgumentListChangesNothing) {
  // The refusal's text is the parameter that could not be filled, or the expected type when the
  // list itself is null.
  struct Case {
    Mox::AttributeId id;
    Mox::Ptr<Mox::GenericIf> arguments;
    char const* refusedAs;
  };
  // Builds a list from a vector, for the case whose fourteen nulls are made by count instead of
  // written out.
  auto const of = [](std::vector<Mox::Ptr<Mox::GenericIf const>> const& elements) {
    return Mox::GenericIf::List_::of(elements);
  };
  for (Case const& c :
       std::vector<Case>{{514, list({}), "name"},
                         {514, list({nullptr}), "name"},
                         {515, list({generic(Mox::String8("ls")), nullptr}), "commonStatus"},
                         {523, of(std::vector<Mox::Ptr<Mox::GenericIf const>>(14, nullptr)),
                          "tcamRequestConfigDir"},
                         {523, nullptr, "Mox::GenericIf::List_"}}) {
    try {
      call(handle, c.id, Op::write, nullptr, c.arguments);
      // Reached only if the call did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.id << " was made";
    } catch (Mox::TypeException const& refusal) {
      EXPECT_STREQ(refusal.what(), c.refusedAs);
    }
  }
  // Arguments are checked before anything is attached: the case with a good first argument and a
  // null second one leaves no child either.
  EXPECT_EQ(agent->localConfig(), nullptr);
  EXPECT_EQ(agent->localStatus(), nullptr);
  EXPECT_EQ(agent->agentSm(), nullptr);
}

// A function is called by reading it with an argument list. Leaving the list out is a different
// error from passing too many arguments, and an empty list is what doInit takes. A list given to
// the read of 514, which is no function, is refused as a bad index.
TEST_F(AgentReflectionTest, FunctionsTakeExactlyTheirArguments) {
  EXPECT_THROW(call(handle, 418, Op::read, list({generic(true)})), Mox::UnknownArgException);
  EXPECT_THROW(call(handle, 418, Op::read), Mox::TypeException);
  EXPECT_THROW(call(handle, 418, Op::write, list({})), Mox::OpNotSupportedException);
  EXPECT_THROW(call(handle, 514, Op::read, list({})), Mox::BadIndexAttrException);
}

TEST(CurrentBankReflectionTest, AValueIsComparedAndChangedAsACopy) {
  CurrentBank const bank(FapId(3), 5);
  Mox::Ptr<Mox::GenericIf> const held = generic(bank);
  EXPECT_TRUE(
      ReflectionTest::valueOf<bool>(call(held, 0, Op::equals, generic(CurrentBank(FapId(3), 5)))));
  EXPECT_FALSE(
      ReflectionTest::valueOf<bool>(call(held, 0, Op::equals, generic(CurrentBank(FapId(3), 6)))));
  EXPECT_THROW(call(held, 0, Op::equals), Mox::TypeException);
  // The bank, number 3, can be written in the held value, while the FAP, number 2, is refused
  // below: another FAP needs another value.
  call(held, 3, Op::write, nullptr, generic(U8{7}));
  EXPECT_EQ(ReflectionTest::valueOf<CurrentBank>(held), CurrentBank(FapId(3), 7));
  EXPECT_THROW(call(held, 2, Op::write, nullptr, generic(FapId(4))), Mox::OpNotSupportedException);
  // With the FAP alone, the bank takes its default, noBank.
  Mox::Ptr<Mox::GenericIf> const made =
      Mox::typeOf<CurrentBank>()->genericIf(list({generic(FapId(9))}).get(), false);
  EXPECT_EQ(ReflectionTest::valueOf<CurrentBank>(made), CurrentBank(FapId(9), CurrentBank::noBank));
  // Unlike the data model's values, a bank is not made from nothing: its FAP is wanted.
  EXPECT_THAT([] { Mox::typeOf<CurrentBank>()->genericIf(list({}).get(), false); },
              testing::ThrowsMessage<Mox::TypeException>(testing::StrEq("fapId")));
}

TEST(CurrentBankTextTest, TheTextFormNamesBothFieldsAndReadsThemInAnyOrder) {
  EXPECT_EQ(Mox::valueToStrep(CurrentBank(FapId(7), 3)),
            "Value('Hardware::Pelo::AradTcam::CurrentBank', ** {'fapId': 7, 'bank': 3})");
  EXPECT_EQ(Mox::strepToValue<CurrentBank>(
                "Value('Hardware::Pelo::AradTcam::CurrentBank', ** {'bank': 4, 'fapId': 9})"),
            CurrentBank(FapId(9), 4));
  // The text form is laxer than construction from a list: a missing fapId is accepted here and
  // reads as 2048, where the list form throws.
  EXPECT_EQ(Mox::strepToValue<CurrentBank>(
                "Value('Hardware::Pelo::AradTcam::CurrentBank', ** {'bank': 4})"),
            CurrentBank(FapId(2048), 4));
  // One unknown name refuses the whole text, though the fapId before it is good.
  EXPECT_THAT(
      [] {
        Mox::strepToValue<CurrentBank>(
            "Value('Hardware::Pelo::AradTcam::CurrentBank', ** {'fapId': 9, 'slot': 4})");
      },
      testing::ThrowsMessage<Mox::RangeException>("CurrentBank has no such attribute: slot"));
  // The text stops after the 9, before the closing brace and parenthesis, and no partly read value
  // is returned.
  EXPECT_THAT(
      [] {
        Mox::strepToValue<CurrentBank>(
            "Value('Hardware::Pelo::AradTcam::CurrentBank', ** {'fapId': 9");
      },
      testing::ThrowsMessage<Mox::RangeException>("premature end of value type CurrentBank"));
}

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
