#pragma once

// The numbers and enumerations in which clients and the platform speak of TCAM databases.

#include "mox/Enum.h"
#include "mox/Number.h"
#include "mox/Record.h"
#include "mox/Reflected.h"
#include "pelo/BankSet.h"

namespace OlmTcam {

// The version of the lookup key layouts, on which the platform and every client must agree.
class TcamKeyVersion : public Mox::Number<TcamKeyVersion, U32, 1> {
 public:
  static Mox::MoxType* _fwkType();

  using Number::Number;

  static constexpr TcamKeyVersion unstated() { return TcamKeyVersion(0); }

  // Whether what was said or made under this version holds under the platform's.
  constexpr bool agreesWith(TcamKeyVersion current) const {
    return *this == unstated() || *this == current;
  }
};

}  // namespace OlmTcam

namespace Hardware::Pelo::AradTcam {

using Mox::sequenceToValue;
using Mox::stringValue;
using Mox::valueToStrep;
using Mox::operator<<;

namespace Constants {
inline constexpr U32 numTcamBanks = 16;
}

// A lookup database. Any number names one; these are the ones that the agent treats specially.
enum class Database : U32 {
  dbNone = 0,
  dbSystem = 9,
  dbSystem6 = 23,
  dbTunnelTermination = 24,
  dbMplsSystem = 26,
  dbEgressSystem = 27,
  dbPdpIp = 61,
};

enum class DbStorage : U32 { onChip = 0, kbp = 1 };

enum class DbKeySize : U32 {
  smallest = 0,
  udaPair = 1,  // in the KBP, each TCAM bank of such keys needs two UDA banks
  bits320 = 3,
};

// The two-bit code that tells a chip which lookup stage owns a bank.
enum class OwnerBits : U32 { none = 0, mask = 3 };

enum class TcamAllocationResult : U32 { granted = 0, notEnoughBanks = 1, noDbInfo = 2 };

// The descriptors of the enumerations, which reflection finds through fwkTypeOf.
Mox::MoxType* _fwkType_Database();
Mox::MoxType* _fwkType_DbStorage();
Mox::MoxType* _fwkType_DbKeySize();
Mox::MoxType* _fwkType_OwnerBits();
Mox::MoxType* _fwkType_TcamAllocationResult();
inline Mox::MoxType* fwkTypeOf(Database const*) { return _fwkType_Database(); }
inline Mox::MoxType* fwkTypeOf(DbStorage const*) { return _fwkType_DbStorage(); }
inline Mox::MoxType* fwkTypeOf(DbKeySize const*) { return _fwkType_DbKeySize(); }
inline Mox::MoxType* fwkTypeOf(OwnerBits const*) { return _fwkType_OwnerBits(); }
inline Mox::MoxType* fwkTypeOf(TcamAllocationResult const*) {
  return _fwkType_TcamAllocationResult();
}

// An entry of the access and PD profile tables.
class DbProfileIndex : public Mox::Number<DbProfileIndex, U8> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 limit = 48;
  static constexpr char const* rangeError =
      "DbProfileIndex::value < DbProfileIndex::min or > DbProfileIndex::null not allowed";

  using Number::Number;
  static constexpr DbProfileIndex null() { return DbProfileIndex(limit); }
};

// On-chip TCAM banks.
class AradBankMap : public BankSet<AradBankMap, U16> {
 public:
  static Mox::MoxType* _fwkType();

  using BankSet::BankSet;
};

}  // namespace Hardware::Pelo::AradTcam
