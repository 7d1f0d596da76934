/*
 * Drives a command ring from end to end. Commands are batched and queued on the config object, the
 * state machine encodes them into a ring in a DMA buffer and passes the cmdlets to the bus, and
 * completion records come back through the status object. Tests queue batches, run the activity
 * loop, then compare what the simulated chassis received with what was reported complete. The loop
 * and the bus are shared by the whole process, so the fixture installs its chassis as the bus and
 * restores the former one at the end.
 */
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"
#include "cmdpipe/CmdRingSm.h"
#include "mox/ActivityLoop.h"
#include "pelo/PeloSchanCmdlet.h"
#include "sim/Chassis.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"

namespace {

using Cmdpipe::Fapmask;
using Cmdpipe::SchanCmds;
using Hardware::ChipType;
using Hardware::Pelo::FapId;
using Sim::Chassis;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Cmdlet = Chassis::Cmdlet;
using Words = std::vector<U32>;

// Copies the entries into a vector, so that two statuses can be compared with ==.
std::vector<std::pair<std::string, Cmdpipe::Coprocessor>> contents(
    Cmdpipe::CoprocessorStatus const& coprocessors) {
  return {coprocessors.coprocessor().begin(), coprocessors.coprocessor().end()};
}

// The block that a test command writes on each chip type. The command cannot be encoded for
// another type, much like a register that a chip lacks.
U32 blockOf(ChipType chipType) {
  static std::map<ChipType, U32> const blocks = {
      {ChipType::model3, 53}, {ChipType::model5, 63}, {ChipType::model10, 70}};
  auto const found = blocks.find(chipType);
  // 0 means that there is no encoding; TestWrite asserts against it, which is how a test provokes
  // an encoding failure.
  return found == blocks.end() ? 0 : found->second;
}

// Writes its words at an address.
class TestWrite : public Hardware::Pelo::PeloSchanCmdlet {
 public:
  TestWrite(Fapmask const& fapmaskIn, Mox::Ptr<Hardware::Pelo::Status const> const& status,
            U32 address, Words data)
      : PeloSchanCmdlet(fapmaskIn, status), address_(address), data_(std::move(data)) {}

  // Header word, address word, then the data: this count has to match what fillSchanCmdlet writes.
  U32 dwc_write() const override { return 2 + static_cast<U32>(data_.size()); }
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType, U8) const override {
    U32 const block = blockOf(chipType);
    MOX_ASSERT(block != 0);
    fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::registerWrite, 0, block,
                     4 * static_cast<U32>(data_.size()));
    cmdlet[1] = address_;
    std::copy(data_.begin(), data_.end(), cmdlet + 2);
  }

 private:
  U32 address_;
  Words data_;
};

// Reads `words` at an address and keeps each FAP's answer.
class TestRead : public Hardware::Pelo::PeloSchanCmdlet {
 public:
  TestRead(Fapmask const& fapmaskIn, Mox::Ptr<Hardware::Pelo::Status const> const& status,
           U32 address, U32 words)
      : PeloSchanCmdlet(fapmaskIn, status), address_(address), words_(words) {}

  // Only the header and the address go out. The length of the answer is given by dwc_read, and the
  // header carries 0 data bytes.
  U32 dwc_write() const override { return 2; }
  U32 dwc_read() const override { return words_; }
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType, U8) const override {
    fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::registerRead, 0, blockOf(chipType), 0);
    cmdlet[1] = address_;
  }
  void readRespFromBuf(FapId fap, Cmdpipe::SchanCmdletBuf const* answer) override {
    // Copies the words out, so the answer does not depend on the caller's buffer afterwards.
    answers[fap.value()] = Words(answer, answer + words_);
  }

  std::map<U32, Words> answers;

 private:
  U32 address_;
  U32 words_;
};

