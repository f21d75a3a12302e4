#pragma once
// Which of the four cutting-needle angles a colour block is sewn with, or none
// (4). A marker only: it changes nothing in the stitches. The block owns its
// technique and the two point at each other.
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"

class SDE_ColourBlockBase;

class SDE_CuttingNeedleTechnique : public ifcSDCuttingNeedleTechniqueColourBlock {
public:
    SDE_CuttingNeedleTechnique() = default;
    SDE_CuttingNeedleTechnique(const SDE_CuttingNeedleTechnique&) = delete;
    SDE_CuttingNeedleTechnique& operator=(const SDE_CuttingNeedleTechnique&) = delete;
    ~SDE_CuttingNeedleTechnique() override;

    void GetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE& type) const override { type = m_type; }
    // Any value is kept; nobody is told.
    void SetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type) { m_type = type; }

    SDE_ColourBlockBase* getItsSDE_ColourBlockBase() const { return itsSDE_ColourBlockBase; }
    // Links both ways: the block drops the technique it had, this technique's
    // former block drops this one.
    void setItsSDE_ColourBlockBase(SDE_ColourBlockBase* block);
    // This side only: the former block forgets this technique.
    void _setItsSDE_ColourBlockBase(SDE_ColourBlockBase* block);
    void __setItsSDE_ColourBlockBase(SDE_ColourBlockBase* block) { itsSDE_ColourBlockBase = block; }
    void _clearItsSDE_ColourBlockBase() { itsSDE_ColourBlockBase = nullptr; }
    void cleanUpRelations();

private:
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE m_type = SD_CUTTING_NEEDLE_NONE;
    SDE_ColourBlockBase* itsSDE_ColourBlockBase = nullptr;
};

