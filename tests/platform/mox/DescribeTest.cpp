/*
 * Registers one counted class with a constructor, a list constructor, a type flag and a constant,
 * and checks what reflection makes of each. A generic argument list passes through built to the
 * list constructor, which checks the arguments against the constructor's parameter rows before the
 * factory runs. The constant and the flag are read back from the registered type.
 */
#include <gmock/gmock.h>

#include "mox/TypeUnit.h"
#include "support/Reflection.h"

namespace {

using namespace ReflectionTest;
using testing::StrEq;
using testing::ThrowsMessage;

// A counted object with a constant, and a factory that needs one peer and may take another.
class Probe : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr U32 width = 10;

  Probe(Mox::Ptr<Probe const> needed, Mox::Ptr<Probe const> optional)
      : needed_(std::move(needed)), optional_(std::move(optional)) {}

  Mox::Ptr<Probe const> const& optional() const { return optional_; }

 private:
  Mox::Ptr<Probe const> needed_;
  Mox::Ptr<Probe const> optional_;
};

Mox::Ptr<Probe> probeFactory(Mox::Ptr<Probe const> const& needed,
                             Mox::Ptr<Probe const> const& optional) {
  return Mox::make<Probe>(needed, optional);
}

// Bit 40 does not fit in 32 bits, so the one is widened to U64 before the shift.
constexpr U64 probeFlag = U64{1} << 40;

Mox::TypeUnit& probeTypes() {
  static Mox::TypeUnit unit({{"DescribeTest::Probe", &Probe::_fwkType}});
  return unit;
}

Mox::MoxType* Probe::_fwkType() {
  return probeTypes().type<Probe, Mox::PtrInterface>("Probe", [](auto& type) {
    // The rows stand in the order of the factory's parameters. A null for needed is refused with
    // that name as the message, while optional accepts null.
    type.constructor({{"needed", "DescribeTest::Probe", Mox::NullArgument::refused},
                      {"optional", "DescribeTest::Probe"}})
        .listConstructor(&probeFactory)
        .typeFlag(probeFlag)
        .constant(130, "width", Probe::width);
  });
}

Mox::Ptr<Mox::GenericIf> built(Mox::Ptr<Mox::GenericIf> const& arguments) {
  // genericIf makes a new object from the arguments. The similar genericIf_ used below only wraps
  // the pointer it is given, which may be null.
  return Mox::typeOf<Probe>()->genericIf(arguments.get(), false);
}

TEST(DescribeTest, AConstantGivenByItsValueReadsAsThatValue) {
  // Null is fine for both peers here, because the refusal belongs to the generic path and not to
  // the C++ constructor.
  Mox::Ptr<Probe> const probe = Mox::make<Probe>(nullptr, nullptr);
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(genericOf(probe), 130, Op::read)), 10U);
  EXPECT_EQ(Mox::typeOf<Probe>()->attrScope().attr("width")->flags(),
            (Mox::MoxAttr::AttrFlags{0x220001, 0x40000410}));
}

TEST(DescribeTest, AnArgumentThatMayNotBeMissingIsRefusedUnderItsName) {
  Mox::Ptr<Probe> const peer = Mox::make<Probe>(nullptr, nullptr);
  Mox::Ptr<Mox::GenericIf> const made = built(list({genericOf(peer), nullptr}));
  // The pointer is taken as the registered base, PtrInterface, before it is narrowed to Probe.
  auto const* const probe = static_cast<Probe const*>(
      static_cast<Mox::PtrInterface*>(made->voidPtrIs(Probe::_fwkType())));
  EXPECT_EQ(probe->optional(), nullptr);

  // Null, or an interface that stands for no object.
  Mox::Ptr<Mox::GenericIf> const none = Mox::typeOf<Probe>()->genericIf_(nullptr, false);
  EXPECT_THAT([&] { built(list({nullptr, genericOf(peer)})); },
              ThrowsMessage<Mox::TypeException>(StrEq("needed")));
  EXPECT_THAT([&] { built(list({none, genericOf(peer)})); },
              ThrowsMessage<Mox::TypeException>(StrEq("needed")));
}

TEST(DescribeTest, ATypeFlagIsSetAndAppliedByTheRegistration) {
  Mox::MoxType const* const type = Mox::typeOf<Probe>();
  ASSERT_TRUE(probeTypes().registered());
  EXPECT_EQ(type->typeFlags().word, probeFlag);
  // No row asks for this by name; it follows from setting the type flag.
  EXPECT_TRUE(type->embeddedWriteConstraints());
}

}  // namespace
