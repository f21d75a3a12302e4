#pragma once
// Janome JEF: the hoop map from catalogue hoops to file version and hoop code and the
// hoop shape test. The stitch words JEF shares with SEW are in JanomeStitchWords.h.
#include "StitchFormats/JanomeStitchWords.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {

using JanomeHoopId = int;
using JanomeMachineType = int;

struct JanomeJefData {
    JanomeHoopId janomeHoopId = 51;
    std::string hoopName;
    int fileVersion = 10;
    int hoopCode = 0xFFFF;
};

std::vector<JanomeJefData> MakeJanomeJefVersionHoopIdMap();

bool DesignFitJanomeHoop(JanomeHoopId id, CStitches& design);

} // namespace QorSoftware::StitchFormats
