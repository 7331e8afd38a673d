// ddsflg_override.txt, which the parameter-file reader reads at its end when the file asks for an
// optimisation run: here the realistic parameter file of five land-cover and two river classes
// with ddsflg 1, read on a model state that fits it.
#include <string>

#include "harness.h"
#include "support/par_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string par_file =
      zel::test::five_classes_file({{":ddsflg", ":ddsflg,      1,# 0=single run  1=DDS "}});
  zel::test::ParFixture f(5, 2, zel::fuzz::enter_lines(50));
  f.write_par(par_file);
  zel::test::write_file("ddsflg_override.txt", std::string(zel::fuzz::as_text(data, size)));
  zel::fuzz::run_reader([&] { f.read(); });
  return 0;
}
