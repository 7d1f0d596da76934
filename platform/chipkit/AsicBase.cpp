#include "chipkit/AsicBase.h"

#include "mox/Exception.h"

namespace Chipkit {

AsicBase::AsicBase(U8 chipType, U8* buf, U32 len, bool /*flag*/, U8 variant, U8 /*spare*/)
    : buf_(buf), len_(len), chipType_(chipType), variant_(variant) {}

AsicBase::~AsicBase() = default;

S32 AsicBase::sdkDefinedId() const { Mox::assertionFailed("false", __FILE__, __func__); }

bool AsicBase::compareTo(void const* /*other*/, U16 /*len*/) const {
  Mox::assertionFailed("0", __FILE__, __func__);
}

}  // namespace Chipkit
