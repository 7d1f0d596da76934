/*
 * Describes two small classes to the reflection engine and calls them through generic handles. A
 * call carries an attribute number, an operation and its arguments, and the engine turns it into a
 * call of the C++ member registered under that number. The tests cover making, reading and
 * removing an owned part, refusing a missing argument, choosing an overload, and the entries that
 * the framework adds itself.
 */
#include <gmock/gmock.h>

#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace {

using namespace ReflectionTest;

// An owner that makes one part from a name and a required source, and two overloads of a name.
class Part : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  explicit Part(Mox::String8 name) : name(std::move(name)) {}
  Mox::String8 name;
};

class Owner : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  Mox::Ptr<Part> const& part() const { return part_; }
  // Dereferences source. For callers that come through reflection, the registration marks this
  // argument as refused when null, so such a call stops before it gets here.
  Mox::Ptr<Part> partIs(Mox::String8 const& name, Mox::Ptr<Part const> const& source) {
    if (!part_ || part_->name != name) part_ = Mox::make<Part>(name + source->name);
    return part_;
  }
  Mox::Ptr<Part> partDel() { return std::exchange(part_, nullptr); }

  void touch() { ++touched; }
  // Registered through overloadOf with U32, because the bare name touch could mean either
  // overload.
  void touch(U32 times) { touched += times; }
  U32 touched = 0;

 private:
  Mox::Ptr<Part> part_;
};

// Declared ahead because the two need each other: each _fwkType asks this unit for its type, and
// the unit's table holds the addresses of both functions.
Mox::TypeUnit& testTypes();

Mox::MoxType* Part::_fwkType() { return testTypes().type<Part>("Part"); }

Mox::MoxType* Owner::_fwkType() {
  return testTypes().type<Owner>("Owner", [](auto& type) {
    // The order of these rows is the order in which attributeQueue lists them, which a test below
    // checks.
    type.frameworkActivity()
        .instance(130, "part", &Owner::part, &Owner::partIs, &Owner::partDel,
                  {{"name", "Mox::Name"}, {"source", "Part", Mox::NullArgument::refused}})
        .function(131, "touch", Mox::overloadOf<U32>(&Owner::touch), {"times"})
        .frameworkSwitches();
  });
}

Mox::TypeUnit& testTypes() {
  static Mox::TypeUnit unit({{"Test::Part", &Part::_fwkType}, {"Test::Owner", &Owner::_fwkType}});
  return unit;
}

class DescribeMadeTest : public testing::Test {
 protected:
  Mox::Ptr<Owner> owner = Mox::make<Owner>();
  Mox::Ptr<Mox::GenericIf> handle = genericOf(owner);
  Mox::Ptr<Mox::GenericIf> source = genericOf(Mox::make<Part>("-s"));
};

TEST_F(DescribeMadeTest, AnInstanceIsMadeFromItsArgumentsReadAndRemoved) {
  Mox::Ptr<Mox::GenericIf> const made =
      call(handle, 130, Op::write, nullptr, list({generic(Mox::String8("p")), source}));
  // The name "p" and the source's name "-s" are joined by partIs.
  EXPECT_EQ(owner->part()->name, "p-s");
  EXPECT_EQ(made->voidPtrIs(Mox::typeOf<Part>()), owner->part().get());
  EXPECT_NE(call(handle, 130, Op::read), nullptr);
  // Even an empty argument list is refused on a read, since a single instance has no index.
  EXPECT_THROW(call(handle, 130, Op::read, list({})), Mox::BadIndexAttrException);
  EXPECT_NE(call(handle, 130, Op::remove), nullptr);
  EXPECT_EQ(owner->part(), nullptr);
  // The first removal hands out the part and leaves null behind, so a second one has nothing to
  // return.
  EXPECT_EQ(call(handle, 130, Op::remove), nullptr);
}

TEST_F(DescribeMadeTest, ARequiredObjectIsRefusedByNameBeforeTheCall) {
  try {
    call(handle, 130, Op::write, nullptr, list({generic(Mox::String8("p")), nullptr}));
    ADD_FAILURE() << "made without its source";
  } catch (Mox::TypeException const& refusal) {
    // The message is the name of the refused parameter. The null part checked below shows that
    // partIs did not run.
    EXPECT_STREQ(refusal.what(), "source");
  }
  EXPECT_EQ(owner->part(), nullptr);
}

TEST_F(DescribeMadeTest, AnOverloadIsNamedByItsParameters) {
  call(handle, 131, Op::read, list({generic(U32{3})}));
  // touch(3) adds 3, whereas the overload without parameters would have left 1.
  EXPECT_EQ(owner->touched, 3U);
}

TEST_F(DescribeMadeTest, FrameworkEntriesAreRegisteredAndServeNoNumber) {
  Mox::MoxType const* const type = Mox::typeOf<Owner>();
  std::vector<Mox::String8> names;
  for (auto const& attr : type->attributeQueue()) names.push_back(attr->name());
  EXPECT_THAT(names, testing::ElementsAre("moxFwkActivity", "part", "touch",
                                          "hasNotificationActiveIs", "moxDoZombieReactors"));
  EXPECT_EQ(type->attrScope().attr("part")->parameters(),
            (std::vector<Mox::MoxAttr::Parameter>{{"name", "Mox::Name"}, {"source", "Part"}}));
  EXPECT_EQ(type->attrScope().attr("part")->flags(),
            (Mox::MoxAttr::AttrFlags{0x8220103, 0x10000400}));
  // The framework's entries are listed by name, but number 0 leads to none of them.
  EXPECT_THROW(call(handle, 0, Op::read), Mox::UnknownAttrException);
}

}  // namespace
