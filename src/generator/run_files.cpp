/*
 * Lists the files a run writes and stops the run when the map file or parameter file named in the
 * answers is one of them. refuse_inputs_that_are_outputs compares each named input, through
 * UnitTable::same_file, with every fixed output, then with the answers file and fort.40 only when
 * OtherOutputs says the run writes them. check_fields_of_run_files gives the files that other
 * programs read the name_stars check and the run log none. is_named_input asks the same question
 * of one name but returns the answer instead of stopping.
 */
#include "generator/run_files.h"

#include <string>

#include "generator/answers.h"
#include "runtime/stop.h"
#include "runtime/units.h"

namespace zel {

namespace {

// Named once so that the output list and check_fields_of_run_files use the same file name.
constexpr std::string_view kRunLog = "zel_info.txt";

// The report files, the watershed file and its companions, the diagnostics, and the files of the
// units that are written without being opened.
constexpr std::string_view kOutputs[] = {
    "new_shd.r2c",
    "new_format.shd",
    "old_format.shd",
    "ssdata.out",
    kRunLog,
    "new_ch_par.r2c",
    "elv_means.r2c",
    "elv_max.r2c",
    "kzr_spec.new",
    "new.pdl",
    "next.xyz",
    "rank_n2.xyz",
    "nca.xyz",
    "LoopsByOrder.txt",
    "1D_reach_locations.xyz",
    "profil01.dat",
    "profil02.dat",
    "profil03.dat",
    "profil04.dat",
    "profil05.dat",
    "profil06.dat",
    "profil07.dat",
    "profil08.dat",
    "profil09.dat",
    "profil10.dat",
    "river01.xyz",
    "river02.xyz",
    "river03.xyz",
    "river04.xyz",
    "river05.xyz",
    "river06.xyz",
    "river07.xyz",
    "river08.xyz",
    "river09.xyz",
    "river10.xyz",
    "fort.39",
    "fort.51",
    "fort.63",
    "fort.98",
    "fort.99",
    "fort.1000",
    "fort.1003",
    "fort.1004",
};

// Kept out of kOutputs: it is refused as an input only when other.map_copy is set.
constexpr std::string_view kMapCopy = "fort.40";

// The files that the simulation and routing programs read, and the record of an older-layout map
// in the keyword layout: their fields of asterisks are named.
constexpr std::string_view kFilesRead[] = {
    "new_shd.r2c",   "new_format.shd", "old_format.shd", "new_ch_par.r2c",
    "elv_means.r2c", "elv_max.r2c",    "new.pdl",        kMapCopy,
};

void refuse_if_output(std::string_view what, const Text256& name, std::string_view output) {
  if (!UnitTable::same_file(name.trimmed(), output)) return;
  stop_run("Program aborted: the " + std::string(what) + " " + std::string(name.trimmed()) +
           " is the file " + std::string(output) +
           " that this run writes; please give it another name");
}

void refuse_if_output(std::string_view what, const Text256& name, OtherOutputs other) {
  for (std::string_view output : kOutputs) refuse_if_output(what, name, output);
  if (other.answers_file) refuse_if_output(what, name, kAnswersFile);
  if (other.map_copy) refuse_if_output(what, name, kMapCopy);
}

}  // namespace

std::span<const std::string_view> run_output_files() {
  return kOutputs;
}

void refuse_inputs_that_are_outputs(const ModelState& s, OtherOutputs other) {
  refuse_if_output("map file", s.FN1, other);
  // FLN(2) is checked only when FLN is allocated; otherwise only the map file is compared.
  if (s.FLN.allocated()) refuse_if_output("parameter file", s.FLN(2), other);
}

void check_fields_of_run_files(UnitTable& units) {
  for (std::string_view file : kFilesRead) units.check_fields(file, FieldChecks::name_stars);
  units.check_fields(kRunLog, FieldChecks::none);
}

// Same allocation guard as above, so an unallocated FLN leaves only the map file to match.
bool is_named_input(const ModelState& s, std::string_view name) {
  return UnitTable::same_file(name, s.FN1.trimmed()) ||
         (s.FLN.allocated() && UnitTable::same_file(name, s.FLN(2).trimmed()));
}

}  // namespace zel
