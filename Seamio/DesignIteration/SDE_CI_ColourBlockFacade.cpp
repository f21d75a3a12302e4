/*
 * Passes colour-block calls on to whichever block the iterator stands on when the call arrives.
 * Both forward templates hand the shared mutex, the lookup in current() and the call itself to
 * ForwardToCurrent. The facade's own state is a user space and a static window in that space with
 * a dirty flag: SetUserSpace and the iterator's moves set the flag, CalculateStaticWindow clears
 * it in a non-identity space, and GetProperties reads all three. The link to the iterator runs
 * both ways, so whichever goes first has to cut it.
 */
#include "Seamio/DesignIteration/SDE_CI_ColourBlockFacade.h"

#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

namespace {
// What a stitch-data query gives without a block.
SD_STITCH_DATA NoStitchData()
{
    SD_STITCH_DATA data;
    data.containerType = 255;
    data.version = 255;
    data.resolutionX = 0;
    data.resolutionY = 0;
    data.resolutionZ = 0;
    data.data = nullptr;
    data.size = 0;
    return data;
}
} // namespace

SDE_IfcColourBlock* SDE_CI_ColourBlockFacade::current() const
{
    return m_iterator ? m_iterator->GetCurrentColourBlock() : nullptr;
}

// The lookup goes in as a lambda, not as a block found beforehand, so no pointer from before the
// call is used. Result is deduced from the fallback alone, hence the casts at the callers: a plain
// 0 would make it int instead of unsigned short.
template <class Result, class Call>
Result SDE_CI_ColourBlockFacade::forward(Result fallback, Call&& call) const
{
    return ForwardToCurrent(m_mutex, [this] { return current(); }, fallback, call);
}

// Without a block there is no result to fall back on, so reference arguments such as length or
// options keep what the caller put in.
template <class Call>
void SDE_CI_ColourBlockFacade::forward(Call&& call) const
{
    ForwardToCurrent(m_mutex, [this] { return current(); }, call);
}

// When the facade goes first, clearing the iterator's pointer keeps the iterator's destructor from
// deleting it a second time. When the iterator goes first it has already cut the link, and this
// returns at once.
void SDE_CI_ColourBlockFacade::cleanUpRelations()
{
    if (!m_iterator) return;
    SDE_ColourBlockIteratorBase* iterator = m_iterator;
    m_iterator = nullptr;
    if (iterator->getItsSDE_CI_ColourBlockFacade() == this) iterator->_clearItsSDE_CI_ColourBlockFacade();
}

unsigned int SDE_CI_ColourBlockFacade::AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE encoding)
{
    return forward(0u, [&](SDE_IfcColourBlock* b) { return b->AddStitchData(data, encoding); });
}

// In identity space the block works out its own window and the facade's copy stays dirty, so
// GetProperties shows the block's. In another space the area goes into the facade's copy.
void SDE_CI_ColourBlockFacade::CalculateStaticWindow()
{
    forward([this](SDE_IfcColourBlock* b) {
        if (m_userSpace.IsIdentity()) {
            b->CalculateStaticWindow();
            return;
        }
        b->GetCoveredArea(m_userSpace, m_staticWindow);
        m_staticWindowDirty = false;
    });
}

ifcSDColourEffect* SDE_CI_ColourBlockFacade::CreateColourEffectClone()
{
    return forward(static_cast<ifcSDColourEffect*>(nullptr), [](SDE_IfcColourBlock* b) { return b->CreateColourEffectClone(); });
}

void SDE_CI_ColourBlockFacade::CreateThread()
{
    forward([](SDE_IfcColourBlock* b) { b->CreateThread(); });
}

ifcSDThread* SDE_CI_ColourBlockFacade::CreateThreadClone()
{
    return forward(static_cast<ifcSDThread*>(nullptr), [](SDE_IfcColourBlock* b) { return b->CreateThreadClone(); });
}

void SDE_CI_ColourBlockFacade::DeleteThread()
{
    forward([](SDE_IfcColourBlock* b) { b->DeleteThread(); });
}

void SDE_CI_ColourBlockFacade::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    forward([&](SDE_IfcColourBlock* b) { b->GetCoveredArea(transform, area); });
}

// The block is asked only whether it has a technique. What is returned is the iterator's technique
// facade, which follows later moves, where the block's own object would stay tied to that block.
ifcSDCuttingNeedleTechniqueColourBlock* SDE_CI_ColourBlockFacade::GetCuttingNeedleTechniqueColourBlockIfc()
{
    return forward(static_cast<ifcSDCuttingNeedleTechniqueColourBlock*>(nullptr),
        [this](SDE_IfcColourBlock* b) -> ifcSDCuttingNeedleTechniqueColourBlock* {
            if (!b->GetCuttingNeedleTechniqueColourBlockIfc()) return nullptr;
            return m_iterator->getItsSDE_CI_CuttingNeedleTechniqueFacade();
        });
}

unsigned short SDE_CI_ColourBlockFacade::GetIndexInDesign(unsigned short option)
{
    return forward(static_cast<unsigned short>(0), [&](SDE_IfcColourBlock* b) { return b->GetIndexInDesign(option); });
}

unsigned short SDE_CI_ColourBlockFacade::GetNodeId()
{
    return forward(static_cast<unsigned short>(0), [](SDE_IfcColourBlock* b) { return b->GetNodeId(); });
}

