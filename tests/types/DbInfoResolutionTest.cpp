/*
 * Checks how LocalStatus finds the properties of a database for a FAP, and how it fills its own
 * copies of invariant databases. getDbInfo answers an invariant database from the local copy
 * alone; for others it asks the FAP's slice and then the common information, and it returns null
 * when something on the way is lacking. populateLocalDbInfo makes the copies that invariantDbIs
 * has asked for. The fixture gives the two sources different key sizes, 1 in the slice and 3 in
 * the common information, so a result shows where it came from. Traces are compared exactly, and
 * take() empties the capture between steps.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/LocalStatus.h"

namespace {

using Hardware::ChipType;
using Hardware::Pelo::FapId;
using Hardware::Pelo::FapType;
using Hardware::Pelo::Status;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace Hardware::Pelo::AradTcam;

// Reserved bank and primary database are the same for every caller, so two descriptions differ
// only in what a test passes. Storage keeps its default, which the tests read back as on-chip.
TcamDbInfo::Properties properties(U32 db, DbKeySize keySize, OwnerBits ownerBits = OwnerBits(1)) {
  return {.db = Database(db),
          .keySize = keySize,
          .ownerBits = ownerBits,
          .reservedBank = AradBankMap(0x1),
          .primaryDb = Database(9)};
}

// FAP 3 is on slice "Linecard3", whose information is complete. FAP 4 has no name yet, FAP 7's
// slice has no directory, FAP 8's has no "status" and FAP 9's name names no slice.
class DbInfoResolutionTest : public testing::Test {
 protected:
  DbInfoResolutionTest() {
    // The slice is the part of the name before the slash: "Linecard3/0" belongs to "Linecard3".
    for (U16 const fap : {U16{3}, U16{7}, U16{8}}) {
      platform->fapIs(FapId(fap), Mox::concat("Linecard", fap, "/0"), FapType::banks16,
                      ChipType::model5);
    }
    platform->fapIs(FapId(9), "Linecard9", FapType::banks16, ChipType::model5);
    pmfInfo->entityIs<Mox::Dir>("Linecard8");
    // Databases 5 and 23 are in both sources and 6 only in the common one. A test that needs 24
    // adds it itself.
    slice->dbInfoIs(properties(5, DbKeySize(1)));
    slice->dbInfoIs(properties(23, DbKeySize(1)));
    common->dbInfoIs(properties(5, DbKeySize(3)));
    common->dbInfoIs(properties(6, DbKeySize(3)));
    common->dbInfoIs(properties(23, DbKeySize(3)));
  }

  Mox::Ptr<LocalDbInfo const> resolve(U16 fap, U32 db) const {
    return status->getDbInfo({FapId(fap), Database(db)});
  }

  // Members are initialised in the order of their declaration, so this order must stay: slice is
  // made inside pmfInfo, and status is given platform, pmfInfo and common.
  Mox::Ptr<Status> platform = Mox::make<Status>("status");
  Mox::Ptr<Mox::Dir> pmfInfo = Mox::make<Mox::Dir>("pmfInfo");
  Mox::Ptr<TcamDbStatusDir> slice =
      pmfInfo->entityIs<Mox::Dir>("Linecard3")->entityIs<TcamDbStatusDir>("status");
  Mox::Ptr<TcamDbStatusDir> common = Mox::make<TcamDbStatusDir>("common");
  Mox::Ptr<LocalStatus> status =
      localStatusFactory("localStatus", common, nullptr, platform, pmfInfo);
  TraceCapture trace{0, 8};
};

TEST_F(DbInfoResolutionTest, OneFapIsAnsweredFromItsSliceBeforeTheCommonInformation) {
  // Both sources describe database 5; key size 1 shows that the slice won.
  Mox::Ptr<LocalDbInfo const> const fromSlice = resolve(3, 5);
  ASSERT_TRUE(fromSlice);
  EXPECT_EQ(fromSlice->keySize(), DbKeySize(1));
  // The slice lacks database 6, so the search goes on to the common information and finds key size
  // 3.
  Mox::Ptr<LocalDbInfo const> const fromCommon = resolve(3, 6);
  ASSERT_TRUE(fromCommon);
  EXPECT_EQ(fromCommon->keySize(), DbKeySize(3));
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:5, fapId:3", "getDbInfo db:6, fapId:3"));

  EXPECT_EQ(resolve(3, 7), nullptr);
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:7, fapId:3",
                                        "getDbInfo dbInfo for db 7 does not exist on fap 3"));
}

TEST_F(DbInfoResolutionTest, EachAnswerIsANewUnattachedRecordNamedDb) {
  Mox::Ptr<LocalDbInfo const> const first = resolve(3, 5);
  // Both answers are held at once, so different addresses prove different records.
  Mox::Ptr<LocalDbInfo const> const second = resolve(3, 5);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  for (LocalDbInfo const* const info : {first.get(), second.get()}) {
    // The fixed name sets such an answer apart from a local copy, which is named after its
    // database and has the status as its parent.
    EXPECT_EQ(info->name(), "db");
    EXPECT_EQ(info->parent(), nullptr);
    EXPECT_EQ(info->db(), Database(5));
    EXPECT_EQ(info->storage(), DbStorage::onChip);
    EXPECT_EQ(info->reservedBank(), AradBankMap(0x1));
    EXPECT_EQ(info->ownerBits(), OwnerBits(1));
    EXPECT_EQ(info->primaryDb(), Database(9));
  }
}

TEST_F(DbInfoResolutionTest, TheAllFapKeyIsAnsweredFromTheCommonInformationAlone) {
  // 0x7FE, or 2046, is the key that stands for all FAPs. It belongs to no slice, so database 5
  // comes with the common key size 3 although a slice describes it too.
  Mox::Ptr<LocalDbInfo const> const info = resolve(0x7FE, 5);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->keySize(), DbKeySize(3));
  EXPECT_EQ(resolve(0x7FE, 7), nullptr);
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:5, fapId:2046", "getDbInfo db:7, fapId:2046",
                                        "getDbInfo dbInfo for db 7 does not exist on fap 2046"));
}

TEST_F(DbInfoResolutionTest, MissingPlatformInformationIsTracedAndAnsweredWithNull) {
  struct Case {
    U16 fap;
    std::string why;
  };
  for (U16 const fap : {U16{10}, U16{11}}) {
    platform->fapIs(FapId(fap), Mox::concat("Linecard", fap, "/0"), FapType::banks16,
                    ChipType::model5);
  }
  // An entity of the right name but the wrong type counts as missing, here for the slice directory
  // and in the next line for its status.
  pmfInfo->entityPtrIs("Linecard10", Mox::make<Mox::Entity>("Linecard10"));  // no directory
  pmfInfo->entityIs<Mox::Dir>("Linecard11")->entityIs<Mox::Dir>("status");   // not a status
  // Database 6 is in the common information, yet none of these cases falls back to it: a FAP whose
  // slice cannot be looked up gets null and one trace that says why.
  for (Case const& c : {
           Case{4, "getDbInfo fap 4 is not yet ready."},
           Case{9, "getDbInfo fap 9 name Linecard9 names no slice"},
           Case{7, "getDbInfo pmfInfoSliceDir for slice Linecard7 does not exist"},
           Case{10, "getDbInfo pmfInfoSliceDir for slice Linecard10 does not exist"},
           Case{8, "getDbInfo tcamDbStatus for slice Linecard8 does not exist"},
           Case{11, "getDbInfo tcamDbStatus for slice Linecard11 does not exist"},
           Case{0x800, "getDbInfo no fap given for db 6"},
       }) {
    EXPECT_EQ(resolve(c.fap, 6), nullptr) << c.why;
    EXPECT_THAT(trace.take(), ElementsAre(Mox::concat("getDbInfo db:6, fapId:", c.fap), c.why));
  }
}

TEST_F(DbInfoResolutionTest, AStatusWithoutItsInputsAnswersNull) {
  // The query itself is still traced before the lack of inputs is noticed, so two lines are
  // expected.
  Mox::Ptr<LocalStatus> const bare =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bare->getDbInfo({FapId::allFap(), Database(5)}), nullptr);
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:5, fapId:2046",
                                        "getDbInfo the local status lacks an input"));
}

TEST_F(DbInfoResolutionTest, AnInvariantDbIsAnsweredFromItsLocalCopyOnEveryFap) {
  status->invariantDbIs(Database(23), true);
  // Marking the database invariant is enough to turn lookups away from slice and common
  // information. Until a copy exists the answer is null, and no reason is traced.
  EXPECT_EQ(resolve(3, 23), nullptr);
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:23, fapId:3"));

  status->populateLocalDbInfo(common);
  Mox::Ptr<LocalDbInfo> const member = status->localDbInfo(Database(23));
  ASSERT_TRUE(member);
  // Throws away the traces of the copying, so that only the three lookups are compared.
  trace.take();
  // FAP 4 has no name yet and would otherwise get null; the local copy is consulted before any
  // platform information. Each FAP receives the same record, not a new one.
  for (U16 const fap : {U16{3}, U16{4}, U16{0x7FE}}) EXPECT_EQ(resolve(fap, 23), member) << fap;
  EXPECT_EQ(member->name(), "23");
  EXPECT_EQ(member->parent(), status.get());
  EXPECT_EQ(member->keySize(), DbKeySize(3));  // the common copy, though FAP 3's slice differs
  EXPECT_THAT(trace.take(), ElementsAre("getDbInfo db:23, fapId:3", "getDbInfo db:23, fapId:4",
                                        "getDbInfo db:23, fapId:2046"));

  // Once the mark is gone, lookups go to the slice again and find key size 1, whatever the copy
  // says.
  status->invariantDbIs(Database(23), false);
  ASSERT_TRUE(resolve(3, 23));
  EXPECT_EQ(resolve(3, 23)->keySize(), DbKeySize(1));
}

TEST_F(DbInfoResolutionTest, BanksNeededIsTwoForTheWidestKeyOnly) {
  // Size 4 is included to show that the second bank belongs to size 3 alone and is not a
  // threshold.
  for (U32 const keySize : {0, 1, 2, 3, 4}) {
    LocalDbInfo const info("db", Database(5), DbStorage::onChip, DbKeySize(keySize), {}, {}, {});
    EXPECT_EQ(info.banksNeeded(), keySize == 3 ? 2U : 1U) << keySize;
  }
}

class PopulateLocalDbInfoTest : public DbInfoResolutionTest {
 protected:
  // Marks 9, 23 and 24 as invariant. Database 5 is explicitly not, so it must never be copied
  // although both sources describe it.
  PopulateLocalDbInfoTest() {
    for (U32 const db : {9, 23, 24}) status->invariantDbIs(Database(db), true);
    status->invariantDbIs(Database(5), false);
  }
  // Lists the copies in collection order, which is not numeric: 24 comes before 23.
  std::vector<U32> members() const {
    std::vector<U32> dbs;
    for (auto const& [db, member] : status->localDbInfo()) dbs.push_back(Mox::numberOf(db));
    return dbs;
  }
};

// A slice's FAPs resolve 23 from the slice and 24, which only the common information describes,
// from there: both are copied, and each FAP is answered from its copy.
TEST_F(PopulateLocalDbInfoTest, CopiesTheInvariantDbsThatHaveNoCopyYetAsTheSliceResolvesThem) {
  common->dbInfoIs(properties(24, DbKeySize(2)));
  status->populateLocalDbInfo(slice);
  EXPECT_THAT(trace.take(), ElementsAre("LocalStatus::populateLocalDbInfo",
                                        "LocalStatus::populateLocalDbInfo insert 23",
                                        "LocalStatus::populateLocalDbInfo insert 24"));
  // Database 23 already has the slice's key size 1, so the common 3 is traced as a mismatch and
  // the copy stays. Database 24 agrees and leaves no trace, nor does 9, which neither source
  // describes.
  status->populateLocalDbInfo(common);
  EXPECT_THAT(trace.take(), ElementsAre("LocalStatus::populateLocalDbInfo",
                                        "populateLocalDbInfo dbInfo mismatch for db 23 keySize 1 "
                                        "vs 3 reservedBank() 1 vs 1 ownerBits 1 vs 1 primaryDb 9 "
                                        "vs 9"));
  EXPECT_THAT(members(), ElementsAre(24, 23));
  EXPECT_EQ(status->localDbInfo(Database(23))->keySize(), DbKeySize(1));
  for (U16 const fap : {U16{3}, U16{0x7FE}}) {
    Mox::Ptr<LocalDbInfo const> const info = resolve(fap, 24);
    ASSERT_TRUE(info) << fap;
    EXPECT_EQ(info->keySize(), DbKeySize(2)) << fap;
  }
}

TEST_F(PopulateLocalDbInfoTest, AMismatchIsTracedAndTheWalkGoesOn) {
  Mox::Ptr<TcamDbStatusDir> const other = Mox::make<TcamDbStatusDir>("status");
  other->dbInfoIs(properties(24, DbKeySize(1)));
  other->dbInfoIs(properties(23, DbKeySize(1)));
  status->populateLocalDbInfo(other);
  // Replaces the description of 24 with other owner bits after it was copied, and adds 9, which
  // has no copy yet.
  other->dbInfoIs(properties(24, DbKeySize(1), OwnerBits(2)));
  other->dbInfoIs(properties(9, DbKeySize(1)));
  trace.take();
  // In collection order 24, 9, 23: the mismatch comes first.
  status->populateLocalDbInfo(other);
  EXPECT_THAT(trace.take(), ElementsAre("LocalStatus::populateLocalDbInfo",
                                        "populateLocalDbInfo dbInfo mismatch for db 24 keySize 1 "
                                        "vs 1 reservedBank() 1 vs 1 ownerBits 1 vs 2 primaryDb 9 "
                                        "vs 9",
                                        "LocalStatus::populateLocalDbInfo insert 9"));
  // The first copy wins: the mismatch is reported but does not overwrite owner bits 1.
  EXPECT_EQ(status->localDbInfo(Database(24))->ownerBits(), OwnerBits(1));
}

TEST_F(PopulateLocalDbInfoTest, ADifferentStorageIsNoMismatchAndChangesNothing) {
  status->populateLocalDbInfo(slice);
  TcamDbInfo::Properties moved = properties(23, DbKeySize(1));
  // Storage is the one property changed, and the comparison leaves it out, so nothing is traced
  // and the copy stays on-chip.
  moved.storage = DbStorage::kbp;
  Mox::Ptr<TcamDbStatusDir> const other = Mox::make<TcamDbStatusDir>("status");
  other->dbInfoIs(moved);
  // Database 5 differs in nothing that matters here: it is not invariant and is passed over.
  other->dbInfoIs(properties(5, DbKeySize(3)));
  trace.take();
  status->populateLocalDbInfo(other);
  EXPECT_THAT(trace.take(), ElementsAre("LocalStatus::populateLocalDbInfo"));
  EXPECT_EQ(status->localDbInfo(Database(23))->storage(), DbStorage::onChip);
  EXPECT_THAT(members(), ElementsAre(23));
}

TEST_F(PopulateLocalDbInfoTest, AHandlerMayDropTheDirectoryBeingWalked) {
  struct Dropper : LocalStatus::NotifieeConst {
    // Runs when a copy is added, in the middle of the walk, and lets go of the directory.
    void onLocalDbInfo(Database) override { walked = nullptr; }
    Mox::Ptr<TcamDbStatusDir const> walked;
  };
  Mox::Ptr<TcamDbStatusDir> filled = Mox::make<TcamDbStatusDir>("status");
  // Two entries are needed: the handler fires after the first, so the second is reached only if
  // the directory is still alive.
  filled->dbInfoIs(properties(24, DbKeySize(1)));
  filled->dbInfoIs(properties(23, DbKeySize(1)));
  Mox::Ptr<Dropper> const dropper = Mox::make<Dropper>();
  dropper->walked = filled;
  dropper->notifierIs(status);
  dropper->isRegisteredNotifieeIs(true);
  // A weak pointer does not keep the directory alive, so it can show afterwards whether the
  // directory is gone.
  Mox::WeakPtr<TcamDbStatusDir> const weak(filled.get());
  // From here on the handler's pointer is the only owner in the test. The walk must therefore hold
  // a reference of its own, or it would go on in a destroyed directory.
  filled = nullptr;
  status->populateLocalDbInfo(dropper->walked);  // the handler drops what this refers to
  EXPECT_THAT(members(), ElementsAre(24, 23));
  // The reference held for the walk is released at its end, and the directory goes with it.
  EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(PopulateLocalDbInfoTest, NoStatusGivenIsTracedAndChangesNothing) {
  status->populateLocalDbInfo(nullptr);
  EXPECT_THAT(trace.take(), ElementsAre("LocalStatus::populateLocalDbInfo",
                                        "populateLocalDbInfo no dbStatus given"));
  // Databases are marked invariant here, but without a source no copy is made for them.
  EXPECT_THAT(members(), IsEmpty());
}

}  // namespace
