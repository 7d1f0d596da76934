/*
 * Checks how classes describe themselves for access at run time, and how generic interfaces use
 * that description. Each sample class hands its unit a lambda that numbers and names its
 * attributes, and the unit's table leads back to the class's accessor. The registration tests look
 * at the resulting descriptors and, through a journal, at what was announced; the others read,
 * write, walk and listen to objects by attribute number. Units are function statics that register
 * once in a process, so a test that expects to see a registration needs a namespace no other test
 * has touched.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "mox/Collection.h"
#include "mox/TypeUnit.h"
#include "support/Recording.h"
#include "support/Reflection.h"

// Small types of three units of their own: one registered late, two registered one inside the
// other, and an entity with a derived entity for the generic interfaces.

namespace Late {

class Dial {
 public:
  static Mox::MoxType* _fwkType();

  Dial() = default;
  explicit Dial(U32 value) : value_(value) {}
  U32 value() const { return value_; }

 private:
  U32 value_ = 0;
};

Mox::TypeUnit& lateTypes() {
  // The table holds the accessor, not the descriptor: _fwkType calls back into this function, so
  // the unit must be complete before it can make a type.
  static Mox::TypeUnit unit({{"Late::Dial", &Dial::_fwkType}});
  return unit;
}

Mox::MoxType* Dial::_fwkType() {
  return lateTypes().type<Dial>("Dial",
                                [](auto& type) { type.parameter(2, "value", &Dial::value); });
}

}  // namespace Late

namespace Inner {

class Cap {
 public:
  static Mox::MoxType* _fwkType();
  U32 size() const { return 4; }
};

Mox::TypeUnit& innerTypes() {
  static Mox::TypeUnit unit({{"Inner::Cap", &Cap::_fwkType}});
  return unit;
}

Mox::MoxType* Cap::_fwkType() {
  return innerTypes().type<Cap>("Cap", [](auto& type) { type.derived(2, "size", &Cap::size); });
}

}  // namespace Inner

namespace Outer {

class Knob {
 public:
  static Mox::MoxType* _fwkType();
  Inner::Cap cap() const { return {}; }
};

Mox::TypeUnit& outerTypes() {
  static Mox::TypeUnit unit({{"Outer::Knob", &Knob::_fwkType}});
  return unit;
}

Mox::MoxType* Knob::_fwkType() {
  // cap() returns a type of another unit, so describing this attribute is what draws the Inner
  // unit into the registration of Outer.
  return outerTypes().type<Knob>("Knob", [](auto& type) { type.derived(2, "cap", &Knob::cap); });
}

}  // namespace Outer

namespace Toy {

class Gadget : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<Gadget>;

  // These numbers appear again in the registration below and must agree with it: changes are
  // announced under these, while generic reads and writes use the registered ones.
  static constexpr Mox::AttributeId levelAttr = 258;
  static constexpr Mox::AttributeId partAttr = 259;

  class NotifieeConst : public Mox::Observer<Gadget> {
   public:
    virtual void onLevel() {}
    virtual void onPart(U32 /*number*/) {}
  };
  using Parts = Mox::Collection<U32, U32>;

  explicit Gadget(Mox::Name const& name) : Entity(name) {}

  U32 level() const { return level_; }
  void levelIs(U32 level) { update(level_, level, levelAttr, &NotifieeConst::onLevel); }

  Parts const& part() const { return part_; }
  void partIs(U32 number, U32 size) { part_.put(number, size); }
  U32 partDel(U32 number) { return part_.remove(number); }

 private:
  U32 level_ = 0;
  // Bound to its owner and to onPart, so that a put announces partAttr with the member's number:
  // partIs(4, 40) is heard as 259 with key 4.
  Parts part_{*this, partAttr, &NotifieeConst::onPart};
};

// Its level is only read through reflection.
class Gizmo : public Gadget {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  class NotifieeConst : public Mox::Observer<Gizmo, Gadget::NotifieeConst> {};

  Gizmo() : Gadget("gizmo") {}
};