// Passes every cmdlet on to the chassis, and checks that it lies in the ring's buffer.
class RingWatch : public Cmdpipe::SchanBus {
 public:
  // Takes the bounds of the given ring once, so build it after the last call of ringOf. The size
  // is in bytes and the pointers count words, hence the division by 4.
  RingWatch(Mox::Ptr<Chassis> chassis, Cmdpipe::CmdpipeCmdRing const& ring)
      : chassis_(std::move(chassis)),
        first_(reinterpret_cast<U32 const*>(static_cast<std::uintptr_t>(ring.dmabufRawPtr()))),
        end_(first_ + ring.dmabufSize() / 4) {}

  void cmdletIs(FapId fap, std::span<U32 const> cmdlet, std::span<U32> answer) override {
    // Counts a cmdlet that starts before the buffer or ends after it; ending exactly at the end is
    // allowed. Counting instead of throwing keeps the run going.
    outside += cmdlet.data() < first_ || cmdlet.data() + cmdlet.size() > end_ ? 1 : 0;
    chassis_->cmdletIs(fap, cmdlet, answer);
  }

  U32 outside = 0;

 private:
  Mox::Ptr<Chassis> chassis_;
  U32 const* first_;
  U32 const* end_;
};

// A ring over a DMA buffer of its own, with a chassis of chips at FAPs 0 and 1 (chip type 3), 2
// (type 10) and 3 (type 7, which the test commands do not know).
class CmdRingTest : public testing::Test {
 protected:
  CmdRingTest() {
    chassis->chipIs(FapId(0), ChipType::model3, "Linecard3/0");
    chassis->chipIs(FapId(1), ChipType::model3, "Linecard3/1");
    chassis->chipIs(FapId(2), ChipType::model10, "Linecard4/2");
    chassis->chipIs(FapId(3), ChipType::model7, "Linecard4/3");
    // Config and status must be paired before ringOf hands the pairs to a new machine.
    pairs->statusIs(config, status);
    ringOf(4096);
  }
  ~CmdRingTest() override {
    // Drains pending work while this test's bus is still installed, so that none of it runs
    // against the former bus or in the next test.
    loop.run();
    Cmdpipe::schanBusIs(formerBus);
  }

  // Replaces the ring and its machine by new ones over a buffer of `bytes`.
  void ringOf(U32 bytes) {
    // Buffers live as long as the process, and asking again for a known name returns the old
    // buffer, or 0 if the request is larger. The counter gives each ring a fresh one.
    static U32 buffers = 0;
    std::string const name = "CmdRingTest-" + std::to_string(++buffers);
    U32 const busAddress = bufpin_alloc_func(name.c_str(), bytes, "CmdRingTest");
    auto const host = reinterpret_cast<std::uintptr_t>(bufpin_map(name.c_str(), 1, 0, 0));
    ring = Mox::make<Cmdpipe::CmdpipeCmdRing>("test", bytes, host, busAddress);
    sm = Cmdpipe::cmdRingSmFactory("test", pairs, coprocessors, attached, ring, loop.clock(),
                                   loop.clock(), 3);
  }

  Mox::Ptr<TestWrite> write(Fapmask const& mask, U32 address, Words data) {
    return Mox::make<TestWrite>(mask, platform, address, std::move(data));
  }
  Mox::Ptr<SchanCmds> batchOf(std::initializer_list<Mox::Ptr<Cmdpipe::SchanCmd>> cmds) {
    Mox::Ptr<SchanCmds> const batch = Cmdpipe::schanCmdsFactory();
    // The order here is the order of execution, and it gives the command numbers, from 0, that
    // appear in refusal messages.
    for (auto const& cmd : cmds) batch->cmdEnq(cmd);
    return batch;
  }
  void queue(Mox::Ptr<SchanCmds> const& batch) {
    // The batch goes in before the version moves, so whoever reacts to the new version finds it
    // there. One step per batch makes completedVersion comparable with the number of calls: two
    // calls end at version 2.
    config->doCmdBatchEnq(batch);
    config->enqVersionInc(1);
  }
  // The completed batches, in the order of their records, with each record's FAPs.
  std::vector<std::pair<Mox::Ptr<SchanCmds>, Fapmask>> takeCompleted() {
    std::vector<std::pair<Mox::Ptr<SchanCmds>, Fapmask>> completed;
    // Both loops remove what they read and end on a null pointer, so a second call returns only
    // what completed since the first. Batches that share a record are listed with the same FAPs.
    while (Mox::Ptr<Cmdpipe::CmdsStatus> const record = status->cmdsCompletedDeq()) {
      while (Mox::Ptr<SchanCmds> const batch = record->cmdBatchDeq()) {
        completed.emplace_back(batch, record->fapmask());
      }
    }
    return completed;
  }

