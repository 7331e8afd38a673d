// The computations of the cell-area phase, apart from its console and file work: cell areas
// from the grid geometry, the in-basin areas net of the non-contributing share, and the mean and
// largest DEM elevation of every cell. All in 4-byte reals, in the order the family's other
// programs use, so that their results agree to the last bit.
#pragma once

#include <cstdint>

#include "model/model_state.h"
#include "runtime/truncate.h"

namespace zel {

// The minimum river slope limited to 1.0E-7..1.0; a value that is not a number becomes 1.0E-7.
float limited_slopemin(float slopemin);

// AREAMET, al, al_km_int and (lat-long grids only) center_deltax_km and center_deltay_km from
// the map geometry; FRAC_2D turned from a fraction into square metres, and CH_LENGTH_2D set to
// the default channel length.
void compute_cell_areas_from_geometry(ModelState& s);
void check_cell_areas(const ModelState& s);

// FRAC_NCA_2D = max(1.0, FRAC_2D * (1 - NCA * nca_effective)) for every cell.
void compute_frac_nca(ModelState& s);

// Allocates ELV_DEM, OUTARRAY, ELV_SUM, ELV_MAX and ELV_COUNT with the map's extents and sets
// the accumulators to their starting values.
void start_dem_statistics(ModelState& s);
// Adds DEM row `ii` of INARRAY (geometry in the grid-file header record) to the cells its points
// fall in: ELV_SUM, ELV_COUNT and ELV_MAX over the points above 0, while a cell reached only by
// points of no elevation keeps a count of 1 (and so a mean of 0). A point whose cell lies outside
// the map, or whose position is not a finite number, is skipped. Returns the number of points
// that fell in a cell of the map.
std::int64_t add_dem_row(ModelState& s, std::int32_t ii);
// ELV_DEM from the sums and counts; -999.0 in a cell that no DEM point reached.
void compute_dem_means(ModelState& s);
// Stops the run, naming dem.r2s and the cell, when a cell's mean or largest elevation is not a
// finite number: finite points can still add up beyond single precision, and the elevation grids
// are written from these values.
void check_dem_statistics(const ModelState& s);
// Rows between two progress lines of the DEM pass: a tenth of the rows, at least one.
std::int32_t dem_progress_step(std::int32_t ycount_temp);

}  // namespace zel
