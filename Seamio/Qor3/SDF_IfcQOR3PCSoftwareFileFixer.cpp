#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"

namespace {
SDF_IfcQOR3PCSoftwareFileFixer* gPCSoftwareFileFixer = nullptr;
} // namespace

SDF_IfcQOR3PCSoftwareFileFixer::SDF_IfcQOR3PCSoftwareFileFixer() { gPCSoftwareFileFixer = this; }

// A destroyed fixer leaves no registration behind, so no read reaches a dead one.
SDF_IfcQOR3PCSoftwareFileFixer::~SDF_IfcQOR3PCSoftwareFileFixer()
{
    if (gPCSoftwareFileFixer == this) gPCSoftwareFileFixer = nullptr;
}

void SDF_IfcQOR3PCSoftwareFileFixer::GetColourBlockTranslation(Coordinate_T<int>&) {}
void SDF_IfcQOR3PCSoftwareFileFixer::GetDesignTranslation(Coordinate_T<int>&) {}
void SDF_IfcQOR3PCSoftwareFileFixer::ReportColourBlockOffset(const Coordinate_T<int>) {}
void SDF_IfcQOR3PCSoftwareFileFixer::ReportColourBlockStitchData(SD_STITCH_DATA&) {}

SDF_IfcQOR3PCSoftwareFileFixer* thePCSoftwareFileFixer() { return gPCSoftwareFileFixer; }
