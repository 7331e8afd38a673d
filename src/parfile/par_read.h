// The parameter-file reader's working state and its steps, in the order it runs them. The file is
// held in memory as numbered lines; every step after the loading works on those lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"
#include "parfile/parameter_table.h"
#include "runtime/records.h"
#include "runtime/runtime.h"

namespace zel {

// The lines of the file, whole however long, numbered from 1.
class ParLines {
 public:
  void add(std::string_view line);
  std::int32_t count() const { return static_cast<std::int32_t>(ends_.size()); }
  std::string_view operator()(std::int32_t n) const;

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// Whether `line` begins with `text` over `columns` columns, both taken as blank-padded.
bool starts_with_padded(std::string_view line, std::string_view text, std::size_t columns);

// The line numbers of a section's markers; 0 for a marker the file does not have.
struct MarkerLines {
  std::int32_t open = 0;
  std::int32_t close = 0;
};

struct ParRead {
  ParRead(ModelState& state, Runtime& runtime, int un) : s(state), rt(runtime), unit(un) {}

  ModelState& s;
  Runtime& rt;
  int unit;
  std::string file;  // the file's name
  ParLines lines;
  std::array<MarkerLines, kSectionCount> markers{};
  std::string junk;  // the keyword token of the line read last
  // The section status: the first failed outcome of a read with status since the last section
  // check (end_of_file: a line that ended before its values; error: a value that is not one), ok
  // when none failed. A failure stops the run at that check, so it is never reset.
  IoStatus status = IoStatus::ok;

  MarkerLines& marker(Section section) { return markers[static_cast<int>(section)]; }
};

// ---- the steps of the reader, in order

// Sets the values given on entry, tests that the file exists, opens it, loads its lines, indexes
// the section markers and keeps the comment lines before the global parameters.
void open_and_load(ParRead& p, int fn);
// Loads the lines of the open unit, from the start of its file, and records the line of every
// section marker.
void load_lines(ParRead& p);
// Shows the lines up to the global parameters and keeps its comment lines.
void keep_comment_lines(ParRead& p);
// The global parameters section.
void read_global_section(ParRead& p);
// The routing parameters: the river-class count, names and values.
void read_routing_section(ParRead& p);
// The hydrological parameters: the land-class count, names and values.
void read_hydrological_section(ParRead& p);
// The snow parameters; every depletion curve then starts at (0, 0).
void read_snow_section(ParRead& p);
// The monthly interception capacities, those of the water class capped.
void read_interception_section(ParRead& p);
// Tells of a tall-vegetation factor of the water class outside (0.1, 1.5), and waits.
void check_water_ftall(ParRead& p);
// The monthly evapotranspiration, cleared first.
void read_monthly_evap_section(ParRead& p);
// The optimisation switches, then the API limits (which have no check of their own).
void read_optimization_sections(ParRead& p);
// The hydrological and the global snow parameter limits.
void read_hydrological_and_global_snow_limits(ParRead& p);
// The snow, routing and global parameter limits, then the smoothing-distance check.
void read_snow_routing_and_global_limits(ParRead& p);

// ---- the section reader that every section runs

// Reads the lines strictly between the section's markers with the section's rows of the table.
void read_section_lines(ParRead& p, Section section);
// Reads keyword line `n` with `row`: the keyword token, then the row's values; sets the section
// status (or ends the run) as the row says; writes the row's echo; runs the row's own action.
void read_keyword_line(ParRead& p, const ParamRow& row, std::int32_t n);
// The section error check: any read with status that failed since the last check ends the run
// with the section's message, a pause and its stop text.
void check_section(ParRead& p, Section section);
// Reads the section's lines, then writes its closing line: `label` and the closing marker's line.
void read_section_and_close(ParRead& p, Section section, std::string_view label);

// The water class: class classcount - 1. A map of fewer than two land-cover classes has none, and
// the run ends there.
std::int32_t water_class(const ModelState& s);

// ---- actions of single rows, run after their line is read

// ":RiverClasses": the count of the file must be the map's.
void check_river_class_count(ParRead& p, const ParamRow& row);
// ":LandCoverClasses": the count of the file must be the map's.
void check_land_class_count(ParRead& p, const ParamRow& row);
// ":ClassName": lists the class names.
void show_class_names(ParRead& p, const ParamRow& row);
// ":sublim_factor": the sublimation is given as a factor.
void take_sublimation_factor(ParRead& p, const ParamRow& row);
// ":sublim_rate": the sublimation is given as a daily rate, kept per hour; the factors are cleared.
void take_sublimation_rate(ParRead& p, const ParamRow& row);

// ---- after the last section, in order (finish_reading runs them all)

// Closes the file, then tests, repairs and derives the values read, and ends with the latitude
// terms and the closing line.
void finish_reading(ParRead& p, int fn);
// Closes the unit of the file; at debug level 1 and above says so.
void close_par_file(ParRead& p, int fn);
// Gives every basin grid the routing parameters of its river class.
void copy_river_parameters_to_grids(ParRead& p);
// A per-grid routing parameter and the per-river-class values it is taken from.
struct RiverParameter {
  Array1<float> AreaTalveron::*grid;
  Array1<float> ParameterSet::*by_class;
};
// The routing parameters copied, FLZ first.
std::span<const RiverParameter> river_parameters();
// Infiltration coefficients, interception multipliers, a7, a3, a4, a9, a10, flz and pwr per river
// class, and the width/depth ratio.
void check_parameters_and_defaults(ParRead& p);
// Glacier, wetland and water names in one lower-case form each, and the glacier class.
void normalise_class_names(ParRead& p);
// A negative interflow coefficient, and a water class without negative infiltration
// coefficients, end the run.
void check_class_roles(ParRead& p);
// The melt adjustment without limits, the water class's PET factor, wilting points, porosities,
// sublimation factors and tempa3.
void check_further_values(ParRead& p);
// Monthly PET factors, the floor under the interception capacities, the recharge coefficients,
// the lower-zone coefficients and POT, POTFS.
void derive_monthly_pet_factors(ParRead& p);
// ddsflg_override.txt, the debug level of an optimisation run and its wetland classes.
void apply_optimisation_override(ParRead& p);
// The sine, cosine and tangent of every grid's latitude, and the closing line.
void set_latitude_terms(ParRead& p);

}  // namespace zel