Mox::TypeUnit& toyTypes() {
  static Mox::TypeUnit unit({{"Toy::Gadget", &Gadget::_fwkType}, {"Toy::Gizmo", &Gizmo::_fwkType}});
  return unit;
}

Mox::MoxType* Gadget::_fwkType() {
  return toyTypes().type<Gadget, Mox::Entity>("Gadget", [](auto& type) {
    type.stored(258, "level", &Gadget::level, &Gadget::levelIs)
        .map(259, "part", &Gadget::part, &Gadget::partIs, &Gadget::partDel);
  });
}

Mox::MoxType* Gizmo::_fwkType() {
  // Registers 258 again, without a setter. This row replaces the one inherited from Gadget, so a
  // generic write of 258 throws, although levelIs can still be called from C++.
  return toyTypes().type<Gizmo, Gadget>(
      "Gizmo", [](auto& type) { type.stored(258, "level", &Gizmo::level).flags(0x220141, 0x400); });
}

}  // namespace Toy

namespace {

using namespace ReflectionTest;
using testing::ElementsAre;
using testing::IsEmpty;

// A fresh journal of what registration announces, for the length of a test.
class RegistrationTest : public testing::Test {
 protected:
  // The members are initialised before this body runs, so former already holds the old target when
  // the journal takes its place; the destructor puts it back for later tests.
  RegistrationTest() { reactor->targetIs(journal); }
  ~RegistrationTest() override { reactor->targetIs(former); }

