#include "types/LocalTcamRequest.h"

#include <utility>

namespace Hardware::Pelo::AradTcam {

LocalTcamRequest::LocalTcamRequest(TcamRequest const& request, Mox::String8 requestor)
    : TcamRequest(request), requestor_(std::move(requestor)) {
  if (numBanks() > Constants::numTcamBanks) {
    Mox::throwRangeException(
        "TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed");
  }
  if (numKbpTcamBanks() > Kbp::TcamBank::numAllocatable) {
    Mox::throwRangeException(
        "TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable not allowed");
  }
  if (numKbpLsnBanks() > Kbp::LsnBank::numAllocatable) {
    Mox::throwRangeException(
        "TcamRequest::numKbpLsnBanks < 0 or > Kbp::LsnBank::numAllocatable not allowed");
  }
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
