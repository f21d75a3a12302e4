#pragma once
// Makes new, empty text designs sharing the model's mutex.
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"

class SDE_TextDesignFactory : public ifcSDTextDesignFactory, public SDE_Factory {
public:
    SDE_TextDesignFactory() = default;
    ~SDE_TextDesignFactory() override = default;

    // The caller's; null when no node id was left.
    ifcSDDesignCreate* Create() override;
};