  Mox::Ptr<Mox::IntrospectionReactor> reactor = Mox::IntrospectionReactor::global();
  Mox::Ptr<Mox::Introspection> former = reactor->target();
  Mox::Ptr<Mox::Introspection> journal = Mox::make<Mox::Introspection>();
};

TEST_F(RegistrationTest, WaitsForIntrospectionAndThenRegistersOnce) {
  // With the journal inactive the accessor still makes a descriptor, but its unit stays
  // unregistered and its attribute list empty.
  journal->activeIs(false);
  Mox::MoxType* const dial = Late::Dial::_fwkType();
  EXPECT_FALSE(Late::lateTypes().registered());
  EXPECT_THAT(dial->attributeQueue(), IsEmpty());
  // Numbers need no registration; names do.
  Mox::Ptr<Mox::GenericIf> const late = generic(Late::Dial(7));
  EXPECT_EQ(late->type(), dial);
  EXPECT_EQ(valueOf<U32>(call(late, 2, Op::read)), 7U);
  EXPECT_EQ(late->attributeId("value"), Mox::GenericIf::noAttribute);

  journal->activeIs(true);
  Late::lateTypes().registerTypes();
  EXPECT_THAT(journal->journal(), ElementsAre("namespace Late", "type Dial base none",
                                              "attr value 2", "exit Dial", "exit Late"));
  // The interface made before registration finds the name now, so it must not have kept its
  // earlier answer.
  EXPECT_EQ(late->attributeId("value"), 2);

  Late::lateTypes().registerTypes();
  EXPECT_EQ(journal->journal().size(), 5U);
  EXPECT_EQ(Late::Dial::_fwkType(), dial);
}

TEST_F(RegistrationTest, AUnitFirstNeededByAnotherRegistersInsideItsScope) {
  Mox::MoxType* const knob = Outer::Knob::_fwkType();
  // Outer is still open when cap needs its type, so all of Inner, from its namespace line to its
  // exit, falls between the line for Knob and the one for attribute cap.
  EXPECT_THAT(journal->journal(),
              ElementsAre("namespace Outer", "type Knob base none", "namespace Inner",
                          "type Cap base none", "attr size 2", "exit Cap", "exit Inner",
                          "attr cap 2", "exit Knob", "exit Outer"));
  // The nested registration made the descriptor that the outer one then found.
  Mox::MoxType* const cap = Inner::Cap::_fwkType();
  EXPECT_EQ(knob->attrScope().attr("cap")->attrType(), cap);
  EXPECT_EQ(Inner::Cap::_fwkType(), cap);
  EXPECT_EQ(cap->qualifiedName(), "Inner::Cap");
}

TEST_F(RegistrationTest, ADerivedTypeHoldsItsBasesCopiesFirstAndItsOwnRowWinsByName) {
  Mox::MoxType const* const gizmo = Toy::Gizmo::_fwkType();
  std::vector<std::string> queue;
  for (auto const& attr : gizmo->attributeQueue()) {
    queue.push_back(attr->name() + " " + attr->owner()->name());
  }
  // Both rows belong to Gizmo, the inherited one as a copy. Its own level stands after the copies
  // and not where Gadget's was, which is why part comes first although Gadget declares level
  // before it.
  EXPECT_THAT(queue, ElementsAre("part Gizmo", "level Gizmo"));
  EXPECT_EQ(gizmo->attrScope().attr("level")->flags(), (Mox::MoxAttr::AttrFlags{0x220141, 0x400}));
  ASSERT_EQ(Toy::Gadget::_fwkType()->derivedTypes().size(), 1U);
  EXPECT_EQ(Toy::Gadget::_fwkType()->derivedTypes().front().get(), gizmo);

  // The dispatch takes the own row too: here the level is read-only.
  Mox::Ptr<Mox::GenericIf> const toy = genericOf(Mox::make<Toy::Gizmo>());
  EXPECT_THROW(call(toy, 258, Op::write, nullptr, generic(U32{3})), Mox::OpNotSupportedException);
  call(toy, 259, Op::write, generic(U32{1}), generic(U32{9}));
  EXPECT_EQ(valueOf<U32>(call(toy, 259, Op::read, generic(U32{1}))), 9U);
}

TEST(GenericIfTest, AnInterfaceOnNoObjectNamesItsTypeWhereTheObjectIsNeeded) {
  // Names resolve from the type, without an object. The true makes the interface const, and that
  // is checked before the object: a write reports the const instance, while a read gets as far as
  // the missing object and throws with the type's name.
  Mox::Ptr<Mox::GenericIf> const none = Toy::Gadget::_fwkType()->genericIf_(nullptr, true);
  EXPECT_EQ(none->attributeId("level"), 258);
  EXPECT_THAT([&] { call(none, 258, Op::write); },
              testing::ThrowsMessage<Mox::ConstException>(
                  testing::StrEq("attempting to modify a const instance")));
  EXPECT_THAT([&] { call(none, 258, Op::read); },
              testing::ThrowsMessage<Mox::TypeException>(testing::StrEq("Gadget")));
  EXPECT_THROW(none->attributeIteratorConst(259), Mox::TypeException);
}

TEST(GenericIfTest, AWalkKeepsItsCollectionsOwnerAliveAndStopsAtTheEnd) {
  auto gadget = Mox::make<Toy::Gadget>("gadget");
  gadget->partIs(1, 10);
  gadget->partIs(3, 30);
  Mox::Ptr<Mox::GenericIf const> walked = genericOf(gadget);
  auto it = walked->attributeIteratorConst(259);
  // From here on the iterator has to keep the gadget alive for the reads that follow, and once it
  // is cleared further down, its copy has to do so alone.
  gadget = nullptr;
  walked = nullptr;

  std::unique_ptr<Mox::GenericIf::IteratorState> const copy = it.state->clone();
  it.adapter->attributeIterator_iterInc(it);
  EXPECT_EQ(valueOf<U32>(it.adapter->attributeIterator_iterKey(it)), 3U);
  it.adapter->attributeIterator_iterInc(it);
  // The step before went past members 1 and 3 to the end; one more must leave the iterator there,
  // with a null key.
  it.adapter->attributeIterator_iterInc(it);
  EXPECT_FALSE(it.adapter->attributeIterator_nonNull(it));
  EXPECT_EQ(it.adapter->attributeIterator_iterKey(it), nullptr);

  it = {};
  EXPECT_EQ(valueOf<U32>(copy->obj(false)), 10U);
  copy->inc();
  EXPECT_EQ(valueOf<U32>(copy->obj(false)), 30U);
}

// A member changed in place reads as it is now; one removed while current, as it was reached.
TEST(GenericIfTest, AWalkReadsItsCurrentMemberLive) {
  auto const gadget = Mox::make<Toy::Gadget>("gadget");
  gadget->partIs(1, 10);
  gadget->partIs(3, 30);
  Mox::Ptr<Mox::GenericIf const> const walked = genericOf(gadget);
  auto it = walked->attributeIteratorConst(259);
  gadget->partIs(1, 11);
  EXPECT_EQ(valueOf<U32>(walked->attributeIterator_iterObj(it)), 11U);
  // Taken while member 1 is current. After the removal below, both iterators go on reading 11, not
  // the 10 the walk began with, and the copy stays there when the original moves on to 3.
  std::unique_ptr<Mox::GenericIf::IteratorState> const copy =
      walked->attributeIterator_iterClone(it);
  gadget->partDel(1);
  EXPECT_EQ(valueOf<U32>(walked->attributeIterator_iterObj(it)), 11U);
  EXPECT_EQ(valueOf<U32>(copy->obj(true)), 11U);
  walked->attributeIterator_iterInc(it);
  gadget->partIs(3, 31);
  EXPECT_EQ(valueOf<U32>(walked->attributeIterator_iterObj(it)), 31U);
  EXPECT_EQ(valueOf<U32>(copy->obj(true)), 11U);
}

class Watch : public Recording<Toy::Gadget::NotifieeConst> {
 public:
  using Recording::Recording;
  void onLevel() override { record("watch"); }
};

// A generic reactor on a gadget, writing down what reaches it.
class GenericNotificationTest : public testing::Test {
 protected:
  GenericNotificationTest() {
    // A change of level comes without a key and is written as "258"; one changed member comes with
    // its number, as "259 4".
    reactor->listenerIs([this](Mox::AttributeId id, Mox::Ptr<Mox::GenericIf const> const& key) {
      calls.push_back(key ? std::to_string(id) + " " + std::to_string(valueOf<U32>(key))
                          : std::to_string(id));
    });
  }

