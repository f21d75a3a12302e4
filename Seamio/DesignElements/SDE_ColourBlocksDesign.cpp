/*
 * Keeps an owned, ordered array of colour blocks and derives the design's covered area, static
 * window and summary from them. A block is made by createBlock, filled, and then put into the
 * array by takeBlock, which also moves its observer registration from a former design. Figures
 * flow upward: the blocks' windows are united and their summaries merged, then the merged summary
 * is taken through the design's transform. Two flags steer the static window, one for being out of
 * date and one for having to be calculated from the blocks instead of moved.
 */
#include "Seamio/DesignElements/SDE_ColourBlocksDesign.h"

#include <algorithm>

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/Interfaces/ifcSDBastingDesign.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"
#include "Seamio/Shapes/QORDeleteObject.h"

namespace {
// Length of a vector as a whole number: (3000, 4000) gives 5000.
int lengthOf(float dx, float dy)
{
    float d = 0.0f;
    MathUtil::Distance(dx, dy, d);
    return FloatingPointUtility::ToInt32(d);
}
} // namespace

SDE_ColourBlocksDesign::SDE_ColourBlocksDesign(RCPtr<SharedMutex> mutex) : SDE_Design(mutex) {}

SDE_ColourBlocksDesign::SDE_ColourBlocksDesign(SDE_ColourBlocksDesign const* source) : SDE_Design(*source)
{
    // Filling the new blocks can report changes to this design, and SetPropertiesDirty sets the
    // recalculation flag for a block's id. Both flags are saved here and put back after the loop,
    // so the copy starts with the source's window state.
    const bool staticWindowDirty = m_staticWindowDirty, recalculate = m_recalculateStaticWindow;
    for (SDE_ColourBlockDesign* from : source->itsColourBlock) {
        SDE_ColourBlockDesign* block = designBlockOf(createBlock());
        if (!block) continue;
        from->Copy(block);
        addItsColourBlock(block);
    }
    m_staticWindowDirty = staticWindowDirty;
    m_recalculateStaticWindow = recalculate;
}

SDE_ColourBlocksDesign::~SDE_ColourBlocksDesign()
{
    QORGuard guard(modelMutex());
    std::for_each(itsColourBlock.begin(), itsColourBlock.end(), QORDeleteObject());
    itsColourBlock.clear();
}

SDE_ColourBlockDesign* SDE_ColourBlocksDesign::designBlockOf(ifcSDColourBlock* block)
{
    SDE_IfcColourBlock* found = SDE_IfcColourBlock::FromInterface(block);
    return found ? found->GetColourBlockDesign() : nullptr;
}

bool SDE_ColourBlocksDesign::holds(SDE_ColourBlockDesign const* block) const
{
    return std::find(itsColourBlock.begin(), itsColourBlock.end(), block) != itsColourBlock.end();
}

// Only unlinks the block: it is not deleted, and its design pointer and observer registration
// stay, so the caller has to deal with all three.
void SDE_ColourBlocksDesign::removeItsColourBlock(SDE_ColourBlockDesign* block)
{
    auto it = std::find(itsColourBlock.begin(), itsColourBlock.end(), block);
    if (it != itsColourBlock.end()) itsColourBlock.erase(it);
}

// Structure.

SDE_IfcColourBlock* SDE_ColourBlocksDesign::GetColourBlockAt(int index)
{
    if (index < 0 || index >= GetNumColourBlocks()) return nullptr;
    return itsColourBlock[static_cast<std::size_t>(index)];
}

void SDE_ColourBlocksDesign::GetColourBlocks(std::list<unsigned short>& ids)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) ids.push_back(block->GetNodeId());
}

void SDE_ColourBlocksDesign::GetColourBlocks(std::vector<unsigned short>& ids)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) ids.push_back(block->GetNodeId());
}

int SDE_ColourBlocksDesign::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    // The stored id is cut to its low 16 bits before the comparison, since the ids passed around
    // are unsigned short.
    if (mode == SD_ITERATOR_MODE_FLAT || mode == SD_ITERATOR_MODE_DEEP) return nodeId == (m_nodeId & 0xFFFF);
    if (mode != SD_ITERATOR_MODE_SINGLE) return 0;
    for (SDE_ColourBlockDesign* block : itsColourBlock)
        if (block->GetNodeId() == nodeId) return 1;
    return 0;
}

SDE_IfcColourBlockIterator* SDE_ColourBlocksDesign::CreateColourBlockIterator()
{
    SDE_SingleColourBlockIteratorMaker make = SDE_GetIteratorMakers().singleColourBlockIterator;
    return make ? make(this, m_mutex) : nullptr;
}

