#include "runtime/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "runtime/stop.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

std::string read_all(UnitTable& t, int unit) {
  std::string out;
  std::string_view rec;
  while (t.read_record(unit, rec) == IoStatus::ok) out += std::string(rec) + "|";
  return out;
}

TEST(Units, FortFileAppearsOnlyAtTheFirstWrite) {
  TempDir dir;
  {
    UnitTable t;
    EXPECT_FALSE(std::filesystem::exists("fort.39"));
    t.write_line(39, " ERROR: grid does not drain");
    t.write_line(39, "second");
    EXPECT_TRUE(t.is_open(39));
  }
  EXPECT_EQ(read_file("fort.39"), " ERROR: grid does not drain\nsecond\n");
  EXPECT_FALSE(std::filesystem::exists("fort.1004"));
}

TEST(Units, FortFileKeepsItsLinesWhenTheRunStops) {
  TempDir dir;
  try {
    UnitTable t;
    t.write_line(1004, "1 2");
    throw Stop("Program aborted", Ending::failure);
  } catch (const Stop&) {
  }
  EXPECT_EQ(read_file("fort.1004"), "1 2\n");
}

TEST(Units, OpenOldRefusesAMissingFileAndUnknownCreatesIt) {
  TempDir dir;
  UnitTable t;
  std::string why;
  EXPECT_EQ(t.open(31, "dora.map", FileStatus::old_file, &why), IoStatus::error);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(t.open(36, "new_format.shd  ", FileStatus::unknown), IoStatus::ok);
  EXPECT_TRUE(UnitTable::exists("new_format.shd"));
  EXPECT_EQ(t.file_name(36), "new_format.shd");
  try {
    t.open_or_stop(31, "dora.map", FileStatus::old_file);
    FAIL();
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind(), Ending::io_error);
    EXPECT_NE(std::string(s.what()).find("unit 31, file dora.map"), std::string::npos);
  }
}

TEST(Units, OpenReplaceEmptiesAFileThatIsNeverWritten) {
  TempDir dir;
  write_file("rank_n2.xyz", "stale line of an earlier run\n");
  UnitTable t;
  t.open_or_stop(1005, "rank_n2.xyz", FileStatus::replace);
  t.close(1005);
  EXPECT_EQ(read_file("rank_n2.xyz"), "");
}

TEST(Units, WriteAfterOpenReplacesTheOldContent) {
  TempDir dir;
  write_file("a.txt", "old line 1\nold line 2\nold line 3\n");
  UnitTable t;
  t.open_or_stop(99, "a.txt", FileStatus::unknown);
  t.write_line(99, "new");
  t.close(99);
  EXPECT_EQ(read_file("a.txt"), "new\n");
}

TEST(Units, WriteAfterReadingCutsTheRest) {
  TempDir dir;
  write_file("a.txt", "1\n2\n3\n4\n");
  UnitTable t;
  t.open_or_stop(99, "a.txt", FileStatus::old_file);
  std::string_view rec;
  ASSERT_EQ(t.read_record(99, rec), IoStatus::ok);
  ASSERT_EQ(t.read_record(99, rec), IoStatus::ok);
  EXPECT_EQ(rec, "2");
  t.write_line(99, "x");
  t.close(99);
  EXPECT_EQ(read_file("a.txt"), "1\n2\nx\n");
}

TEST(Units, RewindThenRewriteLeavesNoStaleTail) {
  TempDir dir;
  UnitTable t;
  t.open_or_stop(99, "a.txt", FileStatus::unknown);
  t.write_line(99, "a long first version");
  t.write_line(99, "with two lines");
  t.rewind(99);
  EXPECT_EQ(read_all(t, 99), "a long first version|with two lines|");
  t.rewind(99);
  t.write_line(99, "short");
  t.rewind(99);
  EXPECT_EQ(read_all(t, 99), "short|");
}

