#pragma once

#include <tuple>

#include "mox/Reflected.h"
#include "pelo/TcamRequest.h"

namespace Hardware::Pelo::AradTcam {

// The agent's copy of a request, with the name of the client that made it.
class LocalTcamRequest : public TcamRequest {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LocalTcamRequest>;
  using _Type = Mox::TypeOf<LocalTcamRequest>;

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::LocalTcamRequest";
  static constexpr auto fields() {
    return std::tuple_cat(TcamRequest::fields(),
                          std::tuple{Mox::Field{"requestor", &LocalTcamRequest::requestor_}});
  }

  LocalTcamRequest() = default;

  // These two throw RangeException for more banks than a FAP has, and so does parsing: no text
  // makes a request that the allocators could not serve.
  LocalTcamRequest(TcamRequest const& request, Mox::String8 requestor);
  LocalTcamRequest(TcamReqKey const& tcamReqKey, U32 requestId, AradBankMap inUse, U32 numBanks,
                   Kbp::TcamBankMap kbpTcamInUse, U32 numKbpTcamBanks, Kbp::LsnBankMap kbpLsnInUse,
                   U32 numKbpLsnBanks, OlmTcam::TcamKeyVersion tcamKeyVersion,
                   Mox::String8 requestor);
  LocalTcamRequest(Mox::TextPosition& it, Mox::TextPosition const& end);

  Mox::String8 const& requestor() const { return requestor_; }

  // The refusal of the first bank count of `request` that is more than a FAP has, in the order
  // numBanks, numKbpTcamBanks, numKbpLsnBanks; null when every count fits.
  static char const* refusalOf(TcamRequest const& request);

  bool operator==(LocalTcamRequest const&) const = default;

 private:
  Mox::String8 requestor_;
};

}  // namespace Hardware::Pelo::AradTcam

namespace Mox {

// The record form, read field by field as any record is, then built with the bounds checked.
template <>
struct TextForm<Hardware::Pelo::AradTcam::LocalTcamRequest> {
  using Request = Hardware::Pelo::AradTcam::LocalTcamRequest;
  struct AsRead : Request {};

  static String8 print(Request const& request) { return TextForm<AsRead>::print(AsRead{request}); }
  static Request parse(TextPosition& it, TextPosition const& end) {
    AsRead const read = TextForm<AsRead>::parse(it, end);
    return Request(read, read.requestor());
  }
};

}  // namespace Mox