Coordinate_T<int> SDE_CI_ColourBlockFacade::GetOffset()
{
    return forward(Coordinate_T<int>(), [](SDE_IfcColourBlock* b) { return b->GetOffset(); });
}

void SDE_CI_ColourBlockFacade::GetParentShapeNodeId(unsigned short& first, unsigned short& second)
{
    // Zeroed first because the forwarded call leaves both untouched when there is no block.
    first = 0;
    second = 0;
    forward([&](SDE_IfcColourBlock* b) { b->GetParentShapeNodeId(first, second); });
}

SD_DESIGN_PROPERTIES SDE_CI_ColourBlockFacade::GetProperties()
{
    return forward(SD_DESIGN_PROPERTIES(), [this](SDE_IfcColourBlock* b) {
        SD_DESIGN_PROPERTIES p = b->GetProperties();
        // A clean window belongs to the present user space and replaces the block's. A dirty one
        // in a non-identity space is reported as empty and not valid, since the block's window is
        // in other coordinates. Dirty in identity space changes nothing: the block's own window
        // and flag stand.
        if (!m_staticWindowDirty) {
            p.StaticWindow = m_staticWindow;
            p.flags |= kStaticWindowValid;
        } else if (!m_userSpace.IsIdentity()) {
            p.StaticWindow.SetBounds(0, 0, 0, 0);
            p.flags &= ~kStaticWindowValid;
        }
        // The length is transformed as a vector along x and measured again: 500 in a user space
        // that doubles both axes becomes (1000, 0), so 1000, while a quarter turn gives a vector
        // along y, still 500 long.
        Coordinate_T<int> length(static_cast<int>(p.TheoreticalThreadLength), 0);
        m_userSpace.TransformVector(length);
        float distance = 0.0f;
        MathUtil::Distance(static_cast<float>(length.x), static_cast<float>(length.y), distance);
        p.TheoreticalThreadLength = static_cast<std::uint32_t>(FloatingPointUtility::ToInt32(distance));
        return p;
    });
}

SD_STITCH_DATA SDE_CI_ColourBlockFacade::GetStitchdata(SD_STITCH_DATA_TYPE encoding)
{
    return forward(NoStitchData(), [&](SDE_IfcColourBlock* b) { return b->GetStitchdata(encoding); });
}

ifcSDThread* SDE_CI_ColourBlockFacade::GetThread()
{
    return forward(static_cast<ifcSDThread*>(nullptr), [](SDE_IfcColourBlock* b) { return b->GetThread(); });
}

void SDE_CI_ColourBlockFacade::GetThreadLength(int& length)
{
    forward([&](SDE_IfcColourBlock* b) { b->GetThreadLength(length); });
}

void SDE_CI_ColourBlockFacade::GetThreadPortioning(int& portion)
{
    forward([&](SDE_IfcColourBlock* b) { b->GetThreadPortioning(portion); });
}

void SDE_CI_ColourBlockFacade::GetUserOptions(SD_DESIGN_OPTIONS& options)
{
    forward([&](SDE_IfcColourBlock* b) { b->GetUserOptions(options); });
}

int SDE_CI_ColourBlockFacade::HasColourEffect() const
{
    return forward(0, [](SDE_IfcColourBlock* b) { return b->HasColourEffect(); });
}

int SDE_CI_ColourBlockFacade::IsPartOfBasting() const
{
    return forward(0, [](SDE_IfcColourBlock* b) { return b->IsPartOfBasting(); });
}

void SDE_CI_ColourBlockFacade::SerializeColourEffect(unsigned char*& buffer, unsigned int& length)
{
    forward([&](SDE_IfcColourBlock* b) { b->SerializeColourEffect(buffer, length); });
}

void SDE_CI_ColourBlockFacade::SetColourEffect(ifcSDColourEffect const* effect)
{
    forward([&](SDE_IfcColourBlock* b) { b->SetColourEffect(effect); });
}

void SDE_CI_ColourBlockFacade::SetOffset(Coordinate_T<int> const& offset)
{
    forward([&](SDE_IfcColourBlock* b) { b->SetOffset(offset); });
}

void SDE_CI_ColourBlockFacade::SetThread(ifcSDThread const* thread)
{
    forward([&](SDE_IfcColourBlock* b) { b->SetThread(thread); });
}

void SDE_CI_ColourBlockFacade::SetUserOptions(SD_DESIGN_OPTIONS const& options)
{
    forward([&](SDE_IfcColourBlock* b) { b->SetUserOptions(options); });
}

void SDE_CI_ColourBlockFacade::SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type)
{
    forward([&](SDE_IfcColourBlock* b) { b->SetCuttingNeedleTechniqueType(type); });
}

SDE_StitchIteratorColourBlock* SDE_CI_ColourBlockFacade::CreateStitchIterator()
{
    return forward(static_cast<SDE_StitchIteratorColourBlock*>(nullptr), [](SDE_IfcColourBlock* b) { return b->CreateStitchIterator(); });
}

// The kept window was computed in the old space, so it counts as stale until CalculateStaticWindow
// runs again.
void SDE_CI_ColourBlockFacade::SetUserSpace(AffineTransform const& userSpace)
{
    m_userSpace = userSpace;
    m_staticWindowDirty = true;
}
