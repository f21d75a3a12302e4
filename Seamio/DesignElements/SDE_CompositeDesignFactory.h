#pragma once
// Makes new, empty composite designs sharing the model's mutex.
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"

class SDE_CompositeDesignFactory : public ifcSDCompositeDesignFactory, public SDE_Factory {
public:
    SDE_CompositeDesignFactory() = default;
    ~SDE_CompositeDesignFactory() override = default;

    // The caller's; null when no node id was left.
    ifcSDDesignCreate* Create() override;
};
