// The start of a run: the run-long tables, the first command-line argument, the banner and the
// notices.
#include <string>
#include <vector>

#include "generator/answers.h"
#include "generator/phases.h"
#include "generator/run_files.h"
#include "runtime/console_text.h"

namespace zel {

namespace {

// The number of slots given to the file-name table FLN.
constexpr int kFileNameSlots = 601;

// Only the length of the argument sets the debug level, not its characters: none gives -1, one
// character leaves the level at 0, a longer argument gives its length. A leading lower-case n
// leaves the frame headers out of the watershed file.
void read_argument(ModelState& s, const std::vector<std::string>& args) {
  const int length = args.empty() ? -1 : static_cast<int>(args[0].size());
  if (length != 1) s.iopt = length;
  // The flag is 'n' only when the first argument starts with lower-case n; no argument or an empty
  // one gives 'y'. For example, "zel n" has length 1, so iopt is untouched and the flag is 'n'.
  // "zel debug" gives iopt 5 and the flag 'y'. "zel nodebug" gives iopt 7 and the flag 'n'.
  s.frame_header_flag = !args.empty() && !args[0].empty() && args[0][0] == 'n' ? 'n' : 'y';
}

void show_banner(Console& console) {
  show(console, {
                    "********************************************************",
                    "*                                                      *",
                    "*     Program ZEL Version 10.9     Nov. 23, 2015       *",
                    "*               Revised  Aug. 29, 2023                 *",
                    "*                                                      *",
                    "********************************************************",
                });
}

void show_notices(Console& console) {
  show(console, {
                    "",
                    "Please see file zel_info.txt for information re: this run",
                    "",
                    "VERY IMPORTANT CHANGES:",
                    "",
                    "In the dora.map file",
                    "the impervious area is now the LAST class - not the first",
                    "The no of classes is now the TOTAL number - including the",
                    "impervious class",
                    "",
                    "Please change the .map file accordingly if you have not",
                    "Sorry for the inconvenience",
                    "",
                    "Program = modified to allow for non-contributing areas",
                    "The file nca.r2s is required - see TALVERON manual",
                    "",
                    "Program = modified to allow for mean & max grid elev`s",
                    "The file dem.r2s is required - see TALVERON manual",
                    "",
                    "Program = modified to insert frame headers as comments",
                    "To use olw way with no frame headers, ",
                    "start the program with the argument n:",
                    "   zel n",
                    "",
                    "NOTE:",
                    "You are running the debug version of zel",
                    "Frame headers will be written in the new_shd.r2c file",
                    "These can not be read by GreenKenue so please use",
                    "the release build of zel for working copies",
                    "",
                });
}

}  // namespace

// The run files' fields are checked and the file-name table is allocated before the argument is
// read. The projection, datum and zone start as "unknown" until a map sets them.
void start_run(ModelState& s, Runtime& rt, const std::vector<std::string>& args) {
  check_fields_of_run_files(rt.units);
  s.PROGRAM_NAME = "zel";
  s.FLN.allocate(kFileNameSlots, "**Allocation failed for area12**");
  read_argument(s, args);
  s.no_errors = 0;
  s.nrvr = 0;
  s.COORDSYS = "unknown";
  s.datum1 = "unknown";
  s.zone = "unknown";

  show_banner(rt.console);
  show_notices(rt.console);
  // The run waits here, so the user can abort after reading the notices and before the outlet and
  // inlet lists are allocated or any work starts.
  rt.console.pause("Hit enter to continue - Ctrl C to abort");
  show(rt.console, {""});

  // Each list gets one entry more than its limit. The extraction reads entries 1..no_outlets of
  // LASTGRID and 1..no_inlets of INLETGRID.
  s.LASTGRID.allocate(kOutletGridLimit + 1, "**Allocation failed for lastgrid**");
  s.INLETGRID.allocate(kInletGridLimit + 1);
}

}  // namespace zel
