// The shared model state of a run: one object, built in main() and passed by reference to every
// phase and routine. Its members keep the names the rest of the model family uses, in the groups
// of that family: AreaTalveron (what the whole family shares, with the grid-file header record),
// Area17 (the generator's own grids) and the answers of the run. Everything starts at zero, and
// every array is allocated once, when the counts it depends on are known.
#pragma once

#include <cstdint>
#include <string>

#include "model/parameter_set.h"
#include "runtime/array.h"
#include "runtime/text.h"

namespace zel {

using Text10 = Text<10>;
using Text20 = Text<20>;
using Text40 = Text<40>;
using Text80 = Text<80>;
using Text256 = Text<256>;

// The header of the grid file being written or just read.
struct GridFileHeader {
  Text10 COORDSYS_TEMP;
  Text10 datum_temp;
  std::int32_t zone_temp = 0;
  float xorigin_temp = 0, yorigin_temp = 0;
  float xdelta_temp = 0, ydelta_temp = 0;
  std::int32_t xcount_temp = 0, ycount_temp = 0;
  Text40 author;  // also the user's name or initials from the answers
  Text40 name;
  Text<30> source;
  Text40 attname, attunits;
  std::int32_t attcount = 0;
  float unitconv = 0;
  float initheatdeficit = 0;
  Text10 sample_date, sample_time;
  std::int32_t weight = 0;
  std::int32_t frame_year = 0, frame_month = 0, frame_day = 0, frame_hour = 0;
  std::int32_t ncomments = 0;
  Array1<Text40> HDRCOMMENT{"HDRCOMMENT"};
  Array1<float> HDRCOMMENT_VALUE{"HDRCOMMENT_VALUE"};
};

// What the whole model family shares.
struct AreaTalveron : GridFileHeader {
  Text10 PROGRAM_NAME;
  std::int32_t iopt = 0;  // debug level

  // File-name table: slot 2 the parameter file, 99 the grid file at hand, 200 nca.r2s.
  Array1<Text256> FLN{"FLN"};
  // The type of a name of the table (the three characters after its first dot), the length of the
  // name through that type, and the name's characters up to and including the dot.
  Text<3> filetype;
  std::int32_t filename_length = 0;
  Array1<char> CHARS{"CHARS", 999};

  // Grid geometry of the map header.
  Text10 COORDSYS, datum1, zone;
  float xorigin = 0, yorigin = 0, xdelta = 0, ydelta = 0;
  std::int32_t xcount = 0, ycount = 0;
  float al = 0;  // nominal cell size in metres

  // Grids: na ranked cells, of which naa are basin grids and the rest outlets.
  std::int32_t na = 0, naa = 0;
  std::int32_t outlets_found = 0;  // ranked cells with no area in the basin
  std::int32_t nrvr = 0;           // number of river classes
  std::int32_t ntype = 0;          // land-cover classes less one: the impervious class is ntype+1
  std::int32_t classcount = 0;
  Array1<Text20> CLASS_NAME{"CLASS_NAME"};  // land-cover class names, from the map

  // Per-rank lists (room for xcount * ycount entries).
  Array1<std::int32_t> YYY{"YYY"}, XXX{"XXX"}, IBN{"IBN"};

  // Per-grid river parameters (na entries), filled from the parameter file by river class.
  Array1<float> MNDR{"MNDR"}, R1N{"R1N"}, R2N{"R2N"}, AA2{"AA2"}, AA3{"AA3"}, AA4{"AA4"};
  Array1<Text10> RIVTYPE{"RIVTYPE"};
  Array1<float> THETA{"THETA"}, WIDEP{"WIDEP"}, KCOND{"KCOND"}, FLZ{"FLZ"}, PWR{"PWR"},
      POOL{"POOL"}, RLAKE{"RLAKE"};

  // Work grid of the grid-file readers and writer.
  Array2<float> INARRAY{"INARRAY"}, OUTARRAY{"OUTARRAY"};

