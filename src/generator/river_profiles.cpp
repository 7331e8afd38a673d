// The river profiles of a basin with a single outlet grid: the chainage of every kept grid, the
// longest river and nine tributaries, each written as a profile file (profil01.dat ..) and an xyz
// file (river01.xyz ..) that list the position, river, chainage and elevation of its grids. The
// ten pairs of files are always written; a river that finds no grid leaves both empty.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "drainage/rivers.h"
#include "generator/cell_centres.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr std::int32_t kRivers = 10;
constexpr std::int32_t kFileNames = 50;

void name_profile_files(ModelState& s) {
  if (!s.FILENAMES.allocated()) s.FILENAMES.allocate(kFileNames);
  for (std::int32_t k = 1; k <= kRivers; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "profil%02d.dat", static_cast<int>(k));
    s.FILENAMES(k) = name;
    std::snprintf(name, sizeof name, "river%02d.xyz", static_cast<int>(k));
    s.FILENAMES(k + kRivers) = name;
  }
}

void clear_rivers(ModelState& s) {
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.CHAINAGE(n) = 0.0f;
    s.CHANNEL(n) = 0;
  }
}

// Links that lead back onto themselves would send a walk round for ever.
[[noreturn]] void stop_on_loop(const ModelState& s, Runtime& rt, std::int32_t n) {
  const std::int32_t i = s.YYY(n), j = s.XXX(n);
  rt.console.write_line(
      list_line("The receiving grids below grid no", s.RANK_2D(i, j), " row", i, " column ", j));
  show(rt.console,
       {"lead back to that grid: the grids drain in a loop", "River profile data not printed", ""});
  stop_run("Program aborted in zel: receiving grids drain in a loop");
}

[[noreturn]] void stop_on_dead_end(const ModelState& s, Runtime& rt, std::int32_t n) {
  const std::int32_t i = s.YYY(n), j = s.XXX(n);
  show(rt.console, {"There seems to be a problem in"});
  rt.console.write_line(list_line("grid no", s.RANK_2D(i, j), " row", i, " column ", j));
  show(rt.console,
       {"Check for -ve slope or missing data", "in this grid - OK if a receiving grid.", "OR",
        "More than one grid drains into the very last grid",
        "Which means there is more than one outlet.",
        "This can be a problem. Edit the map file so only",
        "one grid drains into each receiving outlet grid.", "OR",
        "Did you leave blank columns & rows around the", "edges of the data? Maybe not", "",
        "River profile data not printed", "Please check new_format.shd for problems", "",
        "new_shd.r2c and new_format.shd have been written", ""});
  stop_run("Program ended in zel @ 2953");
}

void check_walk(const ModelState& s, Runtime& rt, const RiverWalk& walk) {
  if (walk.end == RiverWalk::End::loop) stop_on_loop(s, rt, walk.grid);
  if (walk.end == RiverWalk::End::dead_end) stop_on_dead_end(s, rt, walk.grid);
}

// Opens the two files of river k; either one that cannot be opened ends the run. (Profile
// records sent to fort.98 instead would be lost among the diagnostics there.)
void open_river_files(const ModelState& s, Runtime& rt, std::int32_t k) {
  rt.units.open_or_stop(unit::profiles, s.FILENAMES(k).view(), FileStatus::replace);
  const std::string_view xyz = s.FILENAMES(k + kRivers).trimmed();
  std::string why;
  if (rt.units.open(unit::aux, xyz, FileStatus::replace, &why) != IoStatus::ok) {
    // The stop's own text names another file: the unit layer's line names the one that failed.
    stop_run(stop_text_with_open_failure("Program aborted @ 992, can`t open chainage.dat file",
                                         unit::aux, xyz, why));
  }
}

// Both files of river k list its grids in rank order, from the source down: the longest river
// whole, a tributary its kept grids (all of them, on a map that the extraction numbered).
void write_river(const ModelState& s, Runtime& rt, const KeptNetwork& net, std::int32_t k,
                 const std::vector<std::int32_t>& grids) {
  open_river_files(s, rt, k);
  CheckedText records;
  for (const std::int32_t n : grids) {
    if (k > 1 && !net.kept(n)) continue;
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    records +=
        list_checked(cell_centre_x(s, j), cell_centre_y(s, i), k, s.CHAINAGE(n), s.ELV_2D(i, j));
  }
  rt.units.write(unit::profiles, records);
  rt.units.write(unit::aux, records);
  rt.units.close(unit::profiles);
  rt.units.close(unit::aux);
  rt.console.write_line(list_line("finished writing ", s.FILENAMES(k)));
  rt.console.write_line(list_line("finished writing ", s.FILENAMES(k + kRivers)));
}

}  // namespace

void write_river_profiles(ModelState& s, Runtime& rt) {
  if (s.no_outlets != 1) return;
  name_profile_files(s);
  clear_rivers(s);
  rt.console.pause("12");

  const KeptNetwork net(ranks_of(s), s.NEWRANK, s.NEWNEXT);
  const std::int32_t farthest = compute_chainage(net, s.al, s.CHAINAGE);
  rt.console.pause("13");

  std::vector<std::int32_t> grids;  // the grids of the river at hand
  check_walk(s, rt, mark_river(net, farthest, 1, s.naa, s.CHANNEL, grids));
  rt.console.pause("14");
  write_river(s, rt, net, 1, grids);
  rt.console.pause("15");

  TributarySearch search(net, s.al);
  for (std::int32_t k = 2; k <= kRivers; ++k) {
    const RiverWalk found = search.find(s.CHANNEL);
    check_walk(s, rt, found);
    check_walk(s, rt, mark_river(net, found.grid, k, s.na, s.CHANNEL, grids));
    write_river(s, rt, net, k, grids);
  }
}

}  // namespace zel
