/*
 * Checks through a minimal subclass that the descriptor base passes its constructor arguments to
 * its accessors and leaves the viewed buffer alone, even when it is deleted.
 */
#include <gmock/gmock.h>

#include "chipkit/AsicBase.h"
#include "support/Capture.h"

namespace {

// A descriptor of one byte-wide register, enough to hold the base to its contract.
class ByteRegister : public Chipkit::AsicBase {
 public:
  ByteRegister(U8* buf, bool* deleted) : AsicBase(5, buf, 1, false, 2, 0), deleted_(deleted) {}
  ~ByteRegister() override { *deleted_ = true; }

  U64 getField64(U32 /*fieldId*/) const override { return *buf(); }
  void setField64(U32 /*fieldId*/, U64 value) override { *buf() = static_cast<U8>(value); }
  U16 fieldWidth(U32 /*fieldId*/) const override { return 8; }
  U16 fieldOffset(U32 /*fieldId*/) const override { return 0; }
  U16 width() const override { return 1; }
  U32 entries() const override { return len(); }

 private:
  bool* deleted_;
};

TEST(AsicBaseTest, HoldsTheViewAndNeverItsBuffer) {
  U8 value = 0;
  bool deleted = false;
  Chipkit::AsicBase* const view = new ByteRegister(&value, &deleted);
  // The value is wider than the register: the cast to one byte drops the 0x100 and stores 0xa5.
  view->setField64(0, 0x1a5);
  EXPECT_EQ(value, 0xa5);
  EXPECT_EQ(view->chipType(), 5);
  EXPECT_EQ(view->variant(), 2);
  EXPECT_EQ(view->entries(), 1);
  EXPECT_FALSE(view->isTable());
  EXPECT_THAT([&] { view->sdkDefinedId(); }, FailsAssertion("false"));
  EXPECT_THAT([&] { view->compareTo(&value, 1); }, FailsAssertion("0"));
  // Deletes through a base pointer, so the flag is set only if the destructor is virtual. The
  // buffer is a local variable, which the view must not free.
  delete view;
  EXPECT_TRUE(deleted);
  EXPECT_EQ(value, 0xa5);
}

}  // namespace
