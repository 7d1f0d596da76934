#pragma once

#include <compare>

#include "pelo/TcamGrant.h"
#include "types/LocalTcamRequest.h"

namespace Hardware::Pelo::AradTcam {

// Which decision a grant is: the request it answers and the client that asked. Clients number
// their requests themselves, so an identifier alone does not tell one client's decision on a key
// from another's. A withdrawal, the default grant, has identifier 0 and no owner.
struct GrantIdentity {
  U32 requestId = 0;
  Mox::String8 owner;

  auto operator<=>(GrantIdentity const&) const = default;
};

inline GrantIdentity identityOf(TcamGrant const& grant) {
  return {grant.requestId(), grant.owner()};
}

// The decision that a request asks for.
inline GrantIdentity identityOf(LocalTcamRequest const& request) {
  return {request.requestId(), request.requestor()};
}

}  // namespace Hardware::Pelo::AradTcam