  Calls heard() { return std::exchange(calls, {}); }
  Mox::PendingSlot& partSlot() { return reactor->adapter().slot(Toy::Gadget::partAttr); }

  Calls calls;
  Mox::Ptr<Toy::Gadget> gadget = Mox::make<Toy::Gadget>("gadget");
  Mox::Ptr<Toy::Gadget::GenericIf_> reactor = Mox::make<Toy::Gadget::GenericIf_>(gadget, false);
};

// What the closure of a listener lived through, written down outside it.
Calls& closureLife() {
  static Calls life;
  return life;
}

struct ClosureEnd {
  ClosureEnd() = default;
  // Not copyable, so that one object means one line; the closure holds it through a shared_ptr,
  // which copies of the closure share.
  ClosureEnd(ClosureEnd const&) = delete;
  ~ClosureEnd() { closureLife().push_back("closure freed"); }
};

TEST_F(GenericNotificationTest, AListenerThatReplacesItselfRunsToItsEnd) {
  closureLife().clear();
  reactor->listenerIs([this, end = std::make_shared<ClosureEnd>()](
                          Mox::AttributeId, Mox::Ptr<Mox::GenericIf const> const&) {
    // Replaces the closure that is running. It has to be kept until it returns, because it may
    // still use what it captured; "closure freed" after "listener ends" shows that it was.
    reactor->listenerIs([this](Mox::AttributeId id, Mox::Ptr<Mox::GenericIf const> const&) {
      calls.push_back(std::to_string(id));
    });
    closureLife().push_back("listener ends");
  });
  gadget->levelIs(1);
  EXPECT_THAT(closureLife(), ElementsAre("listener ends", "closure freed"));
  gadget->levelIs(2);
  EXPECT_THAT(heard(), ElementsAre("258"));
}

TEST_F(GenericNotificationTest, AChangeArrivesAtOnceWithItsKey) {
  gadget->levelIs(1);
  gadget->partIs(4, 40);
  gadget->levelIs(1);
  EXPECT_THAT(heard(), ElementsAre("258", "259 4"));
}

TEST_F(GenericNotificationTest, DeferredChangesArriveOncePerAttributeInDeclarationOrder) {
  reactor->deferredIs(true);
  gadget->levelIs(1);
  gadget->levelIs(2);
  // One waiting attribute is named by its own number, however often it changed; a second one turns
  // the code into severalPending.
  EXPECT_EQ(reactor->pendingCode(), Toy::Gadget::levelAttr);
  gadget->partIs(4, 40);
  EXPECT_EQ(reactor->pendingCode(), Mox::GenericIf::severalPending);
  EXPECT_THAT(heard(), IsEmpty());

  Mox::activityLoop().run();
  EXPECT_THAT(heard(), ElementsAre("258", "259 4"));
  EXPECT_EQ(partSlot().count, 0);

  // Two members, or one twice, arrive as the whole collection.
  gadget->partIs(4, 41);
  gadget->partIs(5, 50);
  Mox::activityLoop().run();
  EXPECT_THAT(heard(), ElementsAre("259"));
}

TEST_F(GenericNotificationTest, AReplayOfAllDeliversEveryCollectionAndOfSeveralOnlyThoseChanged) {
  reactor->pendingCodeIs(Mox::GenericIf::allPending);
  reactor->handleNotification(&Mox::activityLoop());
  EXPECT_THAT(heard(), ElementsAre("258", "259"));

  // Nothing has changed on the gadget, so the slot of part counts 0 and the collection is skipped,
  // while level is delivered regardless.
  reactor->pendingCodeIs(Mox::GenericIf::severalPending);
  reactor->handleNotification(&Mox::activityLoop());
  EXPECT_THAT(heard(), ElementsAre("258"));

  // Another code goes to the framework, which has nothing to deliver.
  reactor->pendingCodeIs(Mox::Entity::parentAttr);
  reactor->handleNotification(&Mox::activityLoop());
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(GenericNotificationTest, DeferralGoesOnWhileAChangeWaitsAndCountsTo255) {
  reactor->deferredIs(true);
  // Keys 0 and 1 alternate and each put changes a value, giving 300 changes. The count stops at
  // 255; one that wrapped at eight bits would read 44, and after 256 changes 0, as if nothing had
  // changed.
  for (U32 size = 0; size < 300; ++size) gadget->partIs(size % 2, size);
  EXPECT_EQ(partSlot().count, 255);
  // Turning deferral off delivers nothing by itself. The level joins the change that still waits
  // instead of overtaking it, and changes arrive at once again after the loop has run.
  reactor->deferredIs(false);
  gadget->levelIs(1);
  EXPECT_THAT(heard(), IsEmpty());

  Mox::activityLoop().run();
  EXPECT_THAT(heard(), ElementsAre("258", "259"));
  gadget->levelIs(2);
  EXPECT_THAT(heard(), ElementsAre("258"));
}

TEST_F(GenericNotificationTest, SwitchedOffItHearsNothingAndSwitchedOnItHearsAfterTheOthers) {
  reactor->hasNotificationActiveIs(false);
  gadget->levelIs(1);
  Mox::Ptr<Watch> const watch = watching<Watch>(gadget, calls);
  // Registers again, behind the watch that came meanwhile, which is why "watch" is heard first.
  // The second call adds no second registration, and the missed change to 1 is not delivered late.
  reactor->hasNotificationActiveIs(true);
  reactor->hasNotificationActiveIs(true);
  gadget->levelIs(2);
  EXPECT_THAT(heard(), ElementsAre("watch", "258"));
}

TEST_F(GenericNotificationTest, AZombieHearsNothingAndARevivedOneHearsWithoutBeingSwitchedOn) {
  reactor->moxDoZombieReactors(true);
  EXPECT_FALSE(reactor->hasNotificationActive());
  gadget->levelIs(1);
  EXPECT_THAT(heard(), IsEmpty());

  // Reviving registers the notifiee again but leaves the active flag false, so the flag alone does
  // not tell whether changes are heard.
  reactor->moxDoZombieReactors(false);
  EXPECT_FALSE(reactor->hasNotificationActive());
  EXPECT_TRUE(reactor->adapter().isRegisteredNotifiee());
  gadget->levelIs(2);
  EXPECT_THAT(heard(), ElementsAre("258"));
}

}  // namespace
