#include "runtime/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// A file connected to a unit. It reads through a buffer of whole blocks and writes through
// another; `offset_` is the file position of the first byte in the read buffer. Switching from
// reading to writing truncates the file at the logical position, which gives the sequential
// semantics of the table: a write replaces everything that followed.
class Unit : public RecordSource {
 public:
  Unit(int number, std::string name, int fd) : number_(number), name_(std::move(name)), fd_(fd) {
    struct stat st;
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  }
  ~Unit() override { close(true); }

  const std::string& name() const { return name_; }

  IoStatus next_record(std::string_view& record) override {
    if (writing_ && !flush()) return IoStatus::error;
    writing_ = false;
    for (;;) {
      std::size_t nl = rbuf_.find('\n', rpos_);
      if (nl != std::string::npos) {
        record = without_cr(std::string_view(rbuf_).substr(rpos_, nl - rpos_));
        rpos_ = nl + 1;
        return IoStatus::ok;
      }
      if (eof_) {
        if (rpos_ >= rbuf_.size()) return IoStatus::end_of_file;
        record = without_cr(std::string_view(rbuf_).substr(rpos_));  // last line, no line end
        rpos_ = rbuf_.size();
        return IoStatus::ok;
      }
      if (!fill()) return IoStatus::error;
    }
  }

  std::string describe() const override { return describe_unit(number_, name_); }

  bool at_end() {
    for (;;) {
      if (rpos_ < rbuf_.size()) return false;
      if (eof_) return true;
      if (!fill()) return true;
    }
  }

  bool write(std::string_view text) {
    if (!writing_) {
      if (!truncate_here()) return false;
      writing_ = true;
    }
    wbuf_.append(text);
    return wbuf_.size() < kBlock || flush();
  }

  bool flush() {
    std::size_t done = 0;
    while (done < wbuf_.size()) {
      ssize_t n = ::write(fd_, wbuf_.data() + done, wbuf_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    wbuf_.clear();
    return true;
  }

  void rewind() {
    flush();
    writing_ = false;
    rbuf_.clear();
    rpos_ = 0;
    offset_ = 0;
    eof_ = false;
    ::lseek(fd_, 0, SEEK_SET);
  }

  // False, with errno set, when the system refuses the close.
  bool close(bool keep) {
    if (fd_ < 0) return true;
    flush();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!keep) ::unlink(name_.c_str());
    return closed;
  }

 private:
  // Reads the next block into the buffer, dropping the records already taken.
  bool fill() {
    rbuf_.erase(0, rpos_);
    offset_ += static_cast<off_t>(rpos_);
    rpos_ = 0;
    std::size_t old = rbuf_.size();
    rbuf_.resize(old + kBlock);
    ssize_t n;
    do {
      n = ::read(fd_, rbuf_.data() + old, kBlock);
    } while (n < 0 && errno == EINTR);
    rbuf_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n == 0) eof_ = true;
    return n >= 0;
  }

  // Cuts the file at the position after the last record read, where the next write goes. A
  // device or a pipe has no tail to cut.
  bool truncate_here() {
    off_t pos = offset_ + static_cast<off_t>(rpos_);
    rbuf_.clear();
    rpos_ = 0;
    offset_ = pos;
    eof_ = true;
    if (!regular_) return true;
    return ::ftruncate(fd_, pos) == 0 && ::lseek(fd_, pos, SEEK_SET) == pos;
  }

  int number_;
  std::string name_;
  int fd_;
  std::string rbuf_, wbuf_;
  std::size_t rpos_ = 0;
  off_t offset_ = 0;
  bool eof_ = false;
  bool writing_ = false;
  bool regular_ = false;  // a regular file, not a device or a pipe
};

UnitTable::UnitTable() = default;

UnitTable::~UnitTable() {
  close_all();
}

IoStatus UnitTable::open(int unit, std::string_view name, FileStatus status, std::string* message) {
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
  if (fd < 0 && errno == EACCES && status != FileStatus::replace) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    if (message) {
      *message = file.empty() ? std::string("empty file name") : std::strerror(errno);
    }
    return IoStatus::error;
  }
  units_[unit] = std::make_unique<Unit>(unit, file, fd);
  return IoStatus::ok;
}

void UnitTable::open_or_stop(int unit, std::string_view name, FileStatus status) {
  std::string why;
  if (open(unit, name, status, &why) != IoStatus::ok) {
    stop_io("I/O error: cannot open (" + why + ") " + describe_unit(unit, trim_right(name)));
  }
}

void UnitTable::close(int unit, bool keep) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  const std::unique_ptr<Unit> u = std::move(it->second);
  units_.erase(it);
  // The records still in the buffer reach the file here: a full disk shows now.
  if (keep && !u->flush()) {
    stop_io(std::string("I/O error: write failed (") + std::strerror(errno) + ") " + u->describe());
  }
  if (!u->close(keep)) {
    stop_io(std::string("I/O error: close failed (") + std::strerror(errno) + ") " + u->describe());
  }
}

void UnitTable::rewind(int unit) {
  auto it = units_.find(unit);
  if (it != units_.end()) it->second->rewind();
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

bool UnitTable::exists(std::string_view name) {
  std::string file(trim_right(name));
  struct stat st;
  return !file.empty() && ::stat(file.c_str(), &st) == 0;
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

Unit& UnitTable::unit_for_write(int unit) {
  auto it = units_.find(unit);
  if (it != units_.end()) return *it->second;
  open_or_stop(unit, fort_name(unit), FileStatus::unknown);
  return *units_.at(unit);
}

void UnitTable::write(int unit, std::string_view text) {
  Unit& u = unit_for_write(unit);
  if (!u.write(text)) {
    stop_io(std::string("I/O error: write failed (") + std::strerror(errno) + ") " + u.describe());
  }
}

int UnitTable::try_write_line(int unit, std::string_view record) {
  Unit& u = unit_for_write(unit);
  if (u.write(record) && u.write("\n") && u.flush()) return 0;
  return errno != 0 ? errno : EIO;
}

void UnitTable::write_line(int unit, std::string_view record) {
  Unit& u = unit_for_write(unit);
  if (!u.write(record) || !u.write("\n")) {
    stop_io(std::string("I/O error: write failed (") + std::strerror(errno) + ") " + u.describe());
  }
}

void UnitTable::flush_all() {
  for (auto& [n, u] : units_) u->flush();
}

void UnitTable::close_all() {
  units_.clear();
}

}  // namespace zel
