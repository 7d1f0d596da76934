#include <string>

#include <gmock/gmock.h>

#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"

namespace {

using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;
using Hardware::Pelo::AradTcam::AradBankMap;

// A client can name any bank that its map has a bit for; what is allocatable is the agent's to
// judge, so the maps carry every bit through their text form.
template <class Map>
void expectFullWidth(U32 all, std::string const& printed, std::string const& oneTooMany) {
  EXPECT_EQ(Mox::valueToStrep(Map(all)), printed);
  EXPECT_EQ(Mox::strepToValue<Map>(printed), Map(all));
  EXPECT_THAT([&] { Mox::strepToValue<Map>(oneTooMany); }, testing::Throws<Mox::RangeException>());
}

TEST(BankSetTest, EachBankMapHoldsEveryBankOfItsWidth) {
  expectFullWidth<AradBankMap>(0xFFFF, "65535", "65536");
  expectFullWidth<TcamBankMap>(0xFFFFFFFF, "4294967295", "4294967296");
  expectFullWidth<LsnBankMap>(0xFF, "255", "256");
  EXPECT_EQ(LsnBankMap(0x80).numBanks(), 1U);
  EXPECT_TRUE(TcamBankMap(0xF0000000).has(31));
}

}  // namespace
