#include "runtime/units.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "runtime/layout.h"
#include "runtime/stop.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace zel {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Texts with no numbers, as the unit layer takes them.
CheckedText text(std::string t) {
  return {std::move(t), {}};
}
CheckedText line(std::string_view record) {
  return text(std::string(record) + "\n");
}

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
    t.write(39, line(" ERROR: grid does not drain"));
    t.write(39, line("second"));
    EXPECT_TRUE(t.is_open(39));
  }
  EXPECT_EQ(read_file("fort.39"), " ERROR: grid does not drain\nsecond\n");
  EXPECT_FALSE(std::filesystem::exists("fort.1004"));
}

TEST(Units, FortFileKeepsItsLinesWhenTheRunStops) {
  TempDir dir;
  try {
    UnitTable t;
    t.write(1004, line("1 2"));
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
  t.write(99, line("new"));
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
  t.write(99, line("x"));
  t.close(99);
  EXPECT_EQ(read_file("a.txt"), "1\n2\nx\n");
}

// Records formatted in the unit's own buffer behave as written ones: they replace what follows the
// last record read, and a full block goes to the file at the commit.
TEST(Units, RecordsFormattedInTheBufferAreWrittenLikeOthers) {
  TempDir dir;
  write_file("a.txt", "1\n2\n3\n");
  UnitTable t;
  t.open_or_stop(99, "a.txt", FileStatus::old_file);
  std::string_view rec;
  ASSERT_EQ(t.read_record(99, rec), IoStatus::ok);
  t.checked_buffer(99).text += "x\n";
  t.commit(99);
  EXPECT_EQ(read_file("a.txt"), "1\n") << "a small buffer waits";
  const std::string block((1 << 20) - 1, 'y');
  t.checked_buffer(99).text += block + "\n";
  t.commit(99);
  EXPECT_EQ(read_file("a.txt"), "1\nx\n" + block + "\n");
  t.write(99, line("z"));
  t.close(99);
  EXPECT_EQ(read_file("a.txt"), "1\nx\n" + block + "\nz\n");
}

TEST(Units, RewindThenRewriteLeavesNoStaleTail) {
  TempDir dir;
  UnitTable t;
  t.open_or_stop(99, "a.txt", FileStatus::unknown);
  t.write(99, line("a long first version"));
  t.write(99, line("with two lines"));
  t.rewind(99);
  EXPECT_EQ(read_all(t, 99), "a long first version|with two lines|");
  t.rewind(99);
  t.write(99, line("short"));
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

// A unit counts the records it has read, from the start of the file: a rewind starts anew.
TEST(Units, CountTheLinesReadSinceTheOpenOrTheRewind) {
  TempDir dir;
  write_file("a.txt", "one\ntwo\nthree\n");
  UnitTable t;
  t.open_or_stop(31, "a.txt", FileStatus::old_file);
  RecordSource& src = t.source(31);
  std::string_view rec;
  ASSERT_EQ(src.next_record(rec), IoStatus::ok);
  ASSERT_EQ(src.next_record(rec), IoStatus::ok);
  EXPECT_EQ(src.line_number(), 2);
  t.rewind(31);
  EXPECT_EQ(src.line_number(), 0);
  ASSERT_EQ(src.next_record(rec), IoStatus::ok);
  EXPECT_EQ(rec, "one");
  EXPECT_EQ(src.line_number(), 1);
}

TEST(Units, LargeFilesReadAcrossBufferBlocks) {
  TempDir dir;
  {
    UnitTable t;
    for (int i = 0; i < 300000; ++i) t.write(41, line(std::to_string(i) + " value"));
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
  t.write(99, line("line 1"));
  EXPECT_EQ(t.open(99, "zel_responses.txt", FileStatus::unknown), IoStatus::ok);
  t.write(99, line("line 2"));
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

TEST(Units, AByteOrderMarkIsSkippedAtTheStartOfAFileOnly) {
  TempDir dir;
  write_file("a.txt", "\xEF\xBB\xBF:Projection UTM\r\n\xEF\xBB\xBFkept\n");
  UnitTable t;
  t.open_or_stop(31, "a.txt", FileStatus::old_file);
  EXPECT_EQ(read_all(t, 31), ":Projection UTM|\xEF\xBB\xBFkept|");
  t.rewind(31);
  EXPECT_EQ(read_all(t, 31), ":Projection UTM|\xEF\xBB\xBFkept|") << "read again from the top";
}

// Ends of a unit whose last records cannot be written: each is an I/O error naming the unit and
// the file, never a silent short file. /dev/full takes every write and fails it at the flush.
TEST(Units, AFailedLastFlushEndsTheRunNamingTheUnitAndFile) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/full", "zel_info.txt");
  const std::vector<std::pair<const char*, std::function<void(UnitTable&)>>> ends = {
      {"close", [](UnitTable& t) { t.close(51); }},
      {"close_all", [](UnitTable& t) { t.close_all(); }},
      {"flush_all", [](UnitTable& t) { t.flush_all(); }},
      {"rewind", [](UnitTable& t) { t.rewind(51); }},
      {"a write past the buffer",
       [](UnitTable& t) { t.write(51, text(std::string(2 << 20, 'x'))); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    UnitTable t;
    t.open_or_stop(51, "zel_info.txt", FileStatus::replace);
    t.write(51, line("a short run log"));
    try {
      end(t);
      ADD_FAILURE() << "no stop";
    } catch (const Stop& s) {
      EXPECT_EQ(s.kind(), Ending::io_error);
      EXPECT_STREQ(s.what(),
                   "I/O error: write failed (No space left on device) unit 51, file zel_info.txt");
    }
    t.close_all();  // reported once: nothing is left to fail again
  }
}

TEST(Units, CloseAllClosesEveryUnitBeforeReportingAFailure) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/full", "full.txt");
  UnitTable t;
  t.write(39, line("first"));
  t.open_or_stop(40, "full.txt", FileStatus::unknown);
  t.write(40, line("lost"));
  t.write(41, line("last"));
  EXPECT_THROW(t.close_all(), Stop);
  EXPECT_FALSE(t.is_open(39) || t.is_open(40) || t.is_open(41));
  EXPECT_EQ(read_file("fort.39"), "first\n");
  EXPECT_EQ(read_file("fort.41"), "last\n");
}

TEST(Units, DevicesAreWrittenWithoutCuttingThem) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/null", "ssdata.out");
  UnitTable t;
  t.open_or_stop(38, "ssdata.out", FileStatus::unknown);
  t.write(38, line("discarded"));
  EXPECT_EQ(t.file_size(38), -1);
  t.close(38);
}

TEST(Units, FileSizeAndSameFile) {
  TempDir dir;
  write_file("dora.map", "12345\n");
  std::filesystem::create_symlink("dora.map", "link.map");
  std::filesystem::create_hard_link("dora.map", "hard.map");
  std::filesystem::create_directory("sub");
  UnitTable t;
  t.open_or_stop(31, "dora.map", FileStatus::old_file);
  EXPECT_EQ(t.file_size(31), 6);
  EXPECT_EQ(t.file_size(32), -1);
  for (const char* other : {"dora.map", "./dora.map", "link.map", "hard.map", "sub/../dora.map "})
    EXPECT_TRUE(UnitTable::same_file("dora.map", other)) << other;
  for (const char* other : {"missing.map", "sub", ""})
    EXPECT_FALSE(UnitTable::same_file("dora.map", other)) << other;
  EXPECT_FALSE(UnitTable::same_file("missing.map", "missing.map"));
}

// A file that may not be written: one opened by name is read, and a write to it fails naming the
// reason; a unit written without being opened must be able to write its fort file.
TEST(UnitsDeathTest, AFileThatMayNotBeWrittenFailsWithPermissionDenied) {
  auto write_to = [](bool opened_by_name, bool in_place = false) {
    test::become_unprivileged();
    int status = 0;
    {
      TempDir dir;
      write_file("fort.1004", "kept\n");
      ::chmod("fort.1004", 0444);
      UnitTable t;
      try {
        if (opened_by_name) {
          t.open_or_stop(1004, "fort.1004", FileStatus::unknown);
          std::string_view rec;
          if (t.read_record(1004, rec) != IoStatus::ok || rec != "kept") status = 3;
        }
        if (in_place) {
          t.checked_buffer(1004).text += "1 2\n";
        } else {
          t.write(1004, line("1 2"));
        }
      } catch (const Stop& s) {
        std::fprintf(stderr, "%s\n", s.what());
        status = s.exit_status();
      }
    }
    std::_Exit(status);
  };
  EXPECT_EXIT(write_to(true), testing::ExitedWithCode(2),
              "I/O error: write failed \\(Permission denied\\) unit 1004, file fort.1004");
  EXPECT_EXIT(write_to(false), testing::ExitedWithCode(2),
              "I/O error: cannot open \\(Permission denied\\) unit 1004, file fort.1004");
  EXPECT_EXIT(write_to(true, true), testing::ExitedWithCode(2),
              "I/O error: write failed \\(Permission denied\\) unit 1004, file fort.1004");
}

// Records wait in a buffer: a full disk shows when the unit is closed, and the close says so.
TEST(Units, AFullDiskEndsTheRunAtTheCloseWithTheUnitAndFile) {
  TempDir dir;
  UnitTable t;
  ASSERT_EQ(t.open(7, "/dev/full", FileStatus::replace), IoStatus::ok);
  t.write(7, line("a record that never reaches the disk"));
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
  t.write(8, line("gone"));
  EXPECT_EQ(t.try_write(8, line("gone too")), 0);
  t.close(8);
}

// A write whose status the caller tests reaches the file at once, or gives the system's error.
TEST(Units, ATestedWriteReachesTheFileAtOnceOrGivesTheError) {
  TempDir dir;
  UnitTable t;
  EXPECT_EQ(t.try_write(9, line("first")), 0);
  EXPECT_EQ(read_file("fort.9"), "first\n");
  ASSERT_EQ(t.open(10, "/dev/full", FileStatus::unknown), IoStatus::ok);
  EXPECT_EQ(t.try_write(10, line("lost")), ENOSPC);
}

// ---------------------------------------------------------------------------------------------
// Checked texts: the files that other programs read.

// One line of a checked write: a label, then a value in F6.1.
CheckedText value_line(std::string_view label, float v) {
  return format_checked("(A,F6.1)", label, v);
}

// A value that is not finite stops the run before it reaches the file, however it came: the
// file keeps the lines before its line, and the stop names the file, the line and the column.
TEST(Units, AValueThatIsNotFiniteNeverReachesTheFile) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string many_lines = test::repeated("x\n", 600000);  // beyond a written block
  struct Case {
    const char* how;
    std::string before;  // written plainly first
    std::function<void(UnitTable&)> write;
    std::string stop;
    std::string kept;  // of what the write gave, what the file holds after it
  };
  const std::vector<Case> cases = {
      {"a checked write", "a\nb\n",
       [&](UnitTable& t) {
         CheckedText text = value_line("ok ", 1.0f);
         text.append(value_line("bad ", nan));
         t.write(41, text);
       },
       "(NaN) would be written to data.r2c at line 4, column 5", "ok    1.0\n"},
      {"rows in the buffer, committed", many_lines,
       [&](UnitTable& t) {
         CheckedText& b = t.checked_buffer(41);
         append_format(b, "(F4.1)", 1.0f);
         append_format(b, "(A3,F9.1)", "ab ", -inf);
         t.commit(41);
       },
       "(-Infinity) would be written to data.r2c at line 600002, column 4", " 1.0\n"},
      {"rows in the buffer, closed", "",
       [&](UnitTable& t) {
         append_format(t.checked_buffer(41), "(A,F6.1)", "first ", inf);
         t.close(41);
       },
       "(Infinity) would be written to data.r2c at line 1, column 7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    UnitTable t;
    t.open_or_stop(41, "data.r2c", FileStatus::replace);
    t.write(41, text(c.before));
    test::expect_stop([&] { c.write(t); }, Ending::failure,
                      "Program aborted: a value that is not a finite number " + c.stop);
    t.close_all();
    EXPECT_EQ(read_file("data.r2c"), c.before + c.kept);
    EXPECT_EQ(t.star_notices(), "");
  }
}

// Fields of asterisks are counted over all the writes to a file told to name them, and named once
// it is closed, with the place and the value of the first; a file written again from its start is
// counted anew, and other files keep their asterisks without a word.
TEST(Units, FieldsOfAsterisksAreNamedOnceTheFileIsClosed) {
  TempDir dir;
  UnitTable t;
  for (const char* named : {"data.r2c", "table.shd"})
    t.check_fields(named, FieldChecks::name_stars);
  t.open_or_stop(41, "data.r2c", FileStatus::replace);
  t.write(41, text("header\n"));
  t.write(41, value_line("a ", 12345.0f));
  t.write(41, text(std::string(2 << 20, 'x') + "\n"));  // written out before the next
  CheckedText& b = t.checked_buffer(41);
  append_format(b, "(2I3)", 1000, 5);
  t.commit(41);
  t.open_or_stop(36, "table.shd", FileStatus::replace);
  t.write(36, format_checked("(I2,F4.1)", 7, 999.5f));
  t.open_or_stop(37, "plain.shd", FileStatus::replace);
  t.write(37, value_line("", 1.5f));
  t.write(37, value_line("", 12345.0f));
  t.close(41);
  EXPECT_EQ(t.star_notices(),
            "Warning: data.r2c holds 2 fields of asterisks, values too wide for their fields; the "
            "first at line 2, column 3, for the value 12345");
  t.close_all();
  EXPECT_EQ(t.star_notices(),
            "Warning: data.r2c holds 2 fields of asterisks, values too wide for their fields; the "
            "first at line 2, column 3, for the value 12345\n"
            "Warning: table.shd holds 1 field of asterisks, a value too wide for its field, at "
            "line 1, column 3, for the value 999.5");

  UnitTable again;
  again.check_fields("data.r2c", FieldChecks::name_stars);
  again.open_or_stop(41, "data.r2c", FileStatus::replace);
  again.write(41, value_line("a ", 1.0f));
  again.close_all();
  EXPECT_EQ(again.star_notices(), "");
}

// A value that reaches two buffers before either is written out stops the run once, naming the
// file whose write came first; the other buffer is cut before it in silence, at its commit or
// when every unit closes. The fields of asterisks named are those the files hold: not those of
// the lines cut away.
TEST(Units, AValueThatIsNotFiniteStopsTheRunOnceAndTheCountsAreOfTheFilesAsWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const bool second_committed : {true, false}) {
    SCOPED_TRACE(second_committed ? "both committed" : "the second left to the close");
    TempDir dir;
    UnitTable t;
    for (const char* named : {"new.shd", "old.shd"}) t.check_fields(named, FieldChecks::name_stars);
    t.open_or_stop(36, "new.shd", FileStatus::replace);
    t.open_or_stop(37, "old.shd", FileStatus::replace);
    for (int unit : {36, 37}) {
      CheckedText& b = t.checked_buffer(unit);
      append_format(b, "(I5,F5.1)", 123456, 1.0f);     // a field of asterisks that stays
      append_format(b, "(I5,F5.1,I3)", 7, inf, 1000);  // cut with its line, asterisks and all
      append_format(b, "(I5)", 100000);                // after the cut: never written
    }
    test::expect_stop([&] { t.commit(36); }, Ending::failure,
                      "Program aborted: a value that is not a finite number (Infinity) would be "
                      "written to new.shd at line 2, column 6");
    if (second_committed) t.commit(37);
    t.close_all();
    for (const char* file : {"new.shd", "old.shd"}) EXPECT_EQ(read_file(file), "*****  1.0\n");
    EXPECT_EQ(t.star_notices(),
              "Warning: new.shd holds 1 field of asterisks, a value too wide for its field, at "
              "line 1, column 1, for the value 123456\n"
              "Warning: old.shd holds 1 field of asterisks, a value too wide for its field, at "
              "line 1, column 1, for the value 123456");
  }
}

// The run log shows every value as it came: it takes a value that is not finite, and its fields
// of asterisks, without a word. Every other file refuses the value, whether or not it names its
// asterisks.
TEST(Units, OnlyAFileCheckedForNothingTakesAValueThatIsNotFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TempDir dir;
  UnitTable t;
  t.check_fields("log.txt", FieldChecks::none);
  t.open_or_stop(51, "log.txt", FileStatus::replace);
  t.write(51, value_line("a ", nan) + value_line("b ", 12345.0f));
  append_format(t.checked_buffer(51), "(A2,F6.1)", "c ", nan);  // edited straight into the buffer
  t.commit(51);
  test::expect_stop([&] { t.write(98, value_line("c ", nan)); }, Ending::failure,
                    "Program aborted: a value that is not a finite number (NaN) would be written "
                    "to fort.98 at line 1, column 3");
  t.close_all();
  EXPECT_EQ(read_file("log.txt"), "a    NaN\nb ******\nc    NaN\n");
  EXPECT_EQ(read_file("fort.98"), "");
  EXPECT_EQ(t.star_notices(), "");
}

}  // namespace
}  // namespace zel
