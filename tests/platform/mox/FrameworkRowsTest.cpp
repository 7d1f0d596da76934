// Rows that the framework answers itself, and collections that reflection may only look into.

#include <gmock/gmock.h>

#include "mox/HashMap.h"
#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace {

using namespace ReflectionTest;

// Its map can be changed freely from C++, while the registration below leaves reflection only
// reading and counting.
class Machine : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  using Records = Mox::HashMap<U32, bool>;
  Records const& record() const { return records_; }
  void recordIs(U32 key, bool value) { records_.put(key, value); }
  // Returns the value that was removed, or false when the key is absent, so false alone does not
  // tell the two cases apart.
  bool recordDel(U32 key) { return records_.remove(key); }

 private:
  Records records_;
};

Mox::TypeUnit& machineTypes() {
  // Built on the first call and kept for the rest of the run, so each caller gets the same unit.
  static Mox::TypeUnit unit({{"Probe::Machine", &Machine::_fwkType}});
  return unit;
}

Mox::MoxType* Machine::_fwkType() {
  // No base is named here, yet the object can still be handed out as a PtrInterface. The call to
  // readOnly applies to the map row just before it. The two framework calls add moxFwkActivity,
  // hasNotificationActiveIs and moxDoZombieReactors, which have no number of their own.
  return machineTypes().type<Machine>("Machine", [](auto& type) {
    type.frameworkActivity()
        .map(130, "record", &Machine::record, &Machine::recordIs, &Machine::recordDel)
        .readOnly()
        .frameworkSwitches();
  });
}

TEST(FrameworkRowsTest, FrameworkMembersAreRegisteredWithNumberZeroAndNotDispatched) {
  // The scope is taken straight from _fwkType, so the unit is loaded first to have its rows in
  // place.
  machineTypes().load();
  Mox::MoxAttr const& scope = Machine::_fwkType()->attrScope();
  Mox::MoxAttr const& activity = *scope.attr("moxFwkActivity");
  EXPECT_EQ(activity.id(), 0);
  EXPECT_EQ(activity.flags(), (Mox::MoxAttr::AttrFlags{0x8000001, 0x400}));
  EXPECT_EQ(activity.attrType()->qualifiedName(), "Mox::ActivityConfig");
  Mox::MoxAttr const& notification = *scope.attr("hasNotificationActiveIs");
  EXPECT_EQ(notification.flags(), (Mox::MoxAttr::AttrFlags{0x1, 0x400}));
  EXPECT_EQ(notification.introspectionFlags(), 8U);
  EXPECT_EQ(notification.parameters(),
            (std::vector<Mox::MoxAttr::Parameter>{{"hasNotificationActiveIs", "bool"}}));
  EXPECT_EQ(scope.attr("moxDoZombieReactors")->parameters(),
            (std::vector<Mox::MoxAttr::Parameter>{{"on", "bool"}}));

  Mox::Ptr<Machine> const machine = Mox::make<Machine>();
  // Asking for the number of a framework member gives 0, and a call with 0 is refused, so the
  // number cannot be used to reach the member.
  EXPECT_EQ(genericOf(machine)->attributeId("moxDoZombieReactors"), 0);
  EXPECT_THROW(call(genericOf(machine), 0, Op::read, list({generic(true)})),
               Mox::UnknownAttrException);
}

// A machine is registered without a base, yet its interface hands it out as the counted object it
// is, and as nothing else.
TEST(FrameworkRowsTest, AnObjectWithoutADescribedBaseIsAPtrInterface) {
  Mox::Ptr<Machine> const machine = Mox::make<Machine>();
  EXPECT_EQ(genericOf(machine)->voidPtrIs(Mox::typeOf<Mox::PtrInterface>()), machine.get());
  // An interface without an object answers null for a type it supports. It does not throw, unlike
  // the request for an unrelated type below.
  EXPECT_EQ(
      Machine::_fwkType()->genericIf_(nullptr, true)->voidPtrIs(Mox::typeOf<Mox::PtrInterface>()),
      nullptr);
  // The message names the type of the object, not the type that was asked for.
  EXPECT_THAT([&] { genericOf(machine)->voidPtrIs(Mox::typeOf<Mox::Entity>()); },
              testing::ThrowsMessage<Mox::TypeException>("Machine"));
}

TEST(FrameworkRowsTest, AReadOnlyCollectionIsReadButNeitherWrittenNorRemoved) {
  Mox::Ptr<Machine> const machine = Mox::make<Machine>();
  // Filled through the C++ mutator, since a write through reflection would be refused.
  machine->recordIs(4, true);
  Mox::Ptr<Mox::GenericIf> const probe = genericOf(machine);
  // Reading takes the key as its index, while counting takes none.
  EXPECT_TRUE(ReflectionTest::valueOf<bool>(call(probe, 130, Op::read, generic(U32{4}))));
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(probe, 130, Op::count)), 1U);
  EXPECT_THROW(call(probe, 130, Op::write, generic(U32{5}), generic(true)),
               Mox::OpNotSupportedException);
  EXPECT_THROW(call(probe, 130, Op::remove, generic(U32{4})), Mox::OpNotSupportedException);
  // Key 5 was not added and key 4 was not removed, so both refusals came before the map was
  // touched.
  EXPECT_EQ(machine->record().size(), 1U);
}

}  // namespace
