#include "runtime/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "runtime/stop.h"
#include "runtime/text.h"

namespace zel {

namespace {

constexpr std::size_t kBlock = 1 << 20;  // read and write buffers of 1 MiB

std::string fort_name(int unit) {
  return "fort." + std::to_string(unit);
}

}  // namespace

std::string describe_unit(int unit, std::string_view file) {
  return "unit " + std::to_string(unit) + ", file " + std::string(file);
}

std::string open_failure_text(int unit, std::string_view file, std::string_view why) {
  return "I/O error: cannot open (" + std::string(why) + ") " + describe_unit(unit, file);
}

std::string stop_text_with_open_failure(std::string_view text, int unit, std::string_view file,
                                        std::string_view why) {
  return std::string(text) + "\n" + open_failure_text(unit, file, why);
}

// A file connected to a unit. It reads through a buffer of whole blocks and writes through
// another; `offset_` is the file position of the first byte in the read buffer. Switching from
// reading to writing truncates the file at the logical position, which gives the sequential
// semantics of the table: a write replaces everything that followed. Every operation that can
// fail returns false with errno telling why.
class Unit : public RecordSource {
 public:
  Unit(int number, std::string name, int fd, bool read_only, FieldChecks checks)
      : number_(number), name_(std::move(name)), fd_(fd), read_only_(read_only), checks_(checks) {
    struct stat st;
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (checks_ == FieldChecks::none) wbuf_.flaws.ignore();
  }
  ~Unit() override { close(true); }

  const std::string& name() const { return name_; }

  IoStatus next_record(std::string_view& record) override {
    if (writing_ && !flush()) return IoStatus::error;
    writing_ = false;
    const bool first = offset_ == 0 && rpos_ == 0;
    for (;;) {
      std::size_t nl = rbuf_.find('\n', rpos_);
      if (nl != std::string::npos) {
        record = without_cr(std::string_view(rbuf_).substr(rpos_, nl - rpos_));
        rpos_ = nl + 1;
        break;
      }
      if (eof_) {
        if (rpos_ >= rbuf_.size()) return IoStatus::end_of_file;
        record = without_cr(std::string_view(rbuf_).substr(rpos_));  // last line, no line end
        rpos_ = rbuf_.size();
        break;
      }
      if (!fill()) return IoStatus::error;
    }
    if (first) record = without_bom(record);
    ++records_read_;
    return IoStatus::ok;
  }

  std::string describe() const override { return describe_unit(number_, name_); }
  std::int64_t line_number() const override { return records_read_; }

  bool at_end() {
    for (;;) {
      if (rpos_ < rbuf_.size()) return false;
      if (eof_) return true;
      if (!fill()) return true;
    }
  }

  std::int64_t size() const {
    struct stat st;
    if (!regular_ || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
  }

  // Appends to the write buffer; false when the file may not be written.
  bool append(const CheckedText& text) {
    CheckedText* b = checked_buffer();
    if (!b) return false;
    b->append(text);
    return true;
  }

  // The write buffer, after the switch to writing; null when the file may not be written. The
  // flaws of its fields lie at offsets into its text.
  CheckedText* checked_buffer() {
    if (read_only_) {
      errno = EACCES;
      return nullptr;
    }
    if (!writing_) {
      if (!truncate_here()) return nullptr;
      writing_ = true;
    }
    return &wbuf_;
  }

  bool commit() { return wbuf_.text.size() < kBlock || flush(); }

  // Writes the buffer out. A value that is not finite never reaches the file, even where no stop
  // reports it (see settle_flaws); the fields of asterisks written go into the file's account.
  bool flush() {
    cut_at_not_finite();
    std::string& text = wbuf_.text;
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        wbuf_.clear();  // what cannot be written is reported now, and only once
        return false;
      }
      done += static_cast<std::size_t>(n);
      wstart_ += n;
    }
    account_stars(wstart_ - static_cast<std::int64_t>(text.size()));
    wbuf_.clear();
    return true;
  }

  // A value that is not finite in the buffer: the buffer is cut at the start of its line, the
  // lines before it are written, and the text that stops the run is returned, naming the file and
  // the place of the value.
  std::optional<std::string> settle_flaws() {
    std::optional<std::string> stop = cut_at_not_finite();
    if (stop) flush();  // the lines before it; the stop is the failure to report
    return stop;
  }

  // Only a value that is not finite needs settling before a commit.
  bool holds_not_finite() const {
    return wbuf_.flaws.first_not_finite().has_value() && checks_ != FieldChecks::none;
  }

