// The type of a file from its name, and a new name derived from an old one.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// Sets filetype to the three characters that follow the first '.' among the first 225
// characters of FLN(fn), filename_length to the position of that dot plus 3, and CHARS(1..) to
// the characters up to and including the dot. A name without a dot there counts as having one at
// position 225, so a shorter name gets a blank type. No case is changed.
void find_filetype(ModelState& s, std::int32_t fn);

// Sets FLN(m) (which may be FLN(fn)) to the part of FLN(fn) before its first dot, '_', its old
// type, '.' and `EXT`, cut to 30 characters; notes the type on unit 98 and tells the user on the
// console.
void create_filename(ModelState& s, Runtime& rt, std::int32_t fn, std::int32_t m,
                     std::string_view EXT);

}  // namespace zel