  // What the parameter file gives the model.
  ParameterSet par;
};

// The generator's own grids and lists (allocation group area17 and the arrays beside it).
struct Area17 {
  Array2<float> ELV_2D{"ELV_2D"}, DA_2D{"DA_2D"}, DA_NCA_2D{"DA_NCA_2D"}, SLOPE_2D{"SLOPE_2D"};
  Array2<std::int32_t> RANK_2D{"RANK_2D"};  // one spare row and column, always 0
  Array2<float> FRAC_2D{"FRAC_2D"}, FRAC_NCA_2D{"FRAC_NCA_2D"};
  Array2<std::int32_t> S_2D{"S_2D"}, NEXT_2D{"NEXT_2D"}, LAST_2D{"LAST_2D"}, ORDER_2D{"ORDER_2D"};
  Array2<std::int32_t> IAK{"IAK"}, IROUGH_2D{"IROUGH_2D"}, ICHNL_2D{"ICHNL_2D"};
  Array2<float> BNKFLL_2D{"BNKFLL_2D"};
  Array2<std::int32_t> IREACH_2D{"IREACH_2D"}, IREACH_2D_TEMP{"IREACH_2D_TEMP"};
  Array1<float> CHAINAGE{"CHAINAGE"};
  Array1<std::int32_t> CHANNEL{"CHANNEL"};
  Array1<Text<50>> FILENAMES{"FILENAMES"};  // the river profile files
  Array2<float> DUMMY{"DUMMY"}, CH_LENGTH_2D{"CH_LENGTH_2D"};
  // The kept grids of the sub-watershed renumbered 1..na_new: NEWRANK and NEWNEXT by old rank,
  // NEWYYY and NEWXXX by new rank.
  Array1<std::int32_t> NEWXXX{"NEWXXX"}, NEWYYY{"NEWYYY"}, NEWNEXT{"NEWNEXT"}, NEWRANK{"NEWRANK"};
  std::int32_t na_new = 0;
  Array1<float> SL1{"SL1"};
  Array2<float> AREAMET{"AREAMET"};

  Array2<float> NCA{"NCA"};            // non-contributing share of each cell
  Array3<float> FETCH_2D{"FETCH_2D"};  // (row, column, direction 1..8), in cells

  // Land-cover classes (row, column, class). ACLASS_READ holds the percentages as read, then
  // regrouped and with the impervious move; ACLASS_3D the final classes, as fractions of the
  // cell; ACLASS_COMB the sums of a regrouping; IJTEMP the class row being read.
  Array3<float> ACLASS_3D{"ACLASS_3D"}, ACLASS_COMB{"ACLASS_COMB"}, ACLASS_READ{"ACLASS_READ"};
  Array2<std::int32_t> IJTEMP{"IJTEMP"};
  // The class table: its good data lines, the largest new class, the version of the csv table.
  std::int32_t combine_count = 0, new_class_count = 0, class_combine_version = 0;
  // Impervious fraction and its complement per sub-basin 1..99 (the cell's IAK).
  Array1<float> IMPERV{"IMPERV"}, PERVIOUS{"PERVIOUS"};

  // DEM statistics.
  Array2<float> ELV_DEM{"ELV_DEM"}, ELV_SUM{"ELV_SUM"}, ELV_MAX{"ELV_MAX"};
  Array2<std::int32_t> ELV_COUNT{"ELV_COUNT"};

  std::int32_t cell_count = 0;
  std::int32_t al_km_int = 0;
  float center_deltax_km = 0, center_deltay_km = 0;
  // Extents of the older table layout; 0 until the tables are prepared.
  std::int32_t iymin = 0, iymax = 0, jxmin = 0, jxmax = 0;
};

// The answers of the run, from the answers file or the console dialogue, and the values of the
// main program that later phases read.
struct RunAnswers {
  std::int32_t version_no = 0;
  Text256 FN1;  // map file name; FLN(2) holds the parameter file name
  std::int32_t no_outlets = 0, no_inlets = 0;
  Array1<std::int32_t> LASTGRID{"LASTGRID"};
  Array1<std::int32_t> INLETGRID{"INLETGRID"};
  float split = 0;
  char split_type = ' ';
  float slopemin = 0;
  char nca_answer = ' ';
  std::int32_t nca_choice = 0;
  float nca_use = 0;
  std::int32_t nca_classcount = 0;
  char dem_answer = ' ';
  float nca_effective = 0;
  bool nca_flag = false;

  char frame_header_flag = ' ';
  char par_flag = ' ';
  std::int32_t no_errors = 0;  // map errors found while linking grids
  Text80 LINE;                 // work buffer for keys and answers
  Text80 COMMENT;              // title line of the map block read last

  std::int32_t maxr = 0;  // the largest reach number of the map

  // Map header values.
  float cintv = 0, aimpr = 0, antype = 0, elvconv = 0;
  bool ensim_map_flag = false;
  std::int16_t map_comment_count = 0;

  // Margins of the kept window that the gridded outputs carry after the trim: rows
  // srows+1..ycount-nrows and columns wcols+1..xcount-ecols (row 1 south, column 1 west).
  std::int16_t nrows = 0, srows = 0, wcols = 0, ecols = 0;
};

struct ModelState : AreaTalveron, Area17, RunAnswers {};

}  // namespace zel