TEST(Units, RecordsLoseTheirCarriageReturnAndHaveNoLengthLimit) {
  TempDir dir;
  std::string longline(5000, 'x');
  write_file("a.txt", "one\r\n" + longline + "\r\nlast-without-end");
  UnitTable t;
  t.open_or_stop(31, "a.txt", FileStatus::old_file);
  EXPECT_FALSE(t.at_end(31));
  EXPECT_EQ(read_all(t, 31), "one|" + longline + "|last-without-end|");
  EXPECT_TRUE(t.at_end(31));
  std::string_view rec;
  EXPECT_EQ(t.read_record(31, rec), IoStatus::end_of_file);
}

TEST(Units, LargeFilesReadAcrossBufferBlocks) {
  TempDir dir;
  {
    UnitTable t;
    for (int i = 0; i < 300000; ++i) t.write_line(41, std::to_string(i) + " value");
  }
  UnitTable t;
  t.open_or_stop(41, "fort.41", FileStatus::old_file);
  std::string_view rec;
  int n = 0;
  while (t.read_record(41, rec) == IoStatus::ok) {
    ASSERT_EQ(rec, std::to_string(n) + " value");
    ++n;
  }
  EXPECT_EQ(n, 300000);
}

TEST(Units, CloseWithDeleteRemovesTheFile) {
  TempDir dir;
  write_file("new.shd", "stale\n");
  UnitTable t;
  t.open_or_stop(37, "new.shd", FileStatus::unknown);
  t.close(37, false);
  EXPECT_FALSE(UnitTable::exists("new.shd"));
  t.close(37);  // closing a unit that is not open does nothing
}

TEST(Units, ReopeningTheSameFileKeepsTheConnection) {
  TempDir dir;
  UnitTable t;
  t.open_or_stop(99, "zel_responses.txt", FileStatus::unknown);
  t.write_line(99, "line 1");
  EXPECT_EQ(t.open(99, "zel_responses.txt", FileStatus::unknown), IoStatus::ok);
  t.write_line(99, "line 2");
  t.close(99);
  EXPECT_EQ(read_file("zel_responses.txt"), "line 1\nline 2\n");
}

TEST(Units, ReadingAUnitThatIsNotOpenIsAnIoError) {
  TempDir dir;
  UnitTable t;
  std::string_view rec;
  try {
    t.read_record(12, rec);
    FAIL();
  } catch (const Stop& s) {
    EXPECT_EQ(s.exit_status(), 2);
  }
}

// Records wait in a buffer: a full disk shows when the unit is closed, and the close says so.
TEST(Units, AFullDiskEndsTheRunAtTheCloseWithTheUnitAndFile) {
  TempDir dir;
  UnitTable t;
  ASSERT_EQ(t.open(7, "/dev/full", FileStatus::replace), IoStatus::ok);
  t.write_line(7, "a record that never reaches the disk");
  try {
    t.close(7);
    FAIL() << "the close did not stop the run";
  } catch (const Stop& s) {
    EXPECT_EQ(s.exit_status(), 2);
    EXPECT_STREQ(s.what(),
                 "I/O error: write failed (No space left on device) unit 7, file /dev/full");
  }
  EXPECT_FALSE(t.is_open(7));
}

// A device has no tail to cut: writing to it is no error in itself.
TEST(Units, DevicesTakeRecordsLikeFiles) {
  TempDir dir;
  UnitTable t;
  ASSERT_EQ(t.open(8, "/dev/null", FileStatus::unknown), IoStatus::ok);
  t.write_line(8, "gone");
  EXPECT_EQ(t.try_write_line(8, "gone too"), 0);
  t.close(8);
}

// A write whose status the caller tests reaches the file at once, or gives the system's error.
TEST(Units, ATestedWriteReachesTheFileAtOnceOrGivesTheError) {
  TempDir dir;
  UnitTable t;
  EXPECT_EQ(t.try_write_line(9, "first"), 0);
  EXPECT_EQ(read_file("fort.9"), "first\n");
  ASSERT_EQ(t.open(10, "/dev/full", FileStatus::unknown), IoStatus::ok);
  EXPECT_EQ(t.try_write_line(10, "lost"), ENOSPC);
}

}  // namespace
}  // namespace zel