  // The line that reports the fields of asterisks of the file, once it is closed; empty when
  // there are none.
  const std::string& star_notice() const { return star_notice_; }

  bool rewind() {
    const bool flushed = flush();
    writing_ = false;
    rbuf_.clear();
    rpos_ = 0;
    offset_ = 0;
    records_read_ = 0;
    eof_ = false;
    if (regular_) ::lseek(fd_, 0, SEEK_SET);
    return flushed;
  }

  bool close(bool keep) {
    if (fd_ < 0) return true;
    bool ok = flush();
    if (ok && keep && stars_ > 0) star_notice_ = describe_stars();
    int error = ok ? 0 : errno;
    if (::close(fd_) != 0 && ok) {
      ok = false;
      error = errno;
    }
    fd_ = -1;
    if (!keep) ::unlink(name_.c_str());
    errno = error;
    return ok;
  }

 private:
  // Reads the next block into the buffer, dropping the records already taken. A block is never
  // larger than what is left of a file (and one byte, to meet its end): the buffer is not
  // cleared beyond it, so a small file costs no large buffer.
  bool fill() {
    rbuf_.erase(0, rpos_);
    offset_ += static_cast<off_t>(rpos_);
    rpos_ = 0;
    const std::size_t old = rbuf_.size();
    const std::size_t want = block_to_read(old);
    rbuf_.resize(old + want);
    ssize_t n;
    do {
      n = ::read(fd_, rbuf_.data() + old, want);
    } while (n < 0 && errno == EINTR);
    rbuf_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n == 0) eof_ = true;
    return n >= 0;
  }

  std::size_t block_to_read(std::size_t buffered) const {
    struct stat st;
    if (!regular_ || ::fstat(fd_, &st) != 0) return kBlock;
    const off_t left = st.st_size - offset_ - static_cast<off_t>(buffered);
    return left < 0 ? 1 : std::min(kBlock, static_cast<std::size_t>(left) + 1);
  }

  // "Warning: new_shd.r2c holds 12 fields of asterisks, values too wide for their fields; the
  // first at line 71, column 3733, for the value 1000986".
  std::string describe_stars() const {
    const std::string where = place_of(first_star_->at) + ", for the value " + first_star_->value;
    const std::string head = "Warning: " + name_ + " holds " + std::to_string(stars_);
    if (stars_ == 1)
      return head + " field of asterisks, a value too wide for its field, at " + where;
    return head + " fields of asterisks, values too wide for their fields; the first at " + where;
  }

  // Cuts the buffer at the start of the line of its first value that is not finite, if it has
  // one, and returns the text that stops the run there. A file checked for nothing keeps it.
  std::optional<std::string> cut_at_not_finite() {
    const std::optional<FieldFlaw> bad = wbuf_.flaws.first_not_finite();
    if (!bad || checks_ == FieldChecks::none) return std::nullopt;
    const std::string place = place_of(wstart_ + bad->at);
    const std::size_t line_end = wbuf_.text.rfind('\n', static_cast<std::size_t>(bad->at));
    const std::size_t kept = line_end == std::string::npos ? 0 : line_end + 1;
    wbuf_.cut(kept);
    return "Program aborted: a value that is not a finite number (" + bad->value +
           ") would be written to " + name_ + " at " + place;
  }

  // The fields of asterisks of the buffer just written from file position `at`, counted for a
  // file that names them, the first kept at its file position.
  void account_stars(std::int64_t at) {
    const FieldFlaws& flaws = wbuf_.flaws;
    if (flaws.stars() == 0 || checks_ != FieldChecks::name_stars) return;
    if (stars_ == 0)
      first_star_ = FieldFlaw{at + flaws.first_star()->at, flaws.first_star()->value};
    stars_ += flaws.stars();
  }

  // "line 12, column 5" of the byte at file position `at`, which the file or the write buffer
  // holds; "byte 812" when the file cannot be read back (a device or a pipe).
  std::string place_of(std::int64_t at) const {
    std::int64_t lines = 0, line_start = 0;
    auto scan = [&](const char* p, std::size_t n, std::int64_t base) {
      for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', p + n - q)));) {
        ++lines;
        ++q;
        line_start = base + (q - p);
      }
    };
    const std::int64_t in_file = std::min(at, wstart_);
    std::string block;
    for (std::int64_t done = 0; done < in_file;) {
      block.resize(static_cast<std::size_t>(std::min<std::int64_t>(kBlock, in_file - done)));
      const ssize_t n = regular_ ? ::pread(fd_, block.data(), block.size(), done) : -1;
      if (n <= 0) return "byte " + std::to_string(at + 1);
      scan(block.data(), static_cast<std::size_t>(n), done);
      done += n;
    }
    if (at > wstart_) {
      const auto buffered = static_cast<std::int64_t>(wbuf_.text.size());
      scan(wbuf_.text.data(), static_cast<std::size_t>(std::min(at - wstart_, buffered)), wstart_);
    }
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(at - line_start + 1);
  }

  // Cuts the file at the position after the last record read, where the next write goes. A
  // device or a pipe has no position to cut at: writes simply go to it. What the file held from
  // there on leaves its account of fields: a file that is written is cut at its start, by a
  // rewind, so that its account starts anew.
  bool truncate_here() {
    off_t pos = offset_ + static_cast<off_t>(rpos_);
    rbuf_.clear();
    rpos_ = 0;
    offset_ = pos;
    eof_ = true;
    wstart_ = pos;
    if (first_star_ && first_star_->at >= pos) {
      stars_ = 0;
      first_star_.reset();
    }
    if (!regular_) return true;
    return ::ftruncate(fd_, pos) == 0 && ::lseek(fd_, pos, SEEK_SET) == pos;
  }

  int number_;
  std::string name_;
  int fd_;
  bool read_only_;
  FieldChecks checks_;
  bool regular_ = false;
  std::string rbuf_;
  CheckedText wbuf_;
  std::int64_t wstart_ = 0;  // the file position of the write buffer's first byte
  std::size_t rpos_ = 0;
  off_t offset_ = 0;
  std::int64_t records_read_ = 0;  // since the open or the last rewind
  bool eof_ = false;
  bool writing_ = false;
  // The fields of asterisks written to the file: how many, and the first at its file position.
  std::int64_t stars_ = 0;
  std::optional<FieldFlaw> first_star_;
  std::string star_notice_;
};

