#pragma once

#include <optional>
#include <vector>

#include "kbp/ElkWriteCmd.h"
#include "kbp/LtrInfo.h"
#include "mox/Reflected.h"
#include "types/LocalStatus.h"

namespace Hardware::Kbp {

// A write of one register of a logical table. What it writes comes from the table's databases and
// from their grants for `fapId`, as they are when the write is encoded: the all-FAP identifier
// reads the all-FAP grants, a FAP its own or else the all-FAP grant.
class LtrWriteCmd : public ElkWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrWriteCmd>;
  using _Type = Mox::TypeOf<LtrWriteCmd>;

  static constexpr U32 ltrOffset = 256;  // of the register addresses of two neighbouring tables
  // The registers of a KPU: those of KPU k lie at their addresses + k * kpuOffset.
  static constexpr U32 kpuOffset = 2;
  static constexpr U8 maxKpu = Kpu::numUnits - 1;

  LtrWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus,
              Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
              Mox::Ptr<LtrInfo const> ltrInfo);

  Pelo::FapId fapId() const { return fapId_; }
  Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus() const { return localStatus_; }
  Mox::Ptr<LtrInfo const> const& ltrInfo() const { return ltrInfo_; }
  // The key whose batch the write is part of, which writes its own grant; none for a download.
  std::optional<Pelo::AradTcam::TcamReqKey> const& writer() const { return writer_; }
  void writerIs(Pelo::AradTcam::TcamReqKey const& key) { writer_ = key; }

 protected:
  // A database of the table, by its KPU, with the banks of its grant.
  struct KpuBanks {
    Kpu kpu;
    TcamBankMap banks;
  };

  // What lies between the register's address in table 0 and in this table, and for a KPU's
  // register, between that of KPU 0 in table 0 and that of `kpu` in this table.
  U32 ltrAddressOffset() const;
  U32 kpuAddressOffset(Kpu kpu) const { return ltrAddressOffset() + kpu.value() * kpuOffset; }
  // `kpu`, or RangeException with `rangeError` for a KPU above maxKpu, whose register would be
  // another table's.
  static Kpu checkedKpu(Kpu kpu, char const* rangeError) {
    return Kpu(checkedArgument(kpu.value(), maxKpu, rangeError));
  }
  // The table's databases with their banks, in ascending KPU order.
  std::vector<KpuBanks> kpuBanks() const;
  // The banks that the table searches for the database on the FAP.
  TcamBankMap searchedBanks(Pelo::AradTcam::Database db) const;
  // A word of `banks` fields of `bitsPerBank` bits, for the banks from `firstBank` on, lowest
  // first: `field` of the KPU of the first database that holds the bank, 0 where none does.
  U64 firstHolderWord(unsigned firstBank, unsigned banks, unsigned bitsPerBank,
                      U64 (*field)(Kpu)) const;

 private:
  Pelo::FapId fapId_;
  Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus_;
  Mox::Ptr<LtrInfo const> ltrInfo_;
  std::optional<Pelo::AradTcam::TcamReqKey> writer_;
};

}  // namespace Hardware::Kbp
