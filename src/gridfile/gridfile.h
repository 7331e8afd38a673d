// The grid-file routines: EnSim r2s reading, r2c writing and file types.
#pragma once

#include <string_view>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// read_r2s_beta.cpp: reads the r2s grid `filename1` on unit `un` into INARRAY and its geometry
// into the grid-file header record.
void read_r2s_beta(ModelState& s, Runtime& rt, std::int32_t un, std::string_view filename1);

// write_r2c.cpp: one piece of the r2c grid named in FLN(fn), on unit `un`. With `frame_no` and
// `class_no` both 0 the header call: opens the file and writes the header from the grid-file
// header record. Otherwise a data call: writes OUTARRAY (rows 1..ycount_temp, columns
// 1..xcount_temp) as frame `frame_no` or class `class_no` when either is above 0, in the number
// layout that `indexformat` selects, and closes the file once `frame_no` reaches `no_frames` and
// `class_no` reaches `no_classes`.
void write_r2c(ModelState& s, Runtime& rt, std::int32_t un, std::int32_t fn, std::int32_t no_frames,
               std::int32_t no_classes, std::int32_t frame_no, std::int32_t class_no,
               std::int32_t indexformat);

}  // namespace zel
