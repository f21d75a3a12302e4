/*
 * Presents a single stitch pattern as a design by handing thread, colour effect and options to its
 * one colour block and deriving its own properties from the block's. A change of pattern passes
 * through SetPattern and PatternStatusChanged, which recentre the block, have its stitches
 * generated again and mark the properties dirty. updateProperties then carries the block's
 * measurements through the design's transform. The block and the wrapper must exist before a
 * pattern is set, because setting one calls the block.
 */
#include "Seamio/DesignElements/SDE_PatternDesign.h"

#include <cstdint>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignElements/SDE_ColourBlockPattern.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignElements/SDE_PatternDesignMemento.h"
// The pattern wrapper the design hands out.
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

namespace {
// The bits of a pattern change after which its stitches are generated again.
constexpr unsigned int kRegeneratingChanges = 0x83C66;

int lengthOf(float dx, float dy)
{
    float d = 0.0f;
    MathUtil::Distance(dx, dy, d);
    return FloatingPointUtility::ToInt32(d);
}

// Minus the middle of lo..hi, halved towards zero, without overflowing.
int minusMiddle(int lo, int hi) { return static_cast<int>(-((static_cast<std::int64_t>(lo) + hi) / 2)); }
} // namespace

SDE_PatternDesign::SDE_PatternDesign(RCPtr<SharedMutex> mutex) : SDE_Design(mutex)
{
    initRelations();
    initialize();
}

SDE_PatternDesign::SDE_PatternDesign(SDE_PatternDesign const* source) : SDE_Design(*source), SDE_IfcPatternDesign(*source)
{
    initRelations();
    // SetPattern below forces m_recalculateStaticWindow to true, so both window flags are saved
    // here and put back once the pattern and the block are in place.
    const bool staticWindowDirty = m_staticWindowDirty, recalculate = m_recalculateStaticWindow;
    // Each design deletes its own pattern, so the copy needs a clone. A source without a pattern
    // leaves the copy empty.
    if (source->itsIfcSDPattern) SetPattern(source->itsIfcSDPattern->Clone());
    source->itsSDE_ColourBlockPattern->Copy(itsSDE_ColourBlockPattern);
    m_staticWindowDirty = staticWindowDirty;
    m_recalculateStaticWindow = recalculate;
}

SDE_PatternDesign::~SDE_PatternDesign()
{
    QORGuard guard(modelMutex());
    // The pattern goes first and its pointer is cleared, so the wrapper and the block, deleted
    // after it, find null in the design and not a dead pattern.
    delete itsIfcSDPattern;
    itsIfcSDPattern = nullptr;
    cleanUpRelations();
}

void SDE_PatternDesign::initRelations()
{
    itsSDE_ColourBlockPattern = new SDE_ColourBlockPattern(this, m_mutex);
    itsSDE_PatternWrapper = new SDE_PatternWrapper(this, m_mutex);
}

void SDE_PatternDesign::initialize()
{
    // The thread has to be created before GetThread can return it for its first colour.
    itsSDE_ColourBlockPattern->CreateThread();
    if (ifcSDThread* thread = itsSDE_ColourBlockPattern->GetThread()) thread->AddThreadColour();
    // m_patternMirrorLength stays 0 here, so 0 stands for this mirrored start and 1 for the state
    // after one PatternMirrorLength call.
    m_setUpTransform.Scale(1.0f, -1.0f);
}

void SDE_PatternDesign::cleanUpRelations()
{
    delete itsSDE_PatternWrapper;
    itsSDE_PatternWrapper = nullptr;
    delete itsSDE_ColourBlockPattern;
    itsSDE_ColourBlockPattern = nullptr;
    // Only drops the pointer. The destructor has already deleted the pattern, and calling this
    // with a pattern still owned would leak it.
    itsIfcSDPattern = nullptr;
}

SDE_IfcColourBlock* SDE_PatternDesign::GetColourBlockAt(int index)
{
    return index == 0 ? itsSDE_ColourBlockPattern : nullptr;
}

SDE_IfcColourBlockIterator* SDE_PatternDesign::CreateColourBlockIterator()
{
    SDE_SingleColourBlockIteratorMaker make = SDE_GetIteratorMakers().singleColourBlockIterator;
    // Without a registered maker the caller gets null.
    return make ? make(this, m_mutex) : nullptr;
}

SDE_IfcDesignIterator* SDE_PatternDesign::CreateDesignIterator(SD_ITERATOR_MODE)
{
    SDE_SingleDesignIteratorMaker make = SDE_GetIteratorMakers().singleDesignIterator;
    return make ? make(this, m_mutex) : nullptr;
}

void SDE_PatternDesign::GetColourBlocks(std::list<unsigned short>& ids) { ids.push_back(itsSDE_ColourBlockPattern->GetNodeId()); }