  Mox::ActivityLoop& loop = Mox::activityLoop();
  Mox::Ptr<Hardware::Pelo::Status> platform = Mox::make<Hardware::Pelo::Status>("status");
  Mox::Ptr<Chassis> chassis = Mox::make<Chassis>(platform);
  // Initialising this member also installs the chassis as the bus. Members are initialised in the
  // order of their declaration, so the chassis has to stay above it.
  Mox::Ptr<Cmdpipe::SchanBus> formerBus = Cmdpipe::schanBusIs(chassis);
  Mox::Ptr<Cmdpipe::CmdRingConfig> config = Mox::make<Cmdpipe::CmdRingConfig>("config");
  Mox::Ptr<Cmdpipe::CmdRingStatus> status = Mox::make<Cmdpipe::CmdRingStatus>("status");
  Mox::Ptr<Cmdpipe::CmdRingConfigStatusPairs> pairs =
      Cmdpipe::cmdRingConfigStatusPairsFactory("pairs");
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessors =
      Mox::make<Cmdpipe::CoprocessorStatus>("coprocessors");
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attached =
      Mox::make<Cmdpipe::CoprocessorStatus>("attachedCoprocessor");
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> ring;
  Mox::Ptr<Cmdpipe::CmdRingSm> sm;
};

// Register writes of one data word: opcode 13, the block of the chip type, 4 bytes.
constexpr U32 writeOn53 = 0x35A80004;
// 13 << 26 is 0x34000000 and 70 << 19 is 0x02300000; with the 4 data bytes that makes 0x36300004.
constexpr U32 writeOn70 = 0x36300004;

TEST_F(CmdRingTest, BatchesRunInOrderFromTheLoopAndNeverInsideTheCallThatQueuesThem) {
  Mox::Ptr<SchanCmds> const first =
      batchOf({write(faps({0}), 0x10, {1}), write(faps({1}), 0x11, {2})});
  Mox::Ptr<SchanCmds> const second = batchOf({write(faps({0}), 0x12, {3})});
  queue(first);
  queue(second);
  EXPECT_THAT(chassis->takeCmdlets(), IsEmpty());

  loop.run();

  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x10, 1}},
                                                  Cmdlet{FapId(1), {writeOn53, 0x11, 2}},
                                                  Cmdlet{FapId(0), {writeOn53, 0x12, 3}}));
  // A record's mask joins the FAPs of the batch's commands: {0} and {1} give {0, 1}.
  EXPECT_THAT(takeCompleted(),
              ElementsAre(std::pair{first, faps({0, 1})}, std::pair{second, faps({0})}));
  EXPECT_EQ(status->completedVersion(), 2U);
  EXPECT_EQ(first->refusals() + second->refusals(), 0U);
  EXPECT_EQ(chassis->chip(FapId(1))->entry(53, 0x11), Words{2});
}

TEST_F(CmdRingTest, EachChipTypeGetsItsOwnCmdletAndAnAbsentFapNone) {
  // The platform knows no FAP 9, so it is left out without counting as a refusal. FAPs 0 and 1
  // share an encoding for block 53, and FAP 2 needs its own for block 70.
  Mox::Ptr<SchanCmds> const batch = batchOf({write(faps({0, 1, 2, 9}), 0x20, {7})});
  queue(batch);
  loop.run();

  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x20, 7}},
                                                  Cmdlet{FapId(1), {writeOn53, 0x20, 7}},
                                                  Cmdlet{FapId(2), {writeOn70, 0x20, 7}}));
  EXPECT_THAT(takeCompleted(), ElementsAre(std::pair{batch, faps({0, 1, 2})}));
  EXPECT_EQ(batch->refusals(), 0U);
}

