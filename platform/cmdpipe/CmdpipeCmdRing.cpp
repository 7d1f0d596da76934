#include "cmdpipe/CmdpipeCmdRing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "cmdpipe/SchanBus.h"
#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Cmdpipe {
namespace {

using Hardware::Pelo::FapId;

// An entry, in words: its kind and sizes, the FAPs it is for, the FAPs that refused it (written by
// the chips' side), the cmdlet, and one answer for each of its FAPs, lowest FAP first. The kind
// and sizes word holds the kind in bits 24 to 31, the answer's words in bits 12 to 23 and the
// cmdlet's words in bits 0 to 11. An entry of the wrap kind is that one word: the next entry is at
// the start of the buffer.
constexpr U32 wordBytes = 4;
constexpr U32 bitsPerWord = 32;
constexpr U32 fapmaskWords = Fapmask::noFap / bitsPerWord;
constexpr U32 fapmaskAt = 1;
constexpr U32 refusedAt = fapmaskAt + fapmaskWords;
constexpr U32 headerWords = refusedAt + fapmaskWords;
constexpr U32 kindShift = 24;
constexpr U32 answerShift = 12;
constexpr U32 maxWords = 0xFFF;
constexpr U32 cmdletKind = 0xC3;
constexpr U32 wrapKind = 0x5A;
constexpr U32 minRingBytes = 64;

U32 cmdletWordsOf(U32 const* entry) { return entry[0] & maxWords; }
U32 answerWordsOf(U32 const* entry) { return entry[0] >> answerShift & maxWords; }

U64 entryWords(Fapmask const& faps, U32 cmdletWords, U32 answerWords) {
  return headerWords + U64{cmdletWords} + U64{answerWords} * faps.fapIds();
}

void putFapmask(U32* words, Fapmask const& faps) {
  std::fill_n(words, fapmaskWords, 0);
  for (FapId const fap : faps) words[fap.value() / bitsPerWord] |= 1U << fap.value() % bitsPerWord;
}

Fapmask fapmaskOf(U32 const* words) {
  Fapmask faps;
  for (U32 word = 0; word < fapmaskWords; ++word) {
    for (U32 bits = words[word]; bits != 0; bits &= bits - 1) {
      faps.fapIdIs(FapId(word * bitsPerWord + std::countr_zero(bits)), true);
    }
  }
  return faps;
}

}  // namespace

CmdpipeCmdRing::CmdpipeCmdRing(Mox::Name name, U32 dmabufSize, U64 dmabufRawPtr,
                               U32 dmabufDmaAddress)
    : name_(std::move(name)),
      size_(dmabufSize),
      hostAddress_(dmabufRawPtr),
      busAddress_(dmabufDmaAddress),
      // The ring is given the host address as a number, as the DMA library's users keep it.
      words_(reinterpret_cast<U32*>(  // NOLINT(performance-no-int-to-ptr)
          static_cast<std::uintptr_t>(dmabufRawPtr))) {
  MOX_ASSERT(dmabufRawPtr != 0 && dmabufRawPtr % wordBytes == 0);
  MOX_ASSERT(dmabufSize >= minRingBytes && dmabufSize % wordBytes == 0);
}

U32* CmdpipeCmdRing::at(U32 offset) const { return words_ + offset / wordBytes; }

void CmdpipeCmdRing::headIs(U32 head) {
  MOX_ASSERT(head == end());
  head_ = head;
  while (tail_ != head_) tail_ = take(tail_);
}

// One word before the tail stays free, so that a full ring does not look empty.
bool CmdpipeCmdRing::fits(Fapmask const& faps, U32 cmdletWords, U32 answerWords) const {
  return cmdletWords <= maxWords && answerWords <= maxWords &&
         entryWords(faps, cmdletWords, answerWords) * wordBytes <= size_ - wordBytes;
}

// The bytes free from the end of the entries on, up to the end of the buffer or the free word.
U32 CmdpipeCmdRing::room() const {
  if (end_ < tail_) return tail_ - end_ - wordBytes;
  return size_ - end_ - (tail_ == 0 ? wordBytes : 0);
}

std::optional<CmdpipeCmdRing::Entry> CmdpipeCmdRing::entryNew(Fapmask const& faps, U32 cmdletWords,
                                                              U32 answerWords) {
  MOX_ASSERT(fits(faps, cmdletWords, answerWords));
  auto const bytes = static_cast<U32>(entryWords(faps, cmdletWords, answerWords) * wordBytes);
  bool const chipsLeftTheStart = end_ >= tail_ && tail_ != 0;
  if (bytes > room() && chipsLeftTheStart) {
    *at(end_) = wrapKind << kindShift;
    end_ = 0;
  }
  if (bytes > room()) return std::nullopt;
  U32* const entry = at(end_);
  entry[0] = cmdletKind << kindShift | answerWords << answerShift | cmdletWords;
  putFapmask(entry + fapmaskAt, faps);
  putFapmask(entry + refusedAt, {});
  laidOut_ = end_ + bytes;
  return Entry{end_, entry + headerWords};
}

void CmdpipeCmdRing::entryKeep() { end_ = laidOut_ == size_ ? 0 : laidOut_; }

Fapmask CmdpipeCmdRing::refusedBy(U32 offset) const { return fapmaskOf(at(offset) + refusedAt); }

SchanCmdletBuf const* CmdpipeCmdRing::answer(U32 offset, U32 index) const {
  U32 const* const entry = at(offset);
  return entry + headerWords + cmdletWordsOf(entry) + std::size_t{index} * answerWordsOf(entry);
}

// What the coprocessor does: it takes one entry and returns where the next one is.
U32 CmdpipeCmdRing::take(U32 offset) {
  U32* const entry = at(offset);
  U32 const kind = entry[0] >> kindShift;
  if (kind == wrapKind) return 0;
  MOX_ASSERT(kind == cmdletKind);
  deliver(entry);
  U64 const words =
      entryWords(fapmaskOf(entry + fapmaskAt), cmdletWordsOf(entry), answerWordsOf(entry));
  U32 const next = offset + static_cast<U32>(words * wordBytes);
  return next == size_ ? 0 : next;
}

void CmdpipeCmdRing::deliver(U32* entry) {
  // A copy, which keeps the bus while a chip may replace it.
  Mox::Ptr<SchanBus> const bus = schanBus();  // NOLINT(performance-unnecessary-copy-initialization)
  U32 const answerWords = answerWordsOf(entry);
  std::span<U32 const> const cmdlet(entry + headerWords, cmdletWordsOf(entry));
  U32* answer = entry + headerWords + cmdlet.size();
  Fapmask refused;
  for (FapId const fap : fapmaskOf(entry + fapmaskAt)) {
    std::span<U32> const fapAnswer(answer, answerWords);
    answer += answerWords;
    std::fill(fapAnswer.begin(), fapAnswer.end(), 0);
    try {
      if (!bus) Mox::throwRangeException("no chip answers: the platform has no S-channel");
      bus->cmdletIs(fap, cmdlet, fapAnswer);
    } catch (...) {
      refused.fapIdIs(fap, true);
      Mox::reportSwallowedException(Mox::concat("FAP ", fap, " taking a cmdlet of ring ", name_));
    }
  }
  putFapmask(entry + refusedAt, refused);
}

}  // namespace Cmdpipe
