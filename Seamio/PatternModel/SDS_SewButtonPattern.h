#pragma once
// The sew-on-button pattern: a generated part pattern whose programmable part
// (the first one repeatable on its own) sets how often the button is stitched over.
#include "Seamio/Interfaces/ifcSDSewButtonPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"

class SDS_SewButtonPattern : public SDS_PartPatternGen, public ifcSDSewButtonPattern {
public:
    explicit SDS_SewButtonPattern(unsigned short sdType) : SDS_PartPatternGen(sdType) {}
    explicit SDS_SewButtonPattern(SDS_SewButtonPattern const* source) : SDS_PartPatternGen(source) {}

    ifcSDPattern* Clone() override;
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return this; }
    // 0 without a programmable part.
    unsigned int GetNumberOfRepetitions() override;
    void SetNumberOfRepetitions(unsigned int count) override;
    using SDS_PartPatternGen::GetNumberOfRepetitions;
    using SDS_PartPatternGen::SetNumberOfRepetitions;

private:
    // 1-based; 0 when there is none.
    unsigned int programmablePart() const;
};

class ifcSDSewButtonPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDSewButtonPatternFactory)
    virtual ifcSDPartPatternCreate* Create() = 0;
};

class SDS_SewButtonPatternFactory : public ifcSDSewButtonPatternFactory {
public:
    SDS_SewButtonPatternFactory() = default;
    ifcSDPartPatternCreate* Create() override;
};
