/*
 * Links a technique and its block from both ends, and undoes the link when the block changes or
 * the technique is destroyed.
 */
#include "Seamio/DesignElements/SDE_CuttingNeedleTechnique.h"

#include "Seamio/DesignElements/SDE_ColourBlockBase.h"

SDE_CuttingNeedleTechnique::~SDE_CuttingNeedleTechnique() { cleanUpRelations(); }

void SDE_CuttingNeedleTechnique::setItsSDE_ColourBlockBase(SDE_ColourBlockBase* block)
{
    if (block) block->_setItsSDE_CuttingNeedleTechnique(this);
    _setItsSDE_ColourBlockBase(block);
}

void SDE_CuttingNeedleTechnique::_setItsSDE_ColourBlockBase(SDE_ColourBlockBase* block)
{
    // The former block is cleared only while it still points here; if it already holds another
    // technique, that newer link has to stay.
    if (itsSDE_ColourBlockBase && itsSDE_ColourBlockBase != block
        && itsSDE_ColourBlockBase->getItsSDE_CuttingNeedleTechnique() == this)
        itsSDE_ColourBlockBase->__setItsSDE_CuttingNeedleTechnique(nullptr);
    __setItsSDE_ColourBlockBase(block);
}

void SDE_CuttingNeedleTechnique::cleanUpRelations()
{
    if (!itsSDE_ColourBlockBase) return;
    if (itsSDE_ColourBlockBase->getItsSDE_CuttingNeedleTechnique() == this)
        itsSDE_ColourBlockBase->__setItsSDE_CuttingNeedleTechnique(nullptr);
    itsSDE_ColourBlockBase = nullptr;
}
