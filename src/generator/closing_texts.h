// The texts that close a run on the console, on its early ending and on its normal end alike.
#pragma once

#include <string_view>

#include "runtime/console.h"

namespace zel {

void show_disclaimer(Console& console);

// A box of asterisks as wide as `version_row`, which stands in it between two framed empty rows.
void show_version_banner(Console& console, std::string_view version_row);

}  // namespace zel
