#pragma once

// The numbers by which the external TCAM's banks, tables and units are known. Those that have a
// null value are null by default.

#include "mox/Enum.h"
#include "mox/Number.h"
#include "mox/Record.h"
#include "mox/Reflected.h"
#include "pelo/BankSet.h"

namespace Hardware::Kbp {

using Mox::sequenceToValue;
using Mox::valueToStrep;
using Mox::operator<<;

class TcamBank : public Mox::Number<TcamBank, U8, 32> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 numAllocatable = 28;
  static constexpr U8 limit = 32;
  static constexpr char const* rangeError =
      "TcamBank::value < TcamBank::min or > TcamBank::null not allowed";

  using Number::Number;
  static constexpr TcamBank null() { return TcamBank(limit); }
};

// Banks 0 to 6 can be granted or carved into UDA banks; bank 7 only ever holds UDA banks.
class LsnBank : public Mox::Number<LsnBank, U8, 8> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 numAllocatable = 7;
  static constexpr U8 limit = 8;
  static constexpr char const* rangeError =
      "LsnBank::value < LsnBank::min or > LsnBank::null not allowed";

  using Number::Number;
  static constexpr LsnBank null() { return LsnBank(limit); }
};

// 32 times its LSN bank, plus its offset there.
class UdaBank : public Mox::Number<UdaBank, U16, 248> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U16 limit = 248;
  static constexpr char const* rangeError =
      "UdaBank::value < UdaBank::min or > UdaBank::null not allowed";

  using Number::Number;
  static constexpr UdaBank null() { return UdaBank(limit); }
};

// A logical table, which is to say a search program.
class LtrSet : public Mox::Number<LtrSet, U8, 128> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 limit = 128;
  static constexpr char const* rangeError =
      "LtrSet::value < LtrSet::min or > LtrSet::null not allowed";

  using Number::Number;
  static constexpr LtrSet null() { return LtrSet(limit); }
};

// A key processing unit. Published database information can name one that does not exist.
class Kpu : public Mox::Number<Kpu, U8> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 numUnits = 4;

  using Number::Number;
};

// A map holds the banks that exist, TCAM banks 0 to 27 and LSN banks 0 to 6; naming another one
// is refused, whether in a map that a client builds or in its text form.
class TcamBankMap : public BankSet<TcamBankMap, U32> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U32 limit = 0x0FFFFFFF;
  static constexpr char const* rangeError =
      "TcamBankMap::value < TcamBankMap::min or > TcamBankMap::max not allowed";

  using BankSet::BankSet;
};

class LsnBankMap : public BankSet<LsnBankMap, U8> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U8 limit = 0x7F;
  static constexpr char const* rangeError =
      "LsnBankMap::value < LsnBankMap::min or > LsnBankMap::max not allowed";

  using BankSet::BankSet;
};

}  // namespace Hardware::Kbp
