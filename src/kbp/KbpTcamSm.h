#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "alloc/ResourceSm.h"
#include "kbp/FapKbpTcamSmData.h"
#include "kbp/KbpTcamPlans.h"
#include "kbp/KbpUda.h"
#include "types/KbpStatus.h"

namespace Hardware::Kbp {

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
  using UdaWidths = TcamStatus::UdaWidths;
  using FapData = Mox::HashMap<FapId, Mox::Ptr<FapKbpTcamSmData>>;

  // Runs the start-up pass before it returns.
  explicit TcamSm(Pelo::AradTcam::ResourceInputs const& inputs);
  ~TcamSm() override;

  // Builds the machine from its five inputs, then switches its notifications on.
  static Mox::Ptr<TcamSm> TcamSmIs(auto const&... inputs) {
    return Pelo::AradTcam::resourceSmFactory<TcamSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamSm>;
  using _Type = Mox::TypeOf<TcamSm>;

  // The same object as resourceStatus. A removal hands back the status it watched and runs no
  // handler; the next operation binds the status again.
  TcamStatus* tcamStatus() const;
  void tcamStatusIs(Mox::Ptr<TcamStatus> const& status);
  Mox::Ptr<TcamStatus> tcamStatusDel();
  LsnStatus* lsnStatus() const;
  void lsnStatusIs(Mox::Ptr<LsnStatus> const& status);
  Mox::Ptr<LsnStatus> lsnStatusDel();
  // Each makes the first reactor on its status, which runs no handler.
  void newTcamStatus(Mox::Ptr<TcamStatus> const& status);
  void newLsnStatus(Mox::Ptr<LsnStatus> const& status);

  // The working UDA state of the latest decision. Every decision starts from the published state
  // again, so what is stored here lasts only until the next one.
  UdaInfos const& udaInfo() const { return udaInfo_; }
  KbpTcamUdaInfo udaInfo(TcamBank bank) const { return udaInfo_.get(bank); }
  void udaInfoIs(KbpTcamUdaInfo const& record) { udaInfo_.put(record.tcam(), record); }
  KbpTcamUdaInfo udaInfoDel(TcamBank bank) { return udaInfo_.remove(bank); }
  UdaBankMaps const& udaBankMap() const { return udaBankMap_; }
  UdaBankMap udaBankMap(LsnBank lsn) const { return udaBankMap_.get(lsn); }
  void udaBankMapIs(LsnBank lsn, UdaBankMap banks) { udaBankMap_.put(lsn, banks); }
  UdaBankMap udaBankMapDel(LsnBank lsn) { return udaBankMap_.remove(lsn); }

  // The working free LSN banks: for the all-FAP identifier those free on every FAP. A FAP without
  // a record has none; setting them makes the record again.
  LsnBankMap lsnUnallocatedBanksOnFap(FapId fapId) const;
  void lsnUnallocatedBanksOnFapIs(FapId fapId, LsnBankMap bankMap);

  // The working records of FAPs 0 to 95, which the start-up pass makes.
  FapData const& fapKbpTcamSmData() const { return fapKbpTcamSmData_; }
  Mox::Ptr<FapKbpTcamSmData> fapKbpTcamSmData(FapId fapId) const {
    return fapKbpTcamSmData_.get(fapId);
  }
  // The FAP's record, made with no free LSN banks where there is none. Only FAPs 0 to 95 have one.
  Mox::Ptr<FapKbpTcamSmData> fapKbpTcamSmDataIs(FapId fapId);
  // Adds the record of a FAP that has none, with no free LSN banks.
  Mox::Ptr<FapKbpTcamSmData> newFapKbpTcamSmData(FapId fapId);
  Mox::Ptr<FapKbpTcamSmData> fapKbpTcamSmDataDel(FapId fapId) {
    return fapKbpTcamSmData_.remove(fapId);
  }
  void fapKbpTcamSmDataDelAll() { fapKbpTcamSmData_.clear(); }
  // Nobody watches the records.
  void fapKbpTcamSmDataNotify(FapId /*fapId*/) const {}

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
  LocalTcamGrant publishDecision(TcamReqKey const& tcamReqKey,
                                 Pelo::AradTcam::Decision const& decision,
                                 LocalTcamGrant const& g) override;

  // Beside the KBP TCAM banks, each keeps the pinned grant's LSN banks: a UDA record that goes
  // gives back no LSN bank that a pin holds.
  void doPinBanks(TcamReqKey const& tcamReqKey,
                  Pelo::AradTcam::TcamGrant const& published) override;
  void doUnpinBanks(TcamReqKey const& tcamReqKey) override;

  void doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) override;
  void doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                    Cmdpipe::Fapmask const& fapmask) override;
  void doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                           Cmdpipe::Fapmask const& fapmask) override;

  // The UDA banks for a new bank of the key in the working state, as many as its database's key
  // size gives: the lowest offset with room in the first usable map, else offset 0 of the lowest
  // LSN bank free on every FAP of the key, which is then carved there. The null UDA bank when
  // there is no room, or when the key's records have no width: its key size gives no UDA banks, or
  // a slice of its FAPs gives it another.
  UdaBank doAllocateUda(TcamReqKey const& tcamReqKey);
  // Gives the key's UDA banks from `uda` on back to their map. An emptied map goes, and its LSN
  // bank is free again on every FAP of the key. Throws RangeException, before it changes anything,
  // for UDA banks that the map lacks, or whose LSN bank the key's FAPs have free.
  void doFreeUda(TcamReqKey const& tcamReqKey, UdaBank uda);

  // Appends to `cmds` the register writes of logical table `programId` for the FAPs of `fapmask`,
  // the table as the slice information `tcamDbStatus` describes it, with the common information
  // on the databases that it has none on: one pass per FAP, or with `allFap` one pass for all
  // of them that shows the all-FAP grants, followed by one for each FAP with a grant of its own.
  // Throws RangeException for a program number above 128, or for a null batch or description,
  // before it appends anything.
  void doEnqueueProgramWrite(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                             Cmdpipe::Fapmask const& fapmask, U8 programId,
                             Mox::Ptr<TcamDbStatusDir const> const& tcamDbStatus,
                             bool allFap) const;

  // The decisions of the programming operations.
  ProfileUpdatePlan profileUpdatePlan(TcamReqKey const& tcamReqKey) const;
  // Throws RangeException for a program number above 128.
  ProgramWrites programWrites(Cmdpipe::Fapmask const& fapmask, U8 programId,
                              TcamDbStatusDir const& tcamDbStatus, bool allFap) const;
  // The profile updates that a download runs, in order.
  std::vector<TcamReqKey> downloadPlan(Cmdpipe::Fapmask const& fapmask) const;

 protected:
  void doFreeDeletedBanks(TcamReqKey const& tcamReqKey, BankMap banks) override;
  // A slice that gives the database a key size of another width than the key's own information
  // is information that the records and blocks cannot both follow.
  bool informationFits(TcamReqKey const& tcamReqKey) const override;

 private:
  // The KBP TCAM and LSN status, bound again where reflection cleared them.
  void requireStatus();
  // Queues the key's batch, as the part of `download` where that is a download.
  void enqueueProfileUpdate(TcamReqKey const& tcamReqKey,
                            Mox::Ptr<TcamDownloadCmds> const& download);
  UdaBankMaps publishedUdaBanks(TcamReqKey const& tcamReqKey) const;
  UdaBank allocateUda(TcamReqKey const& tcamReqKey, UdaWidth width);
  void freeUda(TcamReqKey const& tcamReqKey, UdaBank uda, UdaWidth width);
  void giveBackLsn(TcamReqKey const& tcamReqKey, LsnBank lsn);
  std::optional<UdaWidth> keyUdaWidth(TcamReqKey const& tcamReqKey) const;
  std::optional<UdaWidth> infoUdaWidth(TcamReqKey const& tcamReqKey) const;
  // A slice whose information gives the key's database a key size of another UDA width.
  struct SliceKeySize {
    Mox::String8 slice;
    Pelo::AradTcam::DbKeySize keySize;
  };
  std::optional<SliceKeySize> sliceOfOtherWidth(TcamReqKey const& tcamReqKey, UdaWidth width) const;
  BankMap carvingBanks(FapId fap, BankMap free) const;
  BankMap heldBanks(FapId fap) const;
  bool heldAnywhere(TcamBank bank, TcamReqKey const& tcamReqKey) const;
  bool publishedElsewhere(TcamBank bank, TcamReqKey const& tcamReqKey) const;
  bool usable(LsnBank lsn, TcamReqKey const& tcamReqKey) const;
  bool sharesRecord(TcamReqKey const& tcamReqKey, KbpTcamUdaInfo const& record,
                    UdaWidth width) const;
  void carve(LsnBank lsn, TcamReqKey const& tcamReqKey);
  LsnBankMap lsnBanksHeldOn(FapId fap) const;
  void refreshWorkingCopies(TcamReqKey const& tcamReqKey);
  void releaseUda(TcamReqKey const& tcamReqKey, BankMap released, FapLsnMaps const& carvedBefore);
  void putRecord(KbpTcamUdaInfo const& record, UdaWidth width, bool known);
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

  std::optional<SliceProgramming> sliceProgramming(TcamReqKey const& tcamReqKey,
                                                   Mox::String8 const& slice,
                                                   Cmdpipe::Fapmask const& share) const;
  void enqueueSliceProgramming(Cmdpipe::SchanCmds& cmds, Pelo::AradTcam::Database db,
                               TcamBankMap banks, SliceProgramming const& slice) const;
  void enqueueProgramWrites(Cmdpipe::SchanCmds& cmds, ProgramWrites const& writes) const;

  Mox::Watched<TcamStatus, MoxTcamStatus> tcamStatus_;
  Mox::Watched<LsnStatus, MoxLsnStatus> lsnStatus_;
  UdaInfos udaInfo_;
  UdaBankMaps udaBankMap_;
  // How many UDA banks each record covers, which its database's information may no longer say.
  UdaWidths udaWidth_;
  UdaWidths publishedUdaWidth_;
  // The working records whose width the start-up pass guessed, for want of their key size: their
  // blocks take the key size that the information gives when they are encoded.
  BankMap widthGuessed_;
  // The LSN banks of the grants that refusals pinned, by key.
  std::map<TcamReqKey, LsnBankMap> lsnPinned_;
  FapData fapKbpTcamSmData_;
  bool initialized_ = false;
};

// The KBP TCAM machine, built from its five inputs and started.
inline constexpr auto& tcamSmFactory = Pelo::AradTcam::resourceSmFactory<TcamSm>;

}  // namespace Hardware::Kbp
