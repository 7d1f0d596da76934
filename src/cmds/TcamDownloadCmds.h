#pragma once

#include "cmdpipe/SchanCmds.h"
#include "mox/HashMap.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// The batch that downloads the profiles and resets the banks of the FAPs of coprocessors, tagged
// with the names of those coprocessors. When the ring reports it completed, the TCAM manager
// records each named coprocessor as served. The download after a FAP interrupt names none.
class TcamDownloadCmds : public Cmdpipe::SchanCmds {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamDownloadCmds>;
  using _Type = Mox::TypeOf<TcamDownloadCmds>;

  using CopNames = Mox::HashMap<Mox::String8, bool>;
  using MoxCopName = CopNames::Member;

  TcamDownloadCmds() = default;

  // The names, in the framework's order of their hashes. Only true is ever stored.
  CopNames const& copName() const { return copName_; }
  bool copName(Mox::String8 const& name) const { return copName_.get(name); }
  void copNameIs(Mox::String8 const& name, bool value) { copName_.put(name, value); }
  // Adds a name that is not there yet.
  MoxCopName newCopName(Mox::String8 const& name, bool value);
  // The value that the name held, and false for an absent one.
  bool copNameDel(Mox::String8 const& name) { return copName_.remove(name); }
  bool copNameDel(CopNames::IteratorConst const& at) { return copName_.remove(at); }
  void copNameDelAll() { copName_.clear(); }
  // A batch has no observers.
  void copNameNotify(Mox::String8 const& /*name*/) const {}

 private:
  CopNames copName_;
};

Mox::Ptr<TcamDownloadCmds> tcamDownloadCmdsFactory();

}  // namespace Hardware::Pelo::AradTcam