namespace {

// The unit layer's message for a write to `u` that failed with errno.
std::string write_failure_text(const Unit& u) {
  return std::string("I/O error: write failed (") + std::strerror(errno) + ") " + u.describe();
}

[[noreturn]] void write_failure(const Unit& u) {
  stop_io(write_failure_text(u));
}

}  // namespace

// Settles the flaws of the unit's buffer; returns the stop for a value that is not finite. The run
// has one such stop, the first: a buffer that holds another later is cut before it in silence.
std::optional<std::string> UnitTable::settle(Unit& u) {
  std::optional<std::string> stop = u.settle_flaws();
  if (!stop || stopped_at_not_finite_) return std::nullopt;
  stopped_at_not_finite_ = true;
  return stop;
}

void UnitTable::settle_or_stop(Unit& u) {
  if (std::optional<std::string> stop = settle(u)) stop_run(*stop);
}

// Commits the unit's buffer, settling its flaws first as far as the commit needs.
void UnitTable::commit_or_fail(Unit& u) {
  if (u.holds_not_finite()) settle_or_stop(u);
  if (!u.commit()) write_failure(u);
}

void UnitTable::check_fields(std::string_view file, FieldChecks checks) {
  checks_.insert_or_assign(std::string(trim_right(file)), checks);
}

UnitTable::UnitTable() = default;

UnitTable::~UnitTable() {
  bool not_finite = false;
  close_every_unit(not_finite);
}

IoStatus UnitTable::open(int unit, std::string_view name, FileStatus status, std::string* message) {
  return open_file(unit, name, status, /*read_only_allowed=*/true, message);
}

IoStatus UnitTable::open_file(int unit, std::string_view name, FileStatus status,
                              bool read_only_allowed, std::string* message) {
  std::string file(trim_right(name));
  auto it = units_.find(unit);
  if (it != units_.end()) {
    if (it->second->name() == file) return IoStatus::ok;
    close(unit);
  }
  int flags = O_RDWR | O_CLOEXEC;
  if (status != FileStatus::old_file) flags |= O_CREAT;
  if (status == FileStatus::replace) flags |= O_TRUNC;
  int fd = file.empty() ? -1 : ::open(file.c_str(), flags, 0644);
  bool read_only = false;
  if (fd < 0 && errno == EACCES && read_only_allowed && status != FileStatus::replace) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    read_only = fd >= 0;
    if (fd < 0) errno = EACCES;
  }
  if (fd < 0) {
    if (message) {
      *message = file.empty() ? std::string("empty file name") : std::strerror(errno);
    }
    return IoStatus::error;
  }
  const auto checks = checks_.find(file);
  units_[unit] = std::make_unique<Unit>(
      unit, file, fd, read_only,
      checks == checks_.end() ? FieldChecks::refuse_not_finite : checks->second);
  return IoStatus::ok;
}

