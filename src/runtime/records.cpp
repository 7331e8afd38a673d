#include "runtime/records.h"

#include "runtime/stop.h"

namespace zel {

IoStatus StringSource::next_record(std::string_view& record) {
  if (pos_ >= text_.size()) return IoStatus::end_of_file;
  const bool first = pos_ == 0;
  std::string_view rest = std::string_view(text_).substr(pos_);
  std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) {
    record = without_cr(rest);
    pos_ = text_.size();
  } else {
    record = without_cr(rest.substr(0, end));
    pos_ += end + 1;
  }
  if (first) record = without_bom(record);
  ++line_;
  return IoStatus::ok;
}

// "I/O error: end of file while reading unit 99, file zel_responses.txt"; at the end of a file
// the detail, when it says more than that, follows in parentheses.
void read_failure(IoStatus status, const RecordSource& src, std::string_view detail) {
  std::string text = "I/O error: ";
  if (status == IoStatus::end_of_file) {
    text += "end of file while reading " + src.describe();
    if (!detail.empty() && detail != "end of file") text += " (" + std::string(detail) + ")";
  } else {
    text += detail.empty() ? std::string("read error") : std::string(detail);
    text += " while reading " + src.describe();
  }
  stop_io(std::move(text));
}

}  // namespace zel