void SDE_PatternDesign::GetColourBlocks(std::vector<unsigned short>& ids) { ids.push_back(itsSDE_ColourBlockPattern->GetNodeId()); }

SD_ALIGNMENT_SIDE SDE_PatternDesign::getShapeAlignmentSide() const
{
    return itsIfcSDPattern && itsIfcSDPattern->GetPatternSequenceIfc() ? SD_ALIGNMENT_SIDE_270 : SDE_Design::getShapeAlignmentSide();
}

int SDE_PatternDesign::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    // The mask cuts the design's id to the 16 bits of nodeId before comparing.
    if (mode == SD_ITERATOR_MODE_FLAT || mode == SD_ITERATOR_MODE_DEEP) return nodeId == (m_nodeId & 0xFFFF);
    if (mode == SD_ITERATOR_MODE_SINGLE) return nodeId == itsSDE_ColourBlockPattern->GetNodeId();
    return 0;
}

ifcSDDesign* SDE_PatternDesign::Clone() { return SDE_Factory::Complete(new SDE_PatternDesign(this)); }

void SDE_PatternDesign::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    itsSDE_ColourBlockPattern->GetCoveredArea(transform, area);
}

void SDE_PatternDesign::CalculateStaticWindow()
{
    // The block is measured under the lock, but its window is copied out so that
    // storeCalculatedStaticWindow runs after the guard is released.
    if (!m_staticWindowDirty) return;
    Rect_T<int> window;
    {
        QORGuard guard(modelMutex());
        itsSDE_ColourBlockPattern->CalculateStaticWindow();
        SD_DESIGN_PROPERTIES c = itsSDE_ColourBlockPattern->GetProperties();
        if (!(c.flags & kStaticWindowValid)) {
            // No stitches, no window: it stays invalid and is measured again
            // rather than moved once the pattern has stitches.
            m_staticWindowDirty = false;
            m_recalculateStaticWindow = true;
            return;
        }
        window = c.StaticWindow;
    }
    storeCalculatedStaticWindow(window);
}

void SDE_PatternDesign::updateProperties()
{
    const SD_DESIGN_PROPERTIES c = itsSDE_ColourBlockPattern->GetProperties();
    Rect_T<int> moved;
    // The stored window has to be moved and read out before SetProperties below replaces the
    // stored set. P starts from default properties, not from the stored ones.
    const bool carried = moveStoredStaticWindow();
    if (carried) itsSDE_DesignProperties.GetStaticWindow(moved);
    AffineTransform T;
    GetTransform(T);
    T.SetUseQuickTransform(1);
    SD_DESIGN_PROPERTIES P = SDE_DesignProperties().GetProperties();
    // The thread length is transformed as a vector along x, so a scale along y does not change it:
    // with x scaled by 2, 1000 becomes 2000.
    Coordinate_T<float> length(static_cast<float>(c.TheoreticalThreadLength), 0.0f);
    T.TransformVector(length);
    P.TheoreticalThreadLength = static_cast<std::uint32_t>(lengthOf(length.x, length.y));
    const Rect_T<int> b = c.BoundaryWindow;
    // The order matters to the size below: corner 1 to 2 runs along the block's x side, corner 1
    // to 0 along its y side.
    Coordinate_T<int> corner[4] = {{b.x1, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}, {b.x2, b.y1}};
    for (int i = 0; i < 4; ++i) {
        T.TransformPoint(corner[i]);
        P.boundary.corner[i] = corner[i];
    }
    P.BoundaryWindow = WindowAround(P.boundary);
    // Measuring the sides between transformed corners keeps the size free of rotation: a block of
    // 3000 by 1000 turned by 90 degrees still measures 3000 by 1000, while its BoundaryWindow
    // becomes 1000 by 3000.
    SizeOf(P).set(lengthOf(static_cast<float>(corner[2].x - corner[1].x), static_cast<float>(corner[2].y - corner[1].y)),
        lengthOf(static_cast<float>(corner[0].x - corner[1].x), static_cast<float>(corner[0].y - corner[1].y)));
    // A carried window is marked valid whatever the block's flags say. Otherwise window and flags
    // come from the block as a pair, so an invalid window stays marked as such.
    if (carried) {
        P.StaticWindow = moved;
        P.flags = kStaticWindowValid;
    } else {
        P.StaticWindow = c.StaticWindow;
        P.flags = c.flags;
    }
    StartPositionOf(P) = StartPositionOf(c);
    EndPositionOf(P) = EndPositionOf(c);
    P.NumberOfStitches = c.NumberOfStitches;
    P.NumberOfColourBlocks = c.NumberOfColourBlocks;
    P.NumberOfPatterns = c.NumberOfPatterns;
    P.NumberOfPatternsButtonHole = c.NumberOfPatternsButtonHole;
    P.NumberOfPatternsSequence = c.NumberOfPatternsSequence;
    itsSDE_DesignProperties.SetProperties(P);
    m_propertiesDirty = 0;
}

