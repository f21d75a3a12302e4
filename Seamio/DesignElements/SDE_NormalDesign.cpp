#include "Seamio/DesignElements/SDE_NormalDesign.h"

#include <algorithm>

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignElements/SDE_NormalDesignMemento.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"
#include "Seamio/Shapes/QORDeleteObject.h"

namespace {
int lengthOf(float dx, float dy)
{
    float d = 0.0f;
    MathUtil::Distance(dx, dy, d);
    return FloatingPointUtility::ToInt32(d);
}
} // namespace

SDE_NormalDesign::SDE_NormalDesign(RCPtr<SharedMutex> mutex) : SDE_Design(mutex) {}

SDE_NormalDesign::SDE_NormalDesign(SDE_NormalDesign const* source) : SDE_Design(*source), SDE_IfcNormalDesign(*source)
{
    const bool staticWindowDirty = m_staticWindowDirty, recalculate = m_recalculateStaticWindow;
    for (SDE_ColourBlockDesign* from : source->itsColourBlock) {
        SDE_ColourBlockDesign* block = designBlockOf(CreateColourBlock());
        if (!block) continue;
        from->Copy(block);
        addItsColourBlock(block);
    }
    m_staticWindowDirty = staticWindowDirty;
    m_recalculateStaticWindow = recalculate;
}

SDE_NormalDesign::~SDE_NormalDesign()
{
    QORGuard guard(modelMutex());
    std::for_each(itsColourBlock.begin(), itsColourBlock.end(), QORDeleteObject());
    itsColourBlock.clear();
}

SDE_ColourBlockDesign* SDE_NormalDesign::designBlockOf(ifcSDColourBlock* block)
{
    SDE_IfcColourBlock* found = SDE_IfcColourBlock::FromInterface(block);
    return found ? found->GetColourBlockDesign() : nullptr;
}

bool SDE_NormalDesign::holds(SDE_ColourBlockDesign const* block) const
{
    return std::find(itsColourBlock.begin(), itsColourBlock.end(), block) != itsColourBlock.end();
}

void SDE_NormalDesign::removeItsColourBlock(SDE_ColourBlockDesign* block)
{
    auto it = std::find(itsColourBlock.begin(), itsColourBlock.end(), block);
    if (it != itsColourBlock.end()) itsColourBlock.erase(it);
}

// Structure.

SDE_IfcColourBlock* SDE_NormalDesign::GetColourBlockAt(int index)
{
    if (index < 0 || index >= GetNumColourBlocks()) return nullptr;
    return itsColourBlock[static_cast<std::size_t>(index)];
}

void SDE_NormalDesign::GetColourBlocks(std::list<unsigned short>& ids)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) ids.push_back(block->GetNodeId());
}

void SDE_NormalDesign::GetColourBlocks(std::vector<unsigned short>& ids)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) ids.push_back(block->GetNodeId());
}

int SDE_NormalDesign::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    if (mode == SD_ITERATOR_MODE_FLAT || mode == SD_ITERATOR_MODE_DEEP) return nodeId == (m_nodeId & 0xFFFF);
    if (mode != SD_ITERATOR_MODE_SINGLE) return 0;
    for (SDE_ColourBlockDesign* block : itsColourBlock)
        if (block->GetNodeId() == nodeId) return 1;
    return 0;
}

SDE_IfcColourBlockIterator* SDE_NormalDesign::CreateColourBlockIterator()
{
    SDE_SingleColourBlockIteratorMaker make = SDE_GetIteratorMakers().singleColourBlockIterator;
    return make ? make(this, m_mutex) : nullptr;
}

SDE_IfcDesignIterator* SDE_NormalDesign::CreateDesignIterator(SD_ITERATOR_MODE)
{
    SDE_SingleDesignIteratorMaker make = SDE_GetIteratorMakers().singleDesignIterator;
    return make ? make(this, m_mutex) : nullptr;
}

ifcSDDesign* SDE_NormalDesign::Clone() { return SDE_Factory::Complete(new SDE_NormalDesign(this)); }

unsigned char SDE_NormalDesign::CopyTo(ifcSDDesign* target)
{
    if (!target) return 13;
    if (unsigned char status = SDE_Design::CopyTo(target)) return status;
    // The base copy has found the target among the library's designs.
    ifcSDNormalDesignCreate* normal = SDE_Design::FromInterface(target)->GetNormalDesignCreateIfc();
    if (!normal) return 0;
    // Counted first: copying into this design itself must not copy the copies.
    const std::size_t count = itsColourBlock.size();
    for (std::size_t i = 0; i < count; ++i) {
        ifcSDColourBlock* made = normal->CreateColourBlock();
        SDE_ColourBlockDesign* into = designBlockOf(made);
        if (!into) {
            delete made;
            continue;
        }
        itsColourBlock[i]->Copy(into);
        normal->AddColourBlock(made);
    }
    return 0;
}

// Colour blocks.

ifcSDColourBlock* SDE_NormalDesign::CreateColourBlock()
{
    auto* block = new SDE_ColourBlockDesign(this, m_mutex);
    if (!block->HasNodeId()) {
        delete block;
        return nullptr;
    }
    return block;
}

