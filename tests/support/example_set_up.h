// The bundled example set-up of examples/ (the Dora creek watershed), for whole runs of the binary
// on a realistic watershed in the current (temporary) folder.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zel::test {

inline const std::string kExamples = std::string(ZEL_SOURCE_DIR) + "/examples/";

// The inputs of the example run: the map, the answers, the class table and the parameter file.
inline const std::vector<std::string> kExampleInputs = {"dora.map", "zel_responses.txt",
                                                        "class_combine.csv", "dora_par.csv"};

inline std::string example_file(const std::string& name) {
  return read_file(kExamples + name);
}

inline void write_example_inputs() {
  for (const std::string& name : kExampleInputs) write_file(name, example_file(name));
}

// What the example run reads from the console.
inline std::string example_console_answers() {
  return example_file("console_answers.txt");
}

}  // namespace zel::test
