/*
 * Answers for one file extension and hands a design to the design-base handler it owns, which does
 * the writing.
 */
#pragma once
// The saver of ".vp3" designs.
#include <memory>

#include "Seamio/Qor3/SDF_QOR3DesignBaseHandler.h"
#include "Seamio/Qor3/SDF_QOR3Save.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"

class SDF_QORVP3Save : public SDF_ExtensionSave, public SDF_QOR3Save {
public:
    SDF_QORVP3Save();
    ~SDF_QORVP3Save() override;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionSave::Save;
    // The result is whatever the owned handler's Save reports.
    bool Save(ifcVFile* file, ifcSDDesign* design) override;

private:
    std::unique_ptr<SDF_QOR3DesignBaseHandler> itsSDF_QOR3DesignBaseHandler;
};
