/*
 * Answers for one file extension and passes both kinds of load, full design and property summary,
 * to a design-base handler it owns.
 */
#pragma once
// The loader of ".vp3" designs and their summaries.
#include <memory>

#include "Seamio/Qor3/SDF_QOR3DesignBaseHandler.h"
#include "Seamio/Qor3/SDF_QOR3Load.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"

class SDF_QORVP3Load : public SDF_QOR3Load, public SDF_ExtensionLoad {
public:
    SDF_QORVP3Load();
    ~SDF_QORVP3Load() override;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    bool Load(ifcVFile* file, ifcSDDesign*& design) override;
    bool Load(ifcVFile* file, SD_DESIGN_PROPERTIES& properties) override;

private:
    // Sole owner, which also makes the loader non-copyable.
    std::unique_ptr<SDF_QOR3DesignBaseHandler> itsSDF_QOR3DesignBaseHandler;
};
