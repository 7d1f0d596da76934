// The engine's forms for counted objects that the plain rows do not fit: a function whose generic
// form differs from the C++ one, a type flag that a declaration names, an interface given its
// object as one of a base class, and a list constructor given no object.

#include <gmock/gmock.h>

#include "mox/Dir.h"
#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace DescribeObjectTest {

using namespace ReflectionTest;
using testing::ThrowsMessage;

Mox::TypeUnit& testTypes();

// Records what its generic form hands it.
class Probe : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<Probe>;

  explicit Probe(Mox::Ptr<Mox::Dir const> dir) : dir_(std::move(dir)) {}

  Mox::Ptr<Mox::Dir const> const& dir() const { return dir_; }
  void poke(U32 times, U8 const* bytes) { pokes_ += times * (bytes ? *bytes : 0U); }
  U32 pokes() const { return pokes_; }

 private:
  Mox::Ptr<Mox::Dir const> dir_;
  U32 pokes_ = 0;
};

class SharpProbe : public Probe {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<SharpProbe>;

  using Probe::Probe;
};

Mox::Ptr<Probe> probeFactory(Mox::Ptr<Mox::Dir const> const& dir) { return Mox::make<Probe>(dir); }

Mox::MoxType* Probe::_fwkType() {
  return testTypes().type<Probe, Mox::PtrInterface>("Probe", [](auto& type) {
    type.constructor({{"dir", "Mox::Dir", Mox::NullArgument::refused}})
        .listConstructor(&probeFactory)
        .typeFlag(0x4)
        .typeFlag(0x10)
        .function(2, "poke", [](Probe& probe, U8* bytes) { probe.poke(2, bytes); }, {"bytes"})
        .derived(3, "pokes", &Probe::pokes)
        .function(4, "peek", [](Probe const& probe) { return probe.pokes(); });
  });
}

Mox::MoxType* SharpProbe::_fwkType() {
  return testTypes().type<SharpProbe, Probe>("SharpProbe",
                                             [](auto& type) { type.genericIfSupportUndeclared(); });
}

Mox::TypeUnit& testTypes() {
  static Mox::TypeUnit unit({{"DescribeObjectTest::Probe", &Probe::_fwkType},
                             {"DescribeObjectTest::SharpProbe", &SharpProbe::_fwkType}});
  return unit;
}

Mox::Ptr<Mox::GenericIf> madeFrom(Mox::Ptr<Mox::GenericIf const> const& arguments) {
  return Mox::typeOf<Probe>()->genericIf(arguments.get(), false);
}

TEST(DescribeObjectTest, ACallableTakesTheGenericArguments) {
  Mox::Ptr<Probe> const probe = probeFactory(nullptr);
  Mox::Ptr<Mox::GenericIf> const generic = genericOf(probe);
  U8 byte = 5;
  EXPECT_EQ(call(generic, 2, Op::read, list({ReflectionTest::generic(&byte)})), nullptr);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(generic, 3, Op::read)), 10U);

  // A read-only handle calls only what takes its object as const.
  Mox::Ptr<Mox::GenericIf> const readOnly = genericOf(probe, true);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(readOnly, 4, Op::read, list({}))), 10U);
  EXPECT_THAT([&] { call(readOnly, 2, Op::read, list({ReflectionTest::generic(&byte)})); },
              ThrowsMessage<Mox::ConstException>("attempting to modify a const instance"));

  EXPECT_THAT([&] { call(generic, 2, Op::read, list({})); },
              ThrowsMessage<Mox::TypeException>("bytes"));
  EXPECT_THAT([&] { call(generic, 2, Op::read, list({nullptr})); },
              ThrowsMessage<Mox::TypeException>("bytes"));
  U8* const none = nullptr;
  EXPECT_THAT([&] { call(generic, 2, Op::read, list({ReflectionTest::generic(none), generic})); },
              ThrowsMessage<Mox::UnknownArgException>("poke"));
  EXPECT_EQ(probe->pokes(), 10U);
}

// Each declared bit that was clear applies the constraints again; a set one changes nothing.
TEST(DescribeObjectTest, TheDeclaredTypeFlagsAreSetInOrder) {
  Mox::MoxType* const type = Mox::typeOf<Probe>();
  EXPECT_EQ(type->typeFlags().word, 0x14U);
  EXPECT_TRUE(type->embeddedWriteConstraints());
  EXPECT_EQ(Mox::typeOf<SharpProbe>()->typeFlags().word, 0U);
}

// A type may leave its support undeclared to introspection; reflection serves it all the same.
TEST(DescribeObjectTest, GenericIfSupportIsDeclaredUnlessTheTypeSaysOtherwise) {
  EXPECT_TRUE(Mox::typeOf<Probe>()->hasGenericIfSupport());
  EXPECT_FALSE(Mox::typeOf<SharpProbe>()->hasGenericIfSupport());
  U8 byte = 3;
  Mox::Ptr<Mox::GenericIf> const sharp = genericOf(Mox::make<SharpProbe>(nullptr));
  call(sharp, 2, Op::read, list({ReflectionTest::generic(&byte)}));
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(sharp, 3, Op::read)), 6U);
}

TEST(DescribeObjectTest, AnObjectOfABaseClassIsTakenOnlyIfItIsOfTheInterfacesType) {
  Mox::Ptr<SharpProbe> const sharp = Mox::make<SharpProbe>(nullptr);
  Mox::Ptr<Probe> const plain = probeFactory(nullptr);
  auto const generic = Mox::make<SharpProbe::GenericIf_>(nullptr, false);

  generic->objIs(static_cast<Probe*>(sharp.get()));
  EXPECT_EQ(generic->obj(), sharp.get());
  generic->objIs(plain.get());
  EXPECT_EQ(generic->obj(), nullptr);
}

// A constructor argument marked as required refuses a list element that names no object.
TEST(DescribeObjectTest, AListConstructorRefusesARequiredArgumentThatNamesNoObject) {
  Mox::Ptr<Mox::Dir> const dir = Mox::make<Mox::Dir>("dir");
  Mox::Ptr<Mox::GenericIf> const made = madeFrom(list({genericOf(dir)}));
  auto const* const probe =
      dynamic_cast<Probe*>(static_cast<Mox::PtrInterface*>(made->voidPtrIs(Mox::typeOf<Probe>())));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->dir(), dir);

  Mox::Ptr<Mox::GenericIf const> const noDir = Mox::typeOf<Mox::Dir>()->genericIf_(nullptr, true);
  EXPECT_THAT([&] { madeFrom(list({noDir})); }, ThrowsMessage<Mox::TypeException>("dir"));
  EXPECT_THAT([&] { madeFrom(list({nullptr})); }, ThrowsMessage<Mox::TypeException>("dir"));
}

}  // namespace DescribeObjectTest
