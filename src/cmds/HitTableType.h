#pragma once

#include <array>

#include "mox/Enum.h"
#include "mox/Reflected.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// The tables that record which actions the lookups hit. In the arrayed table the rows of bank b
// are the arrays 2b and 2b + 1, for banks 0 to 11; each of the numbered tables holds the rows of
// one of the banks above. The first chip group lacks tables 28 to 31.
enum class HitTableType : U32 {
  TableIhbTcamActionHitIndication,
  TableIhbTcamActionHitIndication_24,
  TableIhbTcamActionHitIndication_25,
  TableIhbTcamActionHitIndication_26,
  TableIhbTcamActionHitIndication_27,
  TableIhbTcamActionHitIndication_28,
  TableIhbTcamActionHitIndication_29,
  TableIhbTcamActionHitIndication_30,
  TableIhbTcamActionHitIndication_31,
};

Mox::MoxType* _fwkType_HitTableType();
inline Mox::MoxType* fwkTypeOf(HitTableType const*) { return _fwkType_HitTableType(); }
using HitTableType_GenericIf_ = Mox::GenericIfOf<HitTableType>;
using HitTableType__Type = Mox::TypeOf<HitTableType>;

constexpr auto enumNames(HitTableType) {
  return Mox::EnumNames{"HitTableType", std::array{
                                            "TableIhbTcamActionHitIndication",
                                            "TableIhbTcamActionHitIndication_24",
                                            "TableIhbTcamActionHitIndication_25",
                                            "TableIhbTcamActionHitIndication_26",
                                            "TableIhbTcamActionHitIndication_27",
                                            "TableIhbTcamActionHitIndication_28",
                                            "TableIhbTcamActionHitIndication_29",
                                            "TableIhbTcamActionHitIndication_30",
                                            "TableIhbTcamActionHitIndication_31",
                                        }};
}

inline HitTableType HitTableTypeInstance(U32 number) {
  return Mox::enumInstance<HitTableType>(number);
}

inline HitTableType HitTableTypeInstance(Mox::String8 const& name) {
  return Mox::enumInstance<HitTableType>(name);
}

}  // namespace Hardware::Pelo::AradTcam
