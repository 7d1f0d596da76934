#pragma once

#include <array>

#include "mox/Enum.h"
#include "mox/Reflected.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// A kind of bank. UDA banks come with KBP TCAM banks, and have no status or machine of their own.
enum class ResourceType : U32 { aradTcam, kbpTcam, kbpUda, kbpLsn };

Mox::MoxType* _fwkType_ResourceType();
inline Mox::MoxType* fwkTypeOf(ResourceType const*) { return _fwkType_ResourceType(); }
using ResourceType_GenericIf_ = Mox::GenericIfOf<ResourceType>;
using ResourceType__Type = Mox::TypeOf<ResourceType>;

constexpr auto enumNames(ResourceType) {
  return Mox::EnumNames{"ResourceType", std::array{"aradTcam", "kbpTcam", "kbpUda", "kbpLsn"}};
}

inline ResourceType ResourceTypeInstance(U32 number) {
  return Mox::enumInstance<ResourceType>(number);
}

inline ResourceType ResourceTypeInstance(Mox::String8 const& name) {
  return Mox::enumInstance<ResourceType>(name);
}

}  // namespace Hardware::Pelo::AradTcam
