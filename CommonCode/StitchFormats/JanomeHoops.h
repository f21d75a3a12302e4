#pragma once
// The one table of the Janome hoops: the map from catalogue hoops to JEF file version and
// hoop code, the sewing field and shape of each hoop id (and the test that a design stays
// inside it), and the hoop codes a JEF file names.
#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {

class CStitches;

using JanomeHoopId = int;
using JanomeMachineType = int;

struct JanomeJefData {
    JanomeHoopId janomeHoopId = 51;
    std::string hoopName;
    int fileVersion = 10;
    int hoopCode = 0xFFFF;
};

std::vector<JanomeJefData> MakeJanomeJefVersionHoopIdMap();
// The map, made once.
const std::vector<JanomeJefData>& JanomeJefVersionHoopIdMap();

bool DesignFitJanomeHoop(JanomeHoopId id, CStitches& design);

// The smallest of the maker's usual rectangular hoops whose sewing field holds the extent
// (0.1 mm), else the largest of them.
JanomeHoopId SmallestJanomeHoopHolding(int width, int height);

// A hoop code of a JEF file: the catalogue hoop and its sewing field in mm.
struct JanomeHoopCode {
    int code;
    const char* id;
    int w, h;
};
// The hoop a file of the version (10 or 20) names by its code; null for none.
const JanomeHoopCode* FindJanomeHoopCode(int fileVersion, int code);

} // namespace QorSoftware::StitchFormats