void SDE_PatternDesign::SetPattern(ifcSDPattern* pattern)
{
    // Setting the pattern already held must stop here, or the delete below would free the very
    // pattern being kept.
    if (pattern == itsIfcSDPattern) return;
    delete itsIfcSDPattern;
    // The new pattern must be in place before PatternStatusChanged, which reads its extent to
    // centre it.
    itsIfcSDPattern = pattern;
    m_recalculateStaticWindow = true;
    itsSDE_ColourBlockPattern->PatternUpdated();
    PatternStatusChanged(kEverythingChanged);
}

void SDE_PatternDesign::PatternStatusChanged(unsigned int status)
{
    SD_GEOMETRIC_PROPERTIES g;
    if (itsIfcSDPattern) g = itsIfcSDPattern->GetGeometricProperties();
    // An extent of 0 to 9000 gives the offset -4500. For -10 to 15 the sum 5 is halved to 2,
    // giving -2.
    itsSDE_ColourBlockPattern->SetOffset(Coordinate_T<int>(minusMiddle(g.minX, g.maxX), minusMiddle(g.minY, g.maxY)));
    m_recalculateStaticWindow = true;
    // Tests the status as passed in: kShapeOrPatternStatusChanged (0x400), added below, is itself
    // one of the regenerating bits and would make every call regenerate. kScaleChanged (0x10)
    // alone keeps the stitches, kLengthMirrorToggled (0x2) does not.
    if (status & kRegeneratingChanges) itsSDE_ColourBlockPattern->PatternUpdated();
    SetPropertiesDirty(status | kShapeOrPatternStatusChanged, GetNodeId(), kNotifyPublic);
}

int SDE_PatternDesign::PatternMirrorLength()
{
    // A second call multiplies y by -1 again and so restores the transform. The flag must toggle
    // with it to keep telling the two states apart.
    m_setUpTransform.Scale(1.0f, -1.0f);
    m_patternMirrorLength = m_patternMirrorLength ? 0 : 1;
    return static_cast<int>(m_patternMirrorLength);
}

ifcSDColourEffect* SDE_PatternDesign::CreateColourEffectClone() { return itsSDE_ColourBlockPattern->CreateColourEffectClone(); }

ifcSDThread* SDE_PatternDesign::CreateThreadClone() { return itsSDE_ColourBlockPattern->CreateThreadClone(); }

int SDE_PatternDesign::HasColourEffect() const { return itsSDE_ColourBlockPattern->HasColourEffect(); }

void SDE_PatternDesign::SetColourEffect(ifcSDColourEffect const* effect) { itsSDE_ColourBlockPattern->SetColourEffect(effect); }

void SDE_PatternDesign::SetThread(ifcSDThread const* thread) { itsSDE_ColourBlockPattern->SetThread(thread); }

unsigned char SDE_PatternDesign::SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial)
{
    itsSDE_ColourBlockPattern->SetUserOptions(options, checkMaterial);
    return 0;
}

unsigned char SDE_PatternDesign::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    SD_DESIGN_OPTIONS own;
    itsSDE_ColourBlockPattern->GetUserOptions(own);
    // Added at the back here and taken from the front by SetUserOptionsContainer, so designs
    // visited in the same order get their own options back.
    options.push_back(own);
    return 0;
}

unsigned char SDE_PatternDesign::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    if (options.empty()) {
        itsSDE_ColourBlockPattern->SetUserOptions(SD_DESIGN_OPTIONS {0, 0, 0, 1}, 0);
        return 0;
    }
    itsSDE_ColourBlockPattern->SetUserOptions(options.front(), 0);
    options.pop_front();
    return 0;
}

ifcSDDesignMemento* SDE_PatternDesign::CreateMemento() { return captureSetUp<SDE_PatternDesignMemento>(); }

int SDE_PatternDesign::SetMemento(ifcSDDesignMemento const* memento)
{
    // The memento is dereferenced only after isMementoOfThis has accepted it. A refused one
    // returns 0 and leaves the set-up untouched.
    if (!isMementoOfThis(memento) || !memento->getPatternDesignMementoIfc()) return 0;
    restoreSetUp(*memento->getPatternDesignMementoIfc(), kNotifyPublic);
    return 1;
}

// Not null even while the design has no pattern; IsEmpty tells whether there is one.
ifcSDPattern* SDE_PatternDesign::GetPatternIfc() { return itsSDE_PatternWrapper; }
