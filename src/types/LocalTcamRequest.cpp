/*
 * Builds requests and refuses a bank count that is too large while the object is being
 * constructed. The constructor that takes every part delegates to the one that takes a
 * TcamRequest, so the check stands in one place. A caller can also run refusalOf on a plain
 * TcamRequest beforehand and avoid the exception.
 */
#include "types/LocalTcamRequest.h"

#include <utility>

namespace Hardware::Pelo::AradTcam {

LocalTcamRequest::LocalTcamRequest(TcamRequest const& request, Mox::String8 requestor)
    : TcamRequest(request), requestor_(std::move(requestor)) {
  if (char const* const refusal = refusalOf(*this)) Mox::throwRangeException(refusal);
}

char const* LocalTcamRequest::refusalOf(TcamRequest const& request) {
  // A count equal to the limit passes. The counts are unsigned, so a negative argument arrives as
  // a huge number, -1 as 4294967295, and this one comparison refuses it too.
  if (request.numBanks() > Constants::numTcamBanks) {
    return "TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed";
  }
  if (request.numKbpTcamBanks() > Kbp::TcamBank::numAllocatable) {
    return "TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable not allowed";
  }
  if (request.numKbpLsnBanks() > Kbp::LsnBank::numAllocatable) {
    return "TcamRequest::numKbpLsnBanks < 0 or > Kbp::LsnBank::numAllocatable not allowed";
  }
  return nullptr;
}

LocalTcamRequest::LocalTcamRequest(TcamReqKey const& tcamReqKey, U32 requestId, AradBankMap inUse,
                                   U32 numBanks, Kbp::TcamBankMap kbpTcamInUse, U32 numKbpTcamBanks,
                                   Kbp::LsnBankMap kbpLsnInUse, U32 numKbpLsnBanks,
                                   OlmTcam::TcamKeyVersion tcamKeyVersion, Mox::String8 requestor)
    : LocalTcamRequest({tcamReqKey, requestId, inUse, numBanks, kbpTcamInUse, numKbpTcamBanks,
                        kbpLsnInUse, numKbpLsnBanks, tcamKeyVersion},
                       std::move(requestor)) {}

LocalTcamRequest::LocalTcamRequest(Mox::TextPosition& it, Mox::TextPosition const& end)
    : LocalTcamRequest(sequenceToValue<LocalTcamRequest>(it, end)) {}

}  // namespace Hardware::Pelo::AradTcam
