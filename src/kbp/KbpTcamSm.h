#pragma once

#include <array>
#include <optional>
#include <vector>

#include "alloc/ResourceSm.h"
#include "kbp/KbpTcamPlans.h"
#include "kbp/KbpUda.h"
#include "types/KbpStatus.h"

namespace Hardware::Kbp {

using Pelo::AradTcam::LocalConfig;
using Pelo::AradTcam::LocalStatus;
using Pelo::AradTcam::LocalTcamGrant;
using Pelo::AradTcam::TcamAllocationResult;
using Pelo::AradTcam::TcamDbStatusDir;
using Pelo::AradTcam::TcamDownloadCmds;
using Pelo::AradTcam::TcamReqKey;
using Pelo::AradTcam::TcamRequest;

// The LSN banks of each FAP 0 to 95.
using FapLsnMaps = std::array<LsnBankMap, FapId::numSupported>;

// The resource machine of the external TCAM's banks: 28 per FAP, first fit from bank 0. Each
// granted bank gets one or two UDA banks for its results, carved out of LSN banks that the LSN
// machine then no longer grants on the FAPs that hold the bank. The machine programs the KBP for
// every grant and again when coprocessors restart. There is one; the resource directory owns it.
//
// The UDA records are one table keyed by bank number, as the clients read them. So a bank number
// that has a record is shared only by keys of the same database and width, on other FAPs, which
// use the same UDA banks; the record goes when no FAP holds the bank any more. An LSN bank is
// carved on a FAP exactly while a bank held there has UDA banks in it.
//
// A decision works on copies of the published UDA state, and publishes them only when it grants.
class TcamSm : public Pelo::AradTcam::ResourceSm {
 public:
  // Both only hold their input: the machine acts when it is called, never on a change.
  class MoxTcamStatus;
  class MoxLsnStatus;

  using UdaBankMaps = Mox::HashMap<LsnBank, UdaBankMap>;
  using UdaWidths = Mox::HashMap<TcamBank, UdaWidth>;

  // Runs the start-up pass before it returns.
  TcamSm(Mox::Ptr<LocalConfig const> const& localConfig, Mox::Ptr<LocalStatus> const& localStatus,
         Mox::Ptr<Mox::Dir const> const& pmfInfo, Mox::Ptr<Pelo::Status const> const& hwPeloStatus,
         Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig);
  ~TcamSm() override;

  // The same object as resourceStatus.
  TcamStatus* tcamStatus() const;
  void tcamStatusIs(Mox::Ptr<TcamStatus> const& status);
  LsnStatus* lsnStatus() const;
  void lsnStatusIs(Mox::Ptr<LsnStatus> const& status);

  // The working UDA state of the latest decision.
  UdaInfos const& udaInfo() const { return udaInfo_; }
  KbpTcamUdaInfo udaInfo(TcamBank bank) const { return udaInfo_.get(bank); }
  UdaBankMaps const& udaBankMap() const { return udaBankMap_; }
  UdaBankMap udaBankMap(LsnBank lsn) const { return udaBankMap_.get(lsn); }
  // How many UDA banks each published record covers, which its database's information may no
  // longer say.
  UdaWidths const& udaWidth() const { return publishedUdaWidth_; }

  // The working free LSN banks: for the all-FAP identifier those free on every FAP.
  LsnBankMap lsnUnallocatedBanksOnFap(FapId fapId) const;
  void lsnUnallocatedBanksOnFapIs(FapId fapId, LsnBankMap bankMap);

  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // The start-up pass: fresh per-FAP records, and the free banks and UDA state rebuilt from the
  // published grants.
  void handleInitialized();

  BankMap requestInUse(TcamRequest const& r) const override { return BankMap(r.kbpTcamInUse()); }
  U32 requestNumBanks(TcamRequest const& r) const override { return r.numKbpTcamBanks(); }
  BankMap grantAllocation(Pelo::AradTcam::TcamGrant const& g) const override {
    return BankMap(g.kbpTcamAllocation());
  }
  U32 grantNumBanks(Pelo::AradTcam::TcamGrant const& g) const override {
    return g.kbpTcamAllocation().numBanks();
  }
  LocalTcamGrant localGrantInit(LocalTcamGrant const& dst,
                                Pelo::AradTcam::TcamGrant const& src) const override;

  int doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded) override;
  LocalTcamGrant doUpdateStatus(TcamReqKey const& tcamReqKey, TcamAllocationResult errorCode,
                                LocalTcamGrant const& g) override;

