#pragma once
// The frame of a design file: header, produced-by text, then the root record
// written and read by the root class parser.
#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/Qor3/SDF_QOR3Load.h"
#include "Seamio/Qor3/SDF_QOR3Save.h"

class ifcSDDesign;

class SDF_QOR3DesignBaseHandler : public SDF_QOR3Load, public SDF_QOR3Save {
public:
    ~SDF_QOR3DesignBaseHandler() override = default;
    // False for a slot that already holds a design; after a failure the slot
    // holds what was built, which the caller owns.
    virtual bool Load(ifcVFile* file, ifcSDDesign*& design);
    virtual bool Load(ifcVFile* file, SD_DESIGN_PROPERTIES& properties);
    virtual bool Save(ifcVFile* file, ifcSDDesign* design);

private:
    bool readRootFrame(ifcVFile* file, std::uint8_t& version);
};