SDE_IfcDesignIterator* SDE_ColourBlocksDesign::CreateDesignIterator(SD_ITERATOR_MODE)
{
    SDE_SingleDesignIteratorMaker make = SDE_GetIteratorMakers().singleDesignIterator;
    return make ? make(this, m_mutex) : nullptr;
}

// Colour blocks.

ifcSDColourBlock* SDE_ColourBlocksDesign::createBlock()
{
    // The block is made with this design as its owner. takeBlock later finds the former design
    // equal to this one and leaves the observer registration alone.
    auto* block = new SDE_ColourBlockDesign(this, m_mutex);
    if (!block->HasNodeId()) {
        delete block;
        return nullptr;
    }
    return block;
}

// Each refusal comes before the first change, so after false the block and both designs are as
// they were and the caller still has the block.
bool SDE_ColourBlocksDesign::takeBlock(ifcSDColourBlock* block, bool atFront)
{
    SDE_ColourBlockDesign* own = designBlockOf(block);
    if (!own || holds(own)) return false;
    SDE_Design* former = own->getItsSDE_Design();
    // A block another design holds would have two owners.
    if (former && former != this && former->Contains(own->GetNodeId(), SD_ITERATOR_MODE_SINGLE)) return false;
    if (atFront)
        itsColourBlock.insert(itsColourBlock.begin(), own);
    else
        addItsColourBlock(own);
    // A block made by design A but not yet added there can still go to design B. Its registration
    // must then leave A before the owner pointer changes, or A would go on notifying a block it
    // does not own.
    if (former != this) {
        if (former) former->Detach(static_cast<ifcSDDesignObserver*>(own));
        own->setItsSDE_Design(this);
        Attach(static_cast<ifcSDDesignObserver*>(own));
    }
    return true;
}

template <class Face>
void SDE_ColourBlocksDesign::copyBlocksInto(Face* face, bool frontInserting)
{
    // Taken first: copying into this design itself must not copy the copies.
    std::vector<SDE_ColourBlockDesign*> sources(itsColourBlock);
    // A target that puts each block in front gets them last first, so that
    // they stand in this design's order.
    if (frontInserting) std::reverse(sources.begin(), sources.end());
    // For blocks A, B, C and a face that inserts in front, C goes first, then B, then A, which
    // leaves A, B, C. Each copy is filled before it is added, so the target takes in a block that
    // already has its content.
    for (SDE_ColourBlockDesign* from : sources) {
        ifcSDColourBlock* made = face->CreateColourBlock();
        SDE_ColourBlockDesign* into = designBlockOf(made);
        if (!into) {
            delete made;
            continue;
        }
        from->Copy(into);
        face->AddColourBlock(made);
    }
}
// The template's body stands in this file, so a face used from another file needs its
// instantiation here or the link fails.
template void SDE_ColourBlocksDesign::copyBlocksInto(ifcSDNormalDesignCreate*, bool);
template void SDE_ColourBlocksDesign::copyBlocksInto(ifcSDBastingDesign*, bool);

// User options.

unsigned char SDE_ColourBlocksDesign::SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) block->SDE_ColourBlockBase::SetUserOptions(options, checkMaterial);
    return 0;
}

unsigned char SDE_ColourBlocksDesign::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        SD_DESIGN_OPTIONS o;
        block->GetUserOptions(o);
        options.push_back(o);
    }
    return 0;
}

unsigned char SDE_ColourBlocksDesign::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        // The list may be shared by several designs of a composite. A design with two blocks takes
        // two records and leaves the rest for the next one, which matches the order in which
        // GetUserOptionsContainer appended them.
        if (options.empty()) break;
        block->SDE_ColourBlockBase::SetUserOptions(options.front(), 0);
        options.pop_front();
    }
    return 0;
}

// Geometry and properties.

void SDE_ColourBlocksDesign::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    Rect_T<int> united;
    bool any = false;
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        // A block without stitches covers nothing and takes no part.
        if (block->getPresentStitchData() == nullptr) continue;
        Rect_T<int> covered(kNoArea);
        block->GetCoveredArea(transform, covered);
        // UniteWindow has to stand left of the ||. The other way round, a true any would skip the
        // call and the blocks after the first would not be united.
        any = UniteWindow(united, any, covered) || any;
    }
    if (any) area = united;
}

void SDE_ColourBlocksDesign::CalculateStaticWindow()
{
    if (itsColourBlock.empty() || !m_staticWindowDirty) return;
    Rect_T<int> window;
    bool any = false;
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        block->CalculateStaticWindow();
        SD_DESIGN_PROPERTIES p = block->GetProperties();
        // A block whose window is not flagged valid is left out, so that its unset rectangle does
        // not stretch the union.
        if (p.flags & kStaticWindowValid) any = UniteWindow(window, any, p.StaticWindow) || any;
    }
    if (!any) {
        // No stitches, no window: it stays invalid and is calculated again
        // rather than moved once stitches arrive.
        m_staticWindowDirty = false;
        m_recalculateStaticWindow = true;
        return;
    }
    storeCalculatedStaticWindow(window);
}

