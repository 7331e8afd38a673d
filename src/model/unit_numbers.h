// The unit numbers of the run: every file of the run is known by its unit. A unit written without
// being opened goes to the file "fort." followed by its number.
#pragma once

namespace zel::unit {

inline constexpr int map = 31;               // the map file
inline constexpr int par = 32;               // the parameter file
inline constexpr int pdl = 33;               // new.pdl
inline constexpr int new_format = 36;        // new_format.shd
inline constexpr int old_format = 37;        // a stale new.shd, then old_format.shd
inline constexpr int ssdata = 38;            // ssdata.out
inline constexpr int map_errors = 39;        // grids that do not drain to a lower grid
inline constexpr int map_copy = 40;          // keyword copy of a map in the older layout
inline constexpr int shd = 41;               // new_shd.r2c, then new_ch_par.r2c
inline constexpr int log = 51;               // the run log zel_info.txt
inline constexpr int profiles = 98;          // river profiles; diagnostics before them
inline constexpr int aux = 99;               // the auxiliary files, one after another
inline constexpr int nca = 200;              // nca.r2s, then nca.xyz
inline constexpr int reach_locations = 999;  // a stale new.map, then 1D_reach_locations.xyz
inline constexpr int order_listing = 1000;   // flow orders, marks and elevation ranks
inline constexpr int next_points = 1002;     // next.xyz
inline constexpr int new_ranks = 1003;       // order and new rank of every grid
inline constexpr int links = 1004;           // every grid and its receiving grid
inline constexpr int rank_points = 1005;     // rank_n2.xyz
inline constexpr int par_closing = 63;       // the parameter reader's closing line

}  // namespace zel::unit