  void doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) override;
  void doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                    Cmdpipe::Fapmask const& fapmask) override;
  void doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                           Cmdpipe::Fapmask const& fapmask) override;

  // `width` UDA banks in the working state for a new bank of the key: the lowest offset with room
  // in the first usable map, else offset 0 of the lowest LSN bank free on every FAP of the key,
  // which is then carved there. The null UDA bank when there is no room.
  UdaBank doAllocateUda(TcamReqKey const& tcamReqKey, UdaWidth width);
  // Gives the `width` UDA banks from `uda` on back to their map, which goes once empty.
  void doFreeUda(TcamReqKey const& tcamReqKey, UdaBank uda, UdaWidth width);

  // Appends to `cmds` the register writes of logical table `programId` for the FAPs of `fapmask`,
  // the table as `tcamDbStatus` describes it: one pass per FAP, or with `allFap` one pass for all
  // of them that shows the all-FAP grants, followed by one for each FAP with a grant of its own.
  // Throws RangeException for a program number above 128, before it appends anything.
  void doEnqueueProgramWrite(Cmdpipe::SchanCmds& cmds, Cmdpipe::Fapmask const& fapmask,
                             U8 programId, TcamDbStatusDir const& tcamDbStatus, bool allFap) const;

  // The decisions of the programming operations.
  ProfileUpdatePlan profileUpdatePlan(TcamReqKey const& tcamReqKey) const;
  // Throws RangeException for a program number above 128.
  ProgramWrites programWrites(Cmdpipe::Fapmask const& fapmask, U8 programId,
                              TcamDbStatusDir const& tcamDbStatus, bool allFap) const;
  // The profile updates that a download runs, in order.
  std::vector<TcamReqKey> downloadPlan(Cmdpipe::Fapmask const& fapmask) const;

 protected:
  void doFreeDeletedBanks(TcamReqKey const& tcamReqKey, BankMap banks) override;

 private:
  std::optional<UdaWidth> keyUdaWidth(TcamReqKey const& tcamReqKey) const;
  BankMap heldBanks(FapId fap) const;
  bool heldAnywhere(TcamBank bank, TcamReqKey const& tcamReqKey) const;
  bool usable(LsnBank lsn, TcamReqKey const& tcamReqKey) const;
  bool sharesRecord(TcamReqKey const& tcamReqKey, KbpTcamUdaInfo const& record,
                    UdaWidth width) const;
  void carve(LsnBank lsn, TcamReqKey const& tcamReqKey);
  void refreshWorkingCopies(TcamReqKey const& tcamReqKey);
  void releaseUda(TcamReqKey const& tcamReqKey, BankMap released, FapLsnMaps const& carvedBefore);
  int takeFirstFit(TcamReqKey const& tcamReqKey, U32 requestId, UdaWidth width, int banksNeeded);
  void publishUda(TcamReqKey const& tcamReqKey);
  void publishRecordsAndMaps();

  // The start-up pass.
  void rebuildUda(std::vector<Pelo::AradTcam::TcamGrant> const& restored);
  UdaBankMaps claimedUdaBanks(std::vector<Pelo::AradTcam::TcamGrant> const& restored) const;
  bool restoresRecord(Pelo::AradTcam::TcamGrant const& grant, TcamBank bank,
                      UdaBankMaps const& claimed);
  bool joinsRebuiltRecord(TcamReqKey const& tcamReqKey, TcamBank bank);
  bool reusesPublishedRecord(TcamReqKey const& tcamReqKey, KbpTcamUdaInfo const& published,
                             UdaBankMaps const& claimed);
  void giveFreshUda(TcamReqKey const& tcamReqKey, U32 requestId, TcamBank bank);

  Mox::Ptr<Pelo::AradTcam::TcamDbInfo const> keyDbInfoOnSlice(TcamReqKey const& tcamReqKey,
                                                              Mox::String8 const& slice) const;
  bool hasOwnGrant(FapId fap, LtrInfo const& ltr) const;
  void enqueueSliceProgramming(Cmdpipe::SchanCmds& cmds, Pelo::AradTcam::Database db,
                               TcamBankMap banks, SliceProgramming const& slice) const;
  void enqueueProgramWrites(Cmdpipe::SchanCmds& cmds, ProgramWrites const& writes) const;

  Mox::Watched<TcamStatus, MoxTcamStatus> tcamStatus_;
  Mox::Watched<LsnStatus, MoxLsnStatus> lsnStatus_;
  UdaInfos udaInfo_;
  UdaBankMaps udaBankMap_;
  UdaWidths udaWidth_;
  UdaWidths publishedUdaWidth_;
  FapLsnMaps lsnUnallocatedBanks_{};
  bool initialized_ = false;
};

Mox::Ptr<TcamSm> tcamSmFactory(Mox::Ptr<LocalConfig const> const& localConfig,
                               Mox::Ptr<LocalStatus> const& localStatus,
                               Mox::Ptr<Mox::Dir const> const& pmfInfo,
                               Mox::Ptr<Pelo::Status const> const& hwPeloStatus,
                               Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig);

}  // namespace Hardware::Kbp
