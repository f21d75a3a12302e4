#pragma once
// What the design readers tell the fixer of files from the PC software, and what
// they ask it, at fixed points of a design read. The most recently constructed
// fixer is the registered one.
#include <cstdint>

#include "Seamio/Services/Coordinate.h"

class ifcVFile;
struct SD_STITCH_DATA;

class SDF_IfcQOR3PCSoftwareFileFixer {
public:
    SDF_IfcQOR3PCSoftwareFileFixer();
    virtual ~SDF_IfcQOR3PCSoftwareFileFixer();
    SDF_IfcQOR3PCSoftwareFileFixer(const SDF_IfcQOR3PCSoftwareFileFixer&) = delete;
    SDF_IfcQOR3PCSoftwareFileFixer& operator=(const SDF_IfcQOR3PCSoftwareFileFixer&) = delete;

    // The shift of the colour block just read; unchanged when none.
    virtual void GetColourBlockTranslation(Coordinate_T<int>& translation) = 0;
    // The shift of the design just read; unchanged when none.
    virtual void GetDesignTranslation(Coordinate_T<int>& translation) = 0;
    virtual bool IsActivated() const = 0;
    virtual void ReportColourBlockOffset(const Coordinate_T<int> offset) = 0;
    // The fixer may change the chunk.
    virtual void ReportColourBlockStitchData(SD_STITCH_DATA& data) = 0;
    virtual void ReportDesignOffset(const Coordinate_T<int> offset) = 0;
    // The file stands at the first root child and is left where it was found.
    virtual void ReportRootChildren(ifcVFile* file, std::uint16_t count) = 0;
    virtual void Reset() = 0;
};

// The registered fixer, or none.
SDF_IfcQOR3PCSoftwareFileFixer* thePCSoftwareFileFixer();