void SDE_ColourBlocksDesign::updateProperties()
{
    SD_DESIGN_PROPERTIES P;
    if (itsColourBlock.empty()) {
        P.flags = 0;
        const Coordinate_T<int> at = m_setting.Position;
        for (Coordinate_T<int>& corner : P.boundary.corner) corner = at;
        P.BoundaryWindow.SetBounds(at.x, at.y, at.x, at.y);
    } else {
        Rect_T<int> moved;
        // Done before the stored summary is replaced by the first block's below, because the moved
        // window is read from that summary. It is put back at the end.
        const bool carried = moveStoredStaticWindow();
        if (carried) itsSDE_DesignProperties.GetStaticWindow(moved);
        AffineTransform T;
        GetTransform(T);
        itsSDE_DesignProperties.SetProperties(itsColourBlock.front()->GetProperties());
        for (std::size_t i = 1; i < itsColourBlock.size(); ++i)
            itsSDE_DesignProperties.MergeProperties(itsColourBlock[i]->GetProperties());
        P = itsSDE_DesignProperties.GetProperties();
        // The length is treated as a vector along x to pick up the transform's scale: 5000 at
        // scale 2 becomes 10000, while a quarter turn gives (0, 5000) and so still 5000.
        Coordinate_T<float> length(static_cast<float>(P.TheoreticalThreadLength), 0.0f);
        T.TransformVector(length);
        P.TheoreticalThreadLength = static_cast<std::uint32_t>(lengthOf(length.x, length.y));
        const Rect_T<int> b = P.BoundaryWindow;
        Coordinate_T<int> c[4] = {{b.x1, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}, {b.x2, b.y1}};
        for (int i = 0; i < 4; ++i) {
            T.TransformPoint(c[i]);
            P.boundary.corner[i] = c[i];
        }
        P.BoundaryWindow = WindowAround(P.boundary);
        // The size is measured along the transformed edges, from corner 1 to 2 and from 1 to 0, so
        // a turn does not change it. A block area of 3000 by 1000 turned by 90 degrees keeps that
        // size, while the window around it becomes 1000 by 3000.
        SizeOf(P).set(lengthOf(static_cast<float>(c[2].x - c[1].x), static_cast<float>(c[2].y - c[1].y)),
            lengthOf(static_cast<float>(c[0].x - c[1].x), static_cast<float>(c[0].y - c[1].y)));
        if (carried) {
            P.StaticWindow = moved;
            P.flags |= kStaticWindowValid;
        }
    }
    if (!keepsBastingStitchCount()) P.NumberOfStitchesInBasting = 0;
    P.NumberOfComposites = 0;
    P.NumberOfNormals = 1;
    P.NumberOfTexts = 0;
    P.NumberOfPatterns = 0;
    P.NumberOfPatternsButtonHole = 0;
    P.NumberOfPatternsSequence = 0;
    P.MaxTreeDepth = 0;
    itsSDE_DesignProperties.SetProperties(P);
    m_propertiesDirty = 0;
}

void SDE_ColourBlocksDesign::SetPropertiesDirty(unsigned int flags, unsigned short nodeId,
    SDE_NOTIFICATION_SCOPE const& scope)
{
    // A change reported under the design's own id, as Recentre does, leaves the flag alone, so the
    // stored window can still be moved.
    if (nodeId != GetNodeId()) m_recalculateStaticWindow = true;
    SDE_Design::SetPropertiesDirty(flags, nodeId, scope);
}

void SDE_ColourBlocksDesign::Recentre()
{
    SD_DESIGN_PROPERTIES P = GetProperties();
    if (itsColourBlock.empty()) return;
    const Coordinate_T<int> centre((P.BoundaryWindow.x1 + P.BoundaryWindow.x2) / 2,
        (P.BoundaryWindow.y1 + P.BoundaryWindow.y2) / 2);
    // With a window from x 0 to 3000 and the position at 1000, the centre is 1500 and d is 500:
    // the block offsets drop by 500 and the position rises to 1500. Both must change together, or
    // the stitches would shift.
    const Coordinate_T<int> d = centre - m_setting.Position;
    for (SDE_ColourBlockDesign* block : itsColourBlock) block->SetOffset(block->GetOffset() - d);
    m_setting.Position += d;
    SetPropertiesDirty(kPositionChanged, GetNodeId(), kNotifyPublic);
}
