// The fixed-column reader, with the layouts the map and the dialogue read through, until the text
// runs out or a read fails.
#include <string>

#include "harness.h"
#include "runtime/layout.h"

namespace {

using zel::IoStatus;
using zel::LayoutReader;

// One read in the layout that `which` picks, with targets that fit its descriptors.
IoStatus read_once(zel::RecordSource& src, unsigned which, std::size_t n) {
  switch (which % 6) {
    case 0: {
      zel::Text<80> line;
      return zel::try_read_fixed(src, "(A80)", line);
    }
    case 1: {
      LayoutReader r("(999F4.0)", src);
      float v = 0;
      for (std::size_t k = 0; k < n; ++k) r >> v;
      return r.status();
    }
    case 2: {
      LayoutReader r("(999I2)", src);
      int v = 0;
      for (std::size_t k = 0; k < n; ++k) r >> v;
      return r.status();
    }
    case 3: {
      int v = 0;
      return zel::try_read_fixed(src, "(I5)", v);
    }
    case 4: {
      char lead = ' ';
      zel::Text<40> comment;
      return zel::try_read_fixed(src, "(A1,A79)", lead, comment);
    }
    default: {
      LayoutReader r("(2I4,999F5.0)", src);
      int a = 0, b = 0;
      float v = 0;
      r >> a >> b;
      for (std::size_t k = 0; k < n; ++k) r >> v;
      return r.status();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned which = data[0];
  const std::size_t n = 1 + data[1] % 32;
  zel::StringSource src(std::string(zel::fuzz::as_text(data + 2, size - 2)));
  zel::fuzz::run_reader([&] {
    for (int read = 0; read < 64 && read_once(src, which, n) == IoStatus::ok; ++read) {
    }
  });
  return 0;
}
