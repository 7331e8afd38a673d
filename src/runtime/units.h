// The unit table: numbered units connected to files by name. Reads and writes are sequential;
// the first write after an open, a rewind or a read replaces whatever followed in the file, so a
// file rewritten from its start never keeps a stale tail. A write to a unit that is not open
// creates "fort.NN" in the working folder at that first write. Records have no length limit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/checked_text.h"
#include "runtime/records.h"

namespace zel {

// How the fields written to a file are checked.
enum class FieldChecks {
  refuse_not_finite,  // a value that is not finite ends the run before it reaches the file
  name_stars,         // that too, and the fields of asterisks are named at the end of the run
  none,               // neither: a file that shows every value as it came
};

enum class FileStatus {
  old_file,  // must exist
  unknown,   // created when missing; an existing file is left as it is
  replace,   // created when missing; an existing file is emptied
};

class Unit;

class UnitTable {
 public:
  UnitTable();
  ~UnitTable();  // flushes and closes every unit; failures there go unreported (call close_all)
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Connects `unit` to the file `name` (trailing blanks ignored). Opening a unit on the file it
  // is already connected to keeps that connection; a unit connected elsewhere is closed first.
  // A file that may not be written is still opened for reading (status replace excepted); a
  // write to it then fails with "Permission denied". On failure returns error and, when
  // `message` is given, the reason.
  IoStatus open(int unit, std::string_view name, FileStatus status, std::string* message = nullptr);
  // The same, ending the run with the unit layer's error on failure.
  void open_or_stop(int unit, std::string_view name, FileStatus status);
  // Closing a unit that is not open does nothing. The unit's last records are written out
  // first; a failure there ends the run with the unit layer's error.
  void close(int unit, bool keep = true);
  void rewind(int unit);
  bool is_open(int unit) const;
  // True when no record is left to read on the unit.
  bool at_end(int unit);
  // The name of the file connected to the unit ("" when not open).
  std::string file_name(int unit) const;
  // The size in bytes of the file connected to the unit; -1 when the unit is not open or its
  // file has no size (a pipe, a device).
  std::int64_t file_size(int unit) const;
  static bool exists(std::string_view name);
  // True when both names lead to one existing file (through links or another spelling too).
  static bool same_file(std::string_view a, std::string_view b);

  // The unit as a source of records for the readers; a unit that is not open ends the run with
  // the unit layer's error.
  RecordSource& source(int unit);
  IoStatus read_record(int unit, std::string_view& record);

  // Every file is checked with refuse_not_finite unless told otherwise here, by its name, before
  // a unit is connected to it.
  void check_fields(std::string_view file, FieldChecks checks);

  // Writes `text`, which holds whole records each ended by '\n'. A value that is not finite ends
  // the run before it reaches the file, naming the file and the place; the lines before it are
  // written.
  void write(int unit, const CheckedText& text);
  // The write buffer of `unit`, for records formatted in place: append whole records to it, then
  // call commit(unit), which settles the flaws of its fields as write() does and hands the buffer
  // to the file once it holds a block. The reference holds until the next operation on the unit.
  CheckedText& checked_buffer(int unit);
  void commit(int unit);
  // Writes `text` and pushes it to the file at once; returns 0, or the system's error number when
  // the write fails (the run goes on, for a caller that tests the status).
  int try_write(int unit, const CheckedText& text);

  // Both end the run with the unit layer's error when a unit's records cannot be written out, and
  // with the stop for a value that is not finite that a buffer still holds (unless the run has
  // had that stop already); close_all closes every unit before it reports the first failure.
  void flush_all();
  void close_all();

  // One line for each file told to name its fields of asterisks, closed so far, that holds such
  // fields: how many, and the place and value of the first, as the file stands on disk
  // ("Warning: new_shd.r2c holds 3 fields of asterisks, ...").
  // Lines are separated by '\n'; empty when no file holds such fields.
  std::string star_notices() const;

 private:
  IoStatus open_file(int unit, std::string_view name, FileStatus status, bool read_only_allowed,
                     std::string* message);
  Unit& unit_for_write(int unit);
  std::optional<std::string> settle(Unit& u);
  void settle_or_stop(Unit& u);
  void commit_or_fail(Unit& u);
  std::string close_every_unit(bool& not_finite);
  void keep_star_notice(const Unit& u);
  std::map<int, std::unique_ptr<Unit>> units_;
  std::map<std::string, FieldChecks, std::less<>> checks_;         // by file name
  std::vector<std::pair<std::string, std::string>> star_notices_;  // by file name
  bool stopped_at_not_finite_ = false;  // the run's one stop for a value that is not finite
};

// "unit 99, file zel_responses.txt" for the error messages of the unit layer.
std::string describe_unit(int unit, std::string_view file);
// "I/O error: cannot open (Permission denied) unit 51, file zel_info.txt": the unit layer's
// message for an open that failed for the reason `why`.
std::string open_failure_text(int unit, std::string_view file, std::string_view why);
// A stop text of the program's own, then on a line of its own the unit layer's message for the
// failed open: the text tells where the run stopped, the message which file failed and why.
std::string stop_text_with_open_failure(std::string_view text, int unit, std::string_view file,
                                        std::string_view why);

}  // namespace zel
