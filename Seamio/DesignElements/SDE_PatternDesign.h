#pragma once
// The leaf of a design tree that puts one stitch pattern into the tree. It owns
// the pattern and exactly one colour block, which generates its stitches from
// the pattern on demand. The pattern's feed direction, which grows with y,
// points the other way in the design: the set-up starts mirrored in y.
#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/Shapes/SDE_IfcPatternDesign.h"

class SDE_ColourBlockPattern;
// The wrapper handed out as the pattern.
class SDE_PatternWrapper;

class SDE_PatternDesign : public SDE_Design, public SDE_IfcPatternDesign {
public:
    explicit SDE_PatternDesign(RCPtr<SharedMutex> mutex);
    // A copy of the source's set-up with a copy of its pattern and block.
    explicit SDE_PatternDesign(SDE_PatternDesign const* source);
    ~SDE_PatternDesign() override;

    // Structure: one design, one colour block.
    SDE_IfcColourBlock* GetColourBlockAt(int index) override;
    SDE_Design* GetDesignAt(unsigned int) override { return this; }
    unsigned int GetNumberOfDesigns() override { return 1; }
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) override;
    void GetColourBlocks(std::list<unsigned short>& ids) override;
    void GetColourBlocks(std::vector<unsigned short>& ids) override;
    ifcSDPatternDesignCreate* GetPatternDesignCreateIfc() override { return this; }
    ifcSDPatternDesign* GetPatternDesignIfc() override { return this; }
    SDE_IfcPatternDesign* GetSDE_IfcPatternDesign() override { return this; }
    bool IsEmpty() override { return itsIfcSDPattern == nullptr; }
    // A pattern sequence lies along a shape turned by 270 degrees.
    SD_ALIGNMENT_SIDE getShapeAlignmentSide() const override;
    // Flat and deep: the design's own id; single: its block's.
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    ifcSDDesign* Clone() override;
    void Recentre() override {}

    // Geometry and properties.
    void CalculateStaticWindow() override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    void updateProperties() override;

    // The pattern. The design owns what it is given; null leaves it empty.
    void SetPattern(ifcSDPattern* pattern) override;
    ifcSDPattern* GetPattern() const override { return itsIfcSDPattern; }
    // The pattern's public face: one wrapper for the design's life, reaching
    // whatever pattern the design holds at each call.
    ifcSDPattern* GetPatternIfc() override;
    int GetPatternMirrorLength() override { return static_cast<int>(m_patternMirrorLength); }
    int PatternMirrorLength() override;
    // Recentres the pattern's extent on the design's origin and tells the
    // public observers; the bits of a shape change regenerate the stitches.
    void PatternStatusChanged(unsigned int status) override;

    // The block's thread, colour effect and options.
    ifcSDColourEffect* CreateColourEffectClone() override;
    ifcSDThread* CreateThreadClone() override;
    int HasColourEffect() const override;
    void SetColourEffect(ifcSDColourEffect const* effect) override;
    void SetThread(ifcSDThread const* thread) override;
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial) override;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    // Takes one entry from the front of the list; an empty list gives the defaults.
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;

    // Undo snapshots of the set-up; the pattern is not recorded.
    ifcSDDesignMemento* CreateMemento() override;
    int SetMemento(ifcSDDesignMemento const* memento) override;

    SDE_ColourBlockPattern* getItsSDE_ColourBlockPattern() const { return itsSDE_ColourBlockPattern; }

private:
    void initRelations();
    void initialize();
    void cleanUpRelations();

    unsigned int m_patternMirrorLength = 0;
    // Owned; null until a pattern is set.
    ifcSDPattern* itsIfcSDPattern = nullptr;
    // Owned; lives as long as the design.
    SDE_ColourBlockPattern* itsSDE_ColourBlockPattern = nullptr;
    // Owned; lives as long as the design.
    SDE_PatternWrapper* itsSDE_PatternWrapper = nullptr;
};