TEST_F(CmdRingTest, ARefusedCmdletIsLoggedAndCountedAndTheRestRuns) {
  // Known to the platform only: encoding for FAP 5 succeeds, with block 63, and the refusal comes
  // from the chassis when the cmdlet is sent.
  platform->fapIs(FapId(5), "Linecard5/5", Hardware::Pelo::FapType::banks16, ChipType::model5);
  Mox::Ptr<SchanCmds> const refused = batchOf({
      write(faps({0, 3}), 0x30, {1}),  // no encoding for chip type 7
      write(faps({5}), 0x31, {2}),     // the platform says it is there; the chassis has no chip
      write(faps({1}), 0x32, {3}),
      Mox::make<TestWrite>(faps({1, 2}), nullptr, 0x34, Words{5}),  // cannot say where it goes
  });
  Mox::Ptr<SchanCmds> const later = batchOf({write(faps({0}), 0x33, {4})});
  queue(refused);
  queue(later);

  SwallowedExceptions swallowed;
  loop.run();

  // The fourth command's failure is logged before that of the second, because encoding failures
  // come up before anything of this batch is sent. An encoding failure gives one message for a
  // group of FAPs, a sending failure one for its FAP.
  EXPECT_THAT(swallowed.take(),
              ElementsAre(AllOf(HasSubstr("FAPs {3}"), HasSubstr("`block != 0'")),
                          AllOf(HasSubstr("FAPs {1-2}"), HasSubstr("`peloStatus_'")),
                          AllOf(HasSubstr("FAP 5"), HasSubstr("no chip at FAP 5"))));
  // The chassis lists the cmdlet for FAP 5 although it refuses it.
  EXPECT_THAT(
      chassis->takeCmdlets(),
      ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x30, 1}}, Cmdlet{FapId(5), {0x35F80004, 0x31, 2}},
                  Cmdlet{FapId(1), {writeOn53, 0x32, 3}}, Cmdlet{FapId(0), {writeOn53, 0x33, 4}}));
  // Only FAPs that ran something are reported. FAP 1 is in through the third command, despite its
  // refusal in the fourth.
  EXPECT_THAT(takeCompleted(),
              ElementsAre(std::pair{refused, faps({0, 1})}, std::pair{later, faps({0})}));
  // Refusals count FAPs, not messages: FAP 3, FAP 5, and FAPs 1 and 2 make four out of three
  // messages.
  EXPECT_EQ(refused->refusals(), 4U);
  EXPECT_EQ(later->refusals(), 0U);
}

TEST_F(CmdRingTest, ARefusalOfTheNextBatchRefusesEachOfItsCommandsAndOnlyThatBatch) {
  // Holding the ring keeps both batches queued until the refusal is armed, so that it hits the
  // first of them.
  sm->holdIs(true);
  Mox::Ptr<SchanCmds> const refused =
      batchOf({write(faps({0, 1}), 0x38, {1}), write(faps({2}), 0x39, {2})});
  Mox::Ptr<SchanCmds> const later = batchOf({write(faps({0}), 0x3A, {3})});
  queue(refused);
  queue(later);
  // Finds the machine by the name that ringOf gave it. The setting is used up by one batch.
  Cmdpipe::CmdRingSm::namedRefusesNextBatchIs("test", true);

  SwallowedExceptions swallowed;
  sm->holdIs(false);
  loop.run();

  EXPECT_THAT(swallowed.take(), ElementsAre(HasSubstr("command 0 for FAPs {0-1}"),
                                            HasSubstr("command 1 for FAPs {2}")));
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x3A, 3}}));
  // A batch refused as a whole still completes, with an empty mask, and does not block the one
  // after it.
  EXPECT_THAT(takeCompleted(),
              ElementsAre(std::pair{refused, Fapmask()}, std::pair{later, faps({0})}));
  EXPECT_EQ(refused->refusals(), 3U);
  EXPECT_EQ(later->refusals(), 0U);
}