void UnitTable::open_or_stop(int unit, std::string_view name, FileStatus status) {
  std::string why;
  if (open(unit, name, status, &why) != IoStatus::ok) {
    stop_io(open_failure_text(unit, trim_right(name), why));
  }
}

void UnitTable::close(int unit, bool keep) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  std::unique_ptr<Unit> u = std::move(it->second);
  units_.erase(it);
  const std::optional<std::string> stop = settle(*u);
  const bool closed = u->close(keep);
  keep_star_notice(*u);
  if (stop) stop_run(*stop);
  if (!closed) write_failure(*u);
}

void UnitTable::keep_star_notice(const Unit& u) {
  std::erase_if(star_notices_, [&](const auto& n) { return n.first == u.name(); });
  if (!u.star_notice().empty()) star_notices_.emplace_back(u.name(), u.star_notice());
}

std::string UnitTable::star_notices() const {
  std::string lines;
  for (const auto& [name, notice] : star_notices_) (lines += notice) += '\n';
  if (!lines.empty()) lines.pop_back();
  return lines;
}

void UnitTable::rewind(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  settle_or_stop(*it->second);
  if (!it->second->rewind()) write_failure(*it->second);
}

bool UnitTable::is_open(int unit) const {
  return units_.count(unit) != 0;
}

bool UnitTable::at_end(int unit) {
  auto it = units_.find(unit);
  return it == units_.end() || it->second->at_end();
}

std::string UnitTable::file_name(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? std::string() : it->second->name();
}

std::int64_t UnitTable::file_size(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? -1 : it->second->size();
}

bool UnitTable::exists(std::string_view name) {
  std::string file(trim_right(name));
  struct stat st;
  return !file.empty() && ::stat(file.c_str(), &st) == 0;
}

bool UnitTable::same_file(std::string_view a, std::string_view b) {
  const std::string fa(trim_right(a)), fb(trim_right(b));
  struct stat sa, sb;
  if (fa.empty() || fb.empty()) return false;
  if (::stat(fa.c_str(), &sa) != 0 || ::stat(fb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

RecordSource& UnitTable::source(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) {
    stop_io("I/O error: read from a unit that is not open, " +
            describe_unit(unit, fort_name(unit)));
  }
  return *it->second;
}

IoStatus UnitTable::read_record(int unit, std::string_view& record) {
  return source(unit).next_record(record);
}

// A unit written without being opened goes to its fort file, which must then be writable.
Unit& UnitTable::unit_for_write(int unit) {
  auto it = units_.find(unit);
  if (it != units_.end()) return *it->second;
  std::string why;
  const std::string name = fort_name(unit);
  if (open_file(unit, name, FileStatus::unknown, /*read_only_allowed=*/false, &why) !=
      IoStatus::ok) {
    stop_io(open_failure_text(unit, name, why));
  }
  return *units_.at(unit);
}

void UnitTable::write(int unit, const CheckedText& text) {
  Unit& u = unit_for_write(unit);
  if (!u.append(text)) write_failure(u);
  commit_or_fail(u);
}

CheckedText& UnitTable::checked_buffer(int unit) {
  Unit& u = unit_for_write(unit);
  CheckedText* b = u.checked_buffer();
  if (!b) write_failure(u);
  return *b;
}

void UnitTable::commit(int unit) {
  commit_or_fail(unit_for_write(unit));
}

int UnitTable::try_write(int unit, const CheckedText& text) {
  Unit& u = unit_for_write(unit);
  if (u.append(text)) {
    settle_or_stop(u);
    if (u.flush()) return 0;
  }
  return errno != 0 ? errno : EIO;
}

void UnitTable::flush_all() {
  for (auto& [n, u] : units_) {
    settle_or_stop(*u);
    if (!u->flush()) write_failure(*u);
  }
}

// Closes every unit; returns the first failure, and tells whether it is a value that is not
// finite.
std::string UnitTable::close_every_unit(bool& not_finite) {
  std::string failure;
  not_finite = false;
  for (auto& [n, u] : units_) {
    const std::optional<std::string> stop = settle(*u);
    if (stop && failure.empty()) {
      failure = *stop;
      not_finite = true;
    }
    if (!u->close(true) && failure.empty()) failure = write_failure_text(*u);
    keep_star_notice(*u);
  }
  units_.clear();
  return failure;
}

void UnitTable::close_all() {
  bool not_finite = false;
  const std::string failure = close_every_unit(not_finite);
  if (failure.empty()) return;
  if (not_finite) stop_run(failure);
  stop_io(failure);
}

}  // namespace zel
