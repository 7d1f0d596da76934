#pragma once

#include <optional>

#include "cmdpipe/SchanCmdBase.h"
#include "mox/PtrInterface.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

// A command ring in a DMA buffer. Its state machine writes entries behind the head, each a cmdlet
// for the FAPs of a mask with room for their answers, and moves the head; the chips take the
// entries from the tail up to the head and leave their answers in them. An entry that does not fit
// before the end of the buffer goes to its start.
class CmdpipeCmdRing : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  // Where an entry's cmdlet goes, and the entry's offset.
  struct Entry {
    U32 offset;
    SchanCmdletBuf* cmdlet;
  };

  // `dmabufRawPtr` is the host address of the buffer, as a number, and `dmabufDmaAddress` its bus
  // address. The buffer must be word-aligned, a whole number of words and no smaller than 64 bytes.
  CmdpipeCmdRing(Mox::Name name, U32 dmabufSize, U64 dmabufRawPtr, U32 dmabufDmaAddress);

  Mox::Name const& name() const { return name_; }
  U32 dmabufSize() const { return size_; }
  U64 dmabufRawPtr() const { return hostAddress_; }
  U32 dmabufDmaAddress() const { return busAddress_; }

  // Byte offsets in the buffer. Both start at 0; the ring is empty when they are equal.
  U32 tail() const { return tail_; }
  U32 head() const { return head_; }
  // Hands the entries written since the head last moved to the chips, which take them before this
  // returns. `head` must be the end of those entries: that is the tail when there are none.
  void headIs(U32 head);

  // Writing entries, for the ring's state machine.

  // Whether an entry for `faps` with a cmdlet of `cmdletWords` and answers of `answerWords` fits
  // in the ring at all.
  bool fits(Fapmask const& faps, U32 cmdletWords, U32 answerWords) const;
  // Lays out such an entry behind those written; none until the chips have taken what is there.
  std::optional<Entry> entryNew(Fapmask const& faps, U32 cmdletWords, U32 answerWords);
  // Keeps the entry laid out last, so that the next head hands it on. Without this, the next
  // entry is laid out over it.
  void entryKeep();
  // Where the entries written so far end.
  U32 end() const { return end_; }

  // After the chips have taken the entry at `offset`, and until the next entry is laid out: the
  // FAPs that refused its cmdlet, and the answer of the FAP that is `index`th in its mask.
  Fapmask refusedBy(U32 offset) const;
  SchanCmdletBuf const* answer(U32 offset, U32 index) const;

 private:
  U32* at(U32 offset) const;
  U32 room() const;
  U32 take(U32 offset);
  void deliver(U32* entry);

  Mox::Name name_;
  U32 size_;
  U64 hostAddress_;
  U32 busAddress_;
  U32* words_;  // the buffer, which the ring's owner keeps
  U32 tail_ = 0;
  U32 head_ = 0;
  U32 end_ = 0;
  U32 laidOut_ = 0;  // the end of the entry laid out last
};

}  // namespace Cmdpipe
