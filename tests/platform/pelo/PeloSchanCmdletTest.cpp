/*
 * Checks how a command splits its mask of faps into one mask per chip type, using the chip types
 * recorded in a status. The tests fill the status first, then build a command over a mask and
 * compare the list it derives.
 */
#include <gmock/gmock.h>

#include "pelo/PeloSchanCmdlet.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"

namespace {

using Cmdpipe::Fapmask;
using Cmdpipe::FapmaskType;
using Hardware::ChipType;
using Hardware::Pelo::FapId;
using Hardware::Pelo::FapType;
using testing::ElementsAre;
using testing::IsEmpty;

// Fills in nothing, since the tests ask about masks and never build a buffer.
class Cmd : public Hardware::Pelo::PeloSchanCmdlet {
 public:
  using PeloSchanCmdlet::PeloSchanCmdlet;
  U32 dwc_write() const override { return 1; }
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf*, ChipType, U8) const override {}
};

TEST(PeloSchanCmdletTest, ItGroupsItsPresentFapsByChipTypeInTheOrderOfTheirLowestFap) {
  Mox::Ptr<Hardware::Pelo::Status> const status = Mox::make<Hardware::Pelo::Status>("status");
  status->fapIs(FapId(1), "Linecard3/1", FapType::banks16, ChipType::model10);
  status->fapIs(FapId(4), "Linecard3/4", FapType::banks14, ChipType::model3);
  status->fapIs(FapId(7), "Linecard3/7", FapType::banks16, ChipType::model10);
  status->fapIs(FapId(90), "Linecard9/90", FapType::unknown, ChipType::unknown);

  Mox::Ptr<Cmd> const cmd = Mox::make<Cmd>(faps({1, 2, 4, 7, 90}), status);
  EXPECT_EQ(cmd->fapmask(), faps({1, 2, 4, 7, 90}));
  // Fap 2 was never put in the status and drops out, though fapmask() keeps it. The lowest faps of
  // the groups are 1, 4 and 90, which gives the order; an unknown chip type still forms a group.
  EXPECT_THAT(cmd->fapMaskTypesList(), ElementsAre(FapmaskType{ChipType::model10, faps({1, 7})},
                                                   FapmaskType{ChipType::model3, faps({4})},
                                                   FapmaskType{ChipType::unknown, faps({90})}));
  EXPECT_THAT(Mox::make<Cmd>(faps({2, 3}), status)->fapMaskTypesList(), IsEmpty());
}

TEST(PeloSchanCmdletTest, ACommandWithoutAStatusCannotSayWhereItGoes) {
  EXPECT_THAT([] { Mox::make<Cmd>(faps({1}), nullptr)->fapMaskTypesList(); },
              FailsAssertion("peloStatus_"));
}

}  // namespace
