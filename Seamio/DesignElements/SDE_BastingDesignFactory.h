#pragma once
// Makes new, empty basting designs sharing the model's mutex.
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDBastingDesignFactory.h"

class SDE_BastingDesignFactory : public SDE_Factory, public ifcSDBastingDesignFactory {
public:
    SDE_BastingDesignFactory() = default;
    ~SDE_BastingDesignFactory() override = default;

    // The caller's; null when no node id was left.
    ifcSDDesign* Create() override;
};