void SDE_NormalDesign::AddColourBlock(ifcSDColourBlock* block)
{
    SDE_ColourBlockDesign* own = designBlockOf(block);
    if (!own || holds(own)) return;
    SDE_Design* former = own->getItsSDE_Design();
    // A block another design holds would have two owners.
    if (former && former != this && former->Contains(own->GetNodeId(), SD_ITERATOR_MODE_SINGLE)) return;
    addItsColourBlock(own);
    if (former != this) {
        if (former) former->Detach(static_cast<ifcSDDesignObserver*>(own));
        own->setItsSDE_Design(this);
        Attach(static_cast<ifcSDDesignObserver*>(own));
    }
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

void SDE_NormalDesign::RemoveColourBlock(ifcSDColourBlock* block)
{
    if (SDE_ColourBlockDesign* own = designBlockOf(block)) {
        if (own->getItsSDE_Design() == this) {
            own->setItsSDE_Design(nullptr);
            Detach(static_cast<ifcSDDesignObserver*>(own));
        }
        removeItsColourBlock(own);
    }
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

// User options.

unsigned char SDE_NormalDesign::SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) block->SDE_ColourBlockBase::SetUserOptions(options, checkMaterial);
    return 0;
}

unsigned char SDE_NormalDesign::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        SD_DESIGN_OPTIONS o;
        block->GetUserOptions(o);
        options.push_back(o);
    }
    return 0;
}

unsigned char SDE_NormalDesign::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        if (options.empty()) break;
        block->SDE_ColourBlockBase::SetUserOptions(options.front(), 0);
        options.pop_front();
    }
    return 0;
}

// Geometry and properties.

void SDE_NormalDesign::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    Rect_T<int> united;
    bool any = false;
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        // A block without stitches covers nothing and takes no part.
        if (block->getPresentStitchData() == nullptr) continue;
        Rect_T<int> covered(kNoArea);
        block->GetCoveredArea(transform, covered);
        any = UniteWindow(united, any, covered) || any;
    }
    if (any) area = united;
}

void SDE_NormalDesign::CalculateStaticWindow()
{
    if (itsColourBlock.empty() || !m_staticWindowDirty) return;
    Rect_T<int> window;
    bool any = false;
    for (SDE_ColourBlockDesign* block : itsColourBlock) {
        block->CalculateStaticWindow();
        SD_DESIGN_PROPERTIES p = block->GetProperties();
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

void SDE_NormalDesign::updateProperties()
{
    SD_DESIGN_PROPERTIES P;
    if (itsColourBlock.empty()) {
        P.flags = 0;
        const Coordinate_T<int> at = m_setting.Position;
        for (Coordinate_T<int>& corner : P.boundary.corner) corner = at;
        P.BoundaryWindow.SetBounds(at.x, at.y, at.x, at.y);
    } else {
        Rect_T<int> moved;
        const bool carried = moveStoredStaticWindow();
        if (carried) itsSDE_DesignProperties.GetStaticWindow(moved);
        AffineTransform T;
        GetTransform(T);
        itsSDE_DesignProperties.SetProperties(itsColourBlock.front()->GetProperties());
        for (std::size_t i = 1; i < itsColourBlock.size(); ++i)
            itsSDE_DesignProperties.MergeProperties(itsColourBlock[i]->GetProperties());
        P = itsSDE_DesignProperties.GetProperties();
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
        SizeOf(P).set(lengthOf(static_cast<float>(c[2].x - c[1].x), static_cast<float>(c[2].y - c[1].y)),
            lengthOf(static_cast<float>(c[0].x - c[1].x), static_cast<float>(c[0].y - c[1].y)));
        if (carried) {
            P.StaticWindow = moved;
            P.flags |= kStaticWindowValid;
        }
    }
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

void SDE_NormalDesign::SetPropertiesDirty(unsigned int flags, unsigned short nodeId,
    SDE_NOTIFICATION_SCOPE const& scope)
{
    if (nodeId != GetNodeId()) m_recalculateStaticWindow = true;
    SDE_Design::SetPropertiesDirty(flags, nodeId, scope);
}

void SDE_NormalDesign::Recentre()
{
    SD_DESIGN_PROPERTIES P = GetProperties();
    if (itsColourBlock.empty()) return;
    const Coordinate_T<int> centre((P.BoundaryWindow.x1 + P.BoundaryWindow.x2) / 2,
        (P.BoundaryWindow.y1 + P.BoundaryWindow.y2) / 2);
    const Coordinate_T<int> d = centre - m_setting.Position;
    for (SDE_ColourBlockDesign* block : itsColourBlock) block->SetOffset(block->GetOffset() - d);
    m_setting.Position += d;
    SetPropertiesDirty(kPositionChanged, GetNodeId(), kNotifyPublic);
}

// Undo snapshots.

ifcSDDesignMemento* SDE_NormalDesign::CreateMemento() { return captureSetUp<SDE_NormalDesignMemento>(); }

int SDE_NormalDesign::SetMemento(ifcSDDesignMemento const* memento)
{
    if (!isMementoOfThis(memento) || !memento->getNormalDesignMementoIfc()) return 0;
    restoreSetUp(*memento->getNormalDesignMementoIfc(), kNotifyPublic);
    return 1;
}
