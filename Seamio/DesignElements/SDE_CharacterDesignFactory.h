#pragma once
// Makes character designs sharing the model's mutex.
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"

class SDE_CharacterDesignFactory : public SDE_Factory, public ifcSDCharacterDesignFactory {
public:
    SDE_CharacterDesignFactory() = default;
    ~SDE_CharacterDesignFactory() override = default;

    // The caller's; null when no node id was left.
    ifcSDDesignCreate* Create() override;
    // A new character with the source's stitches and set-up (copied by the
    // source), its baseline and parameters zero; null without a source.
    ifcSDDesignCreate* Create(ifcSDDesign const* source) override;
};
