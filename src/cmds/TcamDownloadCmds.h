#pragma once

#include "cmdpipe/Coprocessor.h"
#include "cmdpipe/SchanCmds.h"
#include "mox/HashMap.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// The batch that downloads the profiles and resets the banks of the FAPs of coprocessors, tagged
// with the names of those coprocessors and the records they were downloaded for. When the ring
// reports it completed, the TCAM manager records each named coprocessor as served, if it still has
// that record, its FAPs included. The download after a FAP interrupt names none.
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

  // The record of each named coprocessor that the download was made for: once the ring has run
  // it, only that record, identifier, generation and FAPs, is served by it. The manager's own
  // bookkeeping, which generic clients do not see: the platform's coprocessor record has no
  // generic form.
  using Coprocessors = Mox::HashMap<Mox::String8, Cmdpipe::Coprocessor>;
  Coprocessors const& coprocessor() const { return coprocessor_; }
  // The all-zero record, which is not valid, for a name without one.
  Cmdpipe::Coprocessor coprocessor(Mox::String8 const& name) const {
    return coprocessor_.get(name);
  }
  void coprocessorIs(Mox::String8 const& name, Cmdpipe::Coprocessor const& record) {
    coprocessor_.put(name, record);
  }
  Cmdpipe::Coprocessor coprocessorDel(Mox::String8 const& name) {
    return coprocessor_.remove(name);
  }

  // The refusals of the batches that the KBP machine queued as its part of this download, which
  // run ahead of it: with the batch's own, they say whether the download ran whole. The manager's
  // bookkeeping too.
  U32 partRefusals() const { return partRefusals_; }
  void partRefusalsInc(U32 refusals) { partRefusals_ += refusals; }

 private:
  CopNames copName_;
  Coprocessors coprocessor_;
  U32 partRefusals_ = 0;
};

Mox::Ptr<TcamDownloadCmds> tcamDownloadCmdsFactory();

}  // namespace Hardware::Pelo::AradTcam
