/*
 * Tests the binary trace file by writing records through Brisklog and reading them back as text.
 * The trace is state of the whole process: initialize turns it on, write adds to it and finalize
 * turns it off, so the fixture finalizes after each test. The fixture also points BRISKLOGDIR at a
 * directory of its own. The tests cover formatting, the ring that drops the oldest records, file
 * names, and files that cannot be made or are cut short.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "brisklog/Brisklog.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

// The size counts KiB of the ring alone; the header and the descriptor slots come on top of it.
Brisklog::SizeSpec const oneKiB{1};

class BrisklogTest : public testing::Test {
 protected:
  // dir is declared last in the class but is still initialized before this body runs.
  BrisklogTest() { ::setenv("BRISKLOGDIR", dir.c_str(), 1); }
  ~BrisklogTest() override {
    // The trace is turned off before its file is removed, and the next test starts without one.
    Brisklog::finalize();
    ::unsetenv("BRISKLOGDIR");
    std::filesystem::remove_all(dir);
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (auto const& record : Brisklog::readTraceFile(dir / "agent.blg")) {
      result.push_back(record.text);
    }
    return result;
  }

  std::filesystem::path dir = [] {
    // The process id keeps test processes that run at the same time apart. Tests of one process
    // share the path, which is why the destructor removes it.
    auto path = std::filesystem::temp_directory_path() / ("brisklog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
};

TEST_F(BrisklogTest, ATracePointWritesNothingWhileTheTraceIsOff) {
  Brisklog::write("off %i", U32{1});
  EXPECT_EQ(Brisklog::theTraceFile(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(BrisklogTest, RecordsReadBackWithTheirArgumentsInTheirWidths) {
  ASSERT_TRUE(Brisklog::initialize("agent.blg", oneKiB, "title", 0, 24));
  Brisklog::write("db=%i bank=0x%s fap=%s lsn=%c owner=%p", U32{23}, U16{0x1000}, U16{7}, U8{200},
                  std::string("acl"));
  Brisklog::write("again db=%i", U32{9});
  EXPECT_THAT(texts(), ElementsAre("db=23 bank=0x1000 fap=7 lsn=200 owner=acl", "again db=9"));
}

TEST_F(BrisklogTest, ATextArgumentIsDataAndNeverAFormat) {
  ASSERT_TRUE(Brisklog::initialize("agent.blg", oneKiB, nullptr, 0, 24));
  // If the text were formatted a second time, its %n would make printf write to memory. The word
  // after it shows that the real format goes on behind the argument.
  Brisklog::write("owner=%p end", std::string("%s%p%n"));
  EXPECT_THAT(texts(), ElementsAre("owner=%s%p%n end"));
}

TEST_F(BrisklogTest, TheFileKeepsTheLatestRecordsAndCutsLongTexts) {
  ASSERT_TRUE(Brisklog::initialize("agent.blg", oneKiB, nullptr, 0, 8));  // 32 records of 32 bytes
  for (U32 n = 0; n < 40; ++n) Brisklog::write("n=%i", n);
  Brisklog::write("t=%p", std::string(100, 'x'));
  auto const records = Brisklog::readTraceFile(dir / "agent.blg");
  ASSERT_THAT(records, SizeIs(32));
  // 41 records went into 32 places, so the first nine, n=0 to n=8, are overwritten.
  EXPECT_EQ(records.front().text, "n=9");
  EXPECT_EQ(records.back().text, "t=" + std::string(22, 'x'));
}

TEST_F(BrisklogTest, ThePercentDOfTheNameBecomesTheProcessId) {
  ::unsetenv("BRISKLOGDIR");
  auto const former = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // Without BRISKLOGDIR the file goes to the current directory. A failed EXPECT lets the test go
  // on, so the former directory is restored either way.
  EXPECT_TRUE(Brisklog::initialize("agent-%d.blg", oneKiB, nullptr, 0, 24));
  std::filesystem::current_path(former);
  EXPECT_TRUE(std::filesystem::exists(dir / ("agent-" + std::to_string(::getpid()) + ".blg")));
}

TEST_F(BrisklogTest, AFileMadeAgainIsEmptiedFirst) {
  ASSERT_TRUE(Brisklog::initialize("agent.blg", Brisklog::SizeSpec{2}, nullptr, 0, 8));
  Brisklog::write("old");
  // The trace is still on here, with a ring of 2 KiB; the file must lose its record and also
  // shrink to the new size.
  ASSERT_TRUE(Brisklog::initialize("agent.blg", oneKiB, nullptr, 0, 8));
  EXPECT_THAT(texts(), IsEmpty());
  // The header, the 128 descriptor slots of 256 bytes, and the ring.
  EXPECT_EQ(std::filesystem::file_size(dir / "agent.blg"), 256 + 128 * 256 + 1024U);
}

// Each failure says so in one line, and the trace stays off.
TEST_F(BrisklogTest, AFileThatCannotBeMadeLeavesTheTraceOff) {
  std::filesystem::path const kept = dir / "kept";
  // The temporary stream closes at the end of the statement, so the four bytes are in the file
  // before the links are made.
  std::ofstream(kept) << "kept";
  std::filesystem::create_symlink(kept, dir / "link.blg");
  std::filesystem::create_hard_link(kept, dir / "hard.blg");
  struct Case {
    std::filesystem::path dir;
    char const* name;
    char const* reason;
  };
  Case const cases[] = {
      {dir / "missing", "agent.blg", "No such file or directory"},
      // A device that is always full: the file opens, but its slots cannot be written.
      {"/dev", "full", "No space left on device"},
      // A link is not followed, nor a second name used: either would empty the other file.
      {dir, "link.blg", "Too many levels of symbolic links"},
      {dir, "hard.blg", "it has 2 links"},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    ::setenv("BRISKLOGDIR", each.dir.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Brisklog::initialize(each.name, oneKiB, nullptr, 0, 24));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "brisklog: cannot make " + (each.dir / each.name).string() + ": " + each.reason + "\n");
    EXPECT_EQ(Brisklog::theTraceFile(), nullptr);
  }
  EXPECT_THAT(Brisklog::readTraceFile(dir / "missing" / "agent.blg"), IsEmpty());
  // Still four bytes, so neither the symbolic nor the hard link led to the file being emptied.
  EXPECT_EQ(std::filesystem::file_size(kept), 4U);
}

TEST_F(BrisklogTest, AFileCutShortReadsAsFarAsItGoes) {
  ASSERT_TRUE(Brisklog::initialize("agent.blg", oneKiB, nullptr, 0, 8));  // 32 records of 32 bytes
  for (U32 n = 0; n < 3; ++n) Brisklog::write("n=%i", n);
  Brisklog::finalize();
  // The header, the 128 descriptor slots of 256 bytes, and the first record and a half.
  std::filesystem::resize_file(dir / "agent.blg", 256 + 128 * 256 + 48);
  // The 48 bytes hold record 0 and the first 16 bytes of record 1, which are enough for its
  // number; n=2 is gone.
  EXPECT_THAT(texts(), ElementsAre("n=0", "n=1"));
  // 300 bytes end within the descriptor slots, so no part of the ring is left.
  std::filesystem::resize_file(dir / "agent.blg", 300);
  EXPECT_THAT(texts(), IsEmpty());
}

}  // namespace