TEST_F(CmdRingTest, WithoutABusEveryCmdletIsRefused) {
  // The fixture's destructor puts the former bus back, so the null bus does not outlast this test.
  Cmdpipe::schanBusIs(nullptr);
  Mox::Ptr<SchanCmds> const batch = batchOf({write(faps({0, 1}), 0x40, {1})});
  queue(batch);

  SwallowedExceptions swallowed;
  loop.run();

  // Encoding succeeds here and each send fails on its own, hence one message per FAP.
  EXPECT_THAT(swallowed.take(), SizeIs(2));
  EXPECT_THAT(takeCompleted(), ElementsAre(std::pair{batch, Fapmask()}));
  EXPECT_EQ(batch->refusals(), 2U);
}

TEST_F(CmdRingTest, ReadsGetTheAnswersOfTheirChips) {
  // Two words are read from entries of three, none and one: the first is cut to {0xA, 0xB}, the
  // missing one on FAP 1 reads as zeros, and the last is padded to {0xD, 0}.
  chassis->chip(FapId(0))->entryIs(53, 0x50, {0xA, 0xB, 0xC});
  chassis->chip(FapId(2))->entryIs(70, 0x50, {0xD});
  Mox::Ptr<TestRead> const read = Mox::make<TestRead>(faps({0, 1, 2}), platform, 0x50, 2);
  queue(batchOf({read}));
  loop.run();

  EXPECT_THAT(read->answers, ElementsAre(std::pair{0U, Words{0xA, 0xB}}, std::pair{1U, Words{0, 0}},
                                         std::pair{2U, Words{0xD, 0}}));
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {0x2DA80000, 0x50}},
                                                  Cmdlet{FapId(1), {0x2DA80000, 0x50}},
                                                  Cmdlet{FapId(2), {0x2E300000, 0x50}}));
}

// A ring of 128 bytes holds one entry of up to 124 bytes, or a few small ones: entries that do
// not fit before its end go to its start, and a batch that does not fit goes in pieces.
TEST_F(CmdRingTest, EntriesWrapAroundTheRingAndALargeBatchGoesThroughInPieces) {
  ringOf(128);
  std::vector<Cmdlet> expected;
  Mox::Ptr<SchanCmds> const large = Cmdpipe::schanCmdsFactory();
  for (U32 address = 0; address < 12; ++address) {
    // 0, 5, 10 or 15 data words make cmdlets of 8 to 68 bytes, and an entry adds 36 to each. The
    // twelve entries total 888 bytes, so a 128-byte ring has to be reused several times within one
    // batch.
    Words data(address % 4 * 5, address);  // entries of 44 to 104 bytes
    large->cmdEnq(write(faps({0}), address, data));
    // The byte count fills the low bits of the header: five words give 0x35A80014.
    Words words = {0x35A80000 | 4 * static_cast<U32>(data.size()), address};
    words.insert(words.end(), data.begin(), data.end());
    expected.push_back({FapId(0), words});
  }
  Mox::Ptr<SchanCmds> const small = batchOf({write(faps({1}), 0x60, {6})});
  queue(large);
  queue(small);
  Mox::Ptr<RingWatch> const watch = Mox::make<RingWatch>(chassis, *ring);
  Cmdpipe::schanBusIs(watch);

  loop.run();

  EXPECT_EQ(watch->outside, 0U);
  expected.push_back({FapId(1), {writeOn53, 0x60, 6}});
  EXPECT_EQ(chassis->takeCmdlets(), expected);
  EXPECT_THAT(takeCompleted(),
              ElementsAre(std::pair{large, faps({0})}, std::pair{small, faps({1})}));
  // Equal ends mean that the ring has been emptied.
  EXPECT_EQ(ring->tail(), ring->head());
}

