/*
 * Holds the database, FAP and local status for the derived writes, and gives them a checked way
 * from the local status to a FAP's on-chip TCAM record. The lookup runs anew on each call, so
 * nothing found earlier is kept between encodings.
 */
#include "cmds/TcamWriteCmd.h"

#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {

TcamWriteCmd::TcamWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                           Mox::Ptr<Status const> const& peloStatus, Database db, FapId fapId,
                           Mox::Ptr<LocalStatus const> const& localStatus)
    : PeloSchanCmdlet(fapmaskIn, peloStatus), db_(db), fapId_(fapId), localStatus_(localStatus) {}

// A derived command has to override this together with fillSchanCmdlet, as either one left out
// fails its assertion when called.
U32 TcamWriteCmd::dwc_write() const {
  MOX_ASSERT(false && "function must be implemented in derived class");
  return 0;
}

void TcamWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* /*cmdlet*/, ChipType /*chipType*/,
                                   U8 /*coreId*/) const {
  MOX_ASSERT(false && "function must be implemented in derived class");
}

Mox::Ptr<FapAradTcamStatus const> TcamWriteCmd::fapAradTcamStatus() const {
  // Checked first, so that a FAP identifier above the supported range never reaches the lookup.
  MOX_ASSERT(fapId() <= FapId().maxSupported());
  MOX_ASSERT(localStatus());
  Mox::Ptr<ResourceStatus const> const resource = localStatus()->resource(ResourceType::aradTcam);
  MOX_ASSERT(resource);
  Mox::Ptr<FapAradTcamStatus const> const record =
      Mox::dynamicCast<FapAradTcamStatus const>(resource->fapResourceStatus(fapId()));
  // Catches both a FAP without a record and a record of another resource type, for which the cast
  // gives null.
  MOX_ASSERT(record);
  return record;
}

Mox::Ptr<TcamWriteCmd> tcamWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                           Mox::Ptr<Status const> const& peloStatus, Database db,
                                           FapId fapId,
                                           Mox::Ptr<LocalStatus const> const& localStatus) {
  return Mox::make<TcamWriteCmd>(fapmaskIn, peloStatus, db, fapId, localStatus);
}

}  // namespace Hardware::Pelo::AradTcam
