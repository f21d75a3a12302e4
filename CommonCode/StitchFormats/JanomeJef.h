#pragma once
// Janome JEF. The maker's hoops are in JanomeHoops.h, the stitch words JEF shares with
// SEW in JanomeStitchWords.h.
#include "StitchFormats/JanomeHoops.h"
#include "StitchFormats/JanomeStitchWords.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

