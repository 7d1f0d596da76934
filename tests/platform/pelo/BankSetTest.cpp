#include <string>

#include <gmock/gmock.h>

#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"
#include "support/Capture.h"

namespace {

using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;
using Hardware::Pelo::AradTcam::AradBankMap;

// A map carries every bank that exists through its text form, and refuses one more, whether it is
// built, read from text or made as a run.
template <class Map>
void expectBanksThatExist(U32 all, std::string const& printed, std::string const& oneTooMany,
                          unsigned banks, std::string const& refusal) {
  EXPECT_EQ(Mox::valueToStrep(Map(all)), printed);
  EXPECT_EQ(Mox::strepToValue<Map>(printed), Map(all));
  EXPECT_EQ(Map::run(0, banks), Map(all));
  EXPECT_THAT([&] { Mox::strepToValue<Map>(oneTooMany); }, RefusesWith(refusal));
  EXPECT_THAT([&] { Map(all + 1); }, RefusesWith(refusal));
  EXPECT_THAT([&] { Map::of(banks); }, RefusesWith(refusal));
}

TEST(BankSetTest, EachBankMapHoldsTheBanksThatExistAndNoOther) {
  expectBanksThatExist<TcamBankMap>(
      0x0FFFFFFF, "268435455", "268435456", 28,
      "TcamBankMap::value < TcamBankMap::min or > TcamBankMap::max not allowed");
  expectBanksThatExist<LsnBankMap>(
      0x7F, "127", "128", 7,
      "LsnBankMap::value < LsnBankMap::min or > LsnBankMap::max not allowed");
  EXPECT_EQ(Mox::valueToStrep(AradBankMap(0xFFFF)), "65535");
  EXPECT_THAT([] { Mox::strepToValue<AradBankMap>("65536"); },
              testing::Throws<Mox::RangeException>());
}

}  // namespace
