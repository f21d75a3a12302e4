#pragma once
// Makes new pattern designs without a pattern, sharing the model's mutex.
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"

class SDE_PatternDesignFactory : public ifcSDPatternDesignFactory, public SDE_Factory {
public:
    SDE_PatternDesignFactory() = default;
    ~SDE_PatternDesignFactory() override = default;

    // The caller's; null when no node id was left.
    ifcSDDesignCreate* Create() override;
};
