#pragma once

#include "cmdpipe/SchanCmds.h"
#include "cmds/TcamDownloadCmds.h"
#include "mox/Reflected.h"
#include "pelo/TcamGrant.h"

namespace Hardware::Pelo::AradTcam {

// The batch that programs one grant, tagged with the grant's key and a copy of the grant. When the
// ring reports it completed, the TCAM manager publishes the grant, if the local grant of the key
// still has its request identifier.
class TcamReservationCmds : public Cmdpipe::SchanCmds {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamReservationCmds>;
  using _Type = Mox::TypeOf<TcamReservationCmds>;

  TcamReservationCmds(TcamReqKey const& tcamReqKey, TcamGrant const& grant)
      : tcamReqKey_(tcamReqKey), grant_(grant) {}

  TcamReqKey const& tcamReqKey() const { return tcamReqKey_; }
  TcamGrant const& grant() const { return grant_; }
  // The download whose part the batch is, if it is one.
  Mox::Ptr<TcamDownloadCmds> const& download() const { return download_; }
  void downloadIs(Mox::Ptr<TcamDownloadCmds> const& download) { download_ = download; }

 private:
  TcamReqKey tcamReqKey_;
  TcamGrant grant_;
  Mox::Ptr<TcamDownloadCmds> download_;
};

Mox::Ptr<TcamReservationCmds> tcamReservationCmdsFactory(TcamReqKey const& tcamReqKey,
                                                         TcamGrant const& grant);

}  // namespace Hardware::Pelo::AradTcam