TEST_F(CmdRingTest, ACmdletLargerThanTheRingIsRefused) {
  ringOf(128);
  Mox::Ptr<SchanCmds> const batch =
      batchOf({write(faps({0}), 0x70, Words(28)), write(faps({0}), 0x71, {1})});
  queue(batch);

  SwallowedExceptions swallowed;
  loop.run();

  EXPECT_THAT(swallowed.take(), ElementsAre(HasSubstr("fits")));
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x71, 1}}));
  EXPECT_EQ(batch->refusals(), 1U);
}

TEST_F(CmdRingTest, AHeldRingRunsOnlyTheBatchesItIsSteppedThrough) {
  sm->holdIs(true);
  Mox::Ptr<SchanCmds> const first = batchOf({write(faps({0}), 0x80, {1})});
  Mox::Ptr<SchanCmds> const second = batchOf({write(faps({0}), 0x81, {2})});
  Mox::Ptr<SchanCmds> const third = batchOf({write(faps({0}), 0x82, {3})});
  queue(first);
  queue(second);
  queue(third);
  loop.runFor(60);
  EXPECT_THAT(chassis->takeCmdlets(), IsEmpty());

  // A step sends its batch inside the call, unlike queueing, which leaves the work to the loop.
  EXPECT_TRUE(sm->step());
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{FapId(0), {writeOn53, 0x80, 1}}));
  EXPECT_THAT(takeCompleted(), IsEmpty());  // reported from the loop
  loop.run();
  EXPECT_THAT(takeCompleted(), ElementsAre(std::pair{first, faps({0})}));

  sm->holdIs(false);
  loop.run();
  EXPECT_THAT(chassis->takeCmdlets(), SizeIs(2));
  EXPECT_THAT(takeCompleted(),
              ElementsAre(std::pair{second, faps({0})}, std::pair{third, faps({0})}));
  // With nothing left to run, a step reports false.
  EXPECT_FALSE(sm->step());
}

TEST_F(CmdRingTest, EachTurnReportsItsBatchesWithOneMoveOfTheCompletedVersion) {
  struct VersionWatch : Cmdpipe::CmdRingStatus::NotifieeConst {
    void onCompletedVersion() override {
      auto const* const watched = static_cast<Cmdpipe::CmdRingStatus const*>(notifier());
      // Notes the record count at the moment of the notification, which shows whether the records
      // were in before the version moved.
      seen.push_back({watched->completedVersion(), watched->cmdsCompletedCount()});
    }
    std::vector<std::pair<U64, U32>> seen;
  };
  Mox::Ptr<VersionWatch> const watch = Mox::make<VersionWatch>();
  watch->notifierIs(status);
  watch->isRegisteredNotifieeIs(true);
  // Nothing takes the records out, so the count seen by the watch adds up over the turns.
  for (U32 batch = 0; batch < 5; ++batch) queue(batchOf({write(faps({0}), batch, {batch})}));

  loop.run();

  // Three batches a turn: versions 3 and 5, each with its records already in.
  EXPECT_THAT(watch->seen, ElementsAre(std::pair{U64{3}, 3U}, std::pair{U64{5}, 5U}));
}

TEST_F(CmdRingTest, TheAttachedStatusFollowsTheCoprocessorsFromTheStart) {
  coprocessors->coprocessorIs("left", {1, 10, faps({0, 1})});
  coprocessors->coprocessorIs("right", {2, 20, faps({2})});
  attached->coprocessorIs("gone", {3, 30, faps({3})});
  // The new machine reconciles the two at construction: it adds "left" and "right" and removes
  // "gone", which the source does not have.
  ringOf(4096);
  EXPECT_EQ(contents(*attached), contents(*coprocessors));
  EXPECT_EQ(attached->fapmask(), faps({0, 1, 2}));

  // Later changes are copied at once; the loop is not run before the comparison.
  coprocessors->coprocessorIs("right", {2, 21, faps({2, 3})});
  coprocessors->coprocessorDel("left");
  EXPECT_EQ(contents(*attached), contents(*coprocessors));
  EXPECT_EQ(attached->coprocessor("right").genId(), 21U);
}

}  // namespace
