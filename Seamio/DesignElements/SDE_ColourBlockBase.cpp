/*
 * Keeps one block's thread, colour effect, options, offset and cached properties in step with the
 * design that owns it. A status change from the design drops the cached feed and static window,
 * rebuilds the transform and then refreshes the attached stitch iterators. In the other direction,
 * colour and option changes made here are reported to the design. Stitch data comes from the
 * derived class through getPresentStitchData, and each calculation copes with there being none.
 * The model's mutex guards the iterator list and the teardown.
 */
#include "Seamio/DesignElements/SDE_ColourBlockBase.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/DesignElements/SDE_CuttingNeedleTechnique.h"
#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_IfcThreadPortionCalculatorFactory.h"
#include "Seamio/DesignElements/SDE_Notification.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/Interfaces/ifcSDColourEffect.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

namespace {
// Status bits that do not move a block: its static window, thread tension and
// any block's colour, thread or option change.
constexpr unsigned int kIgnoredStatus = ~(kStaticWindowCalculated | 0x00020000u | kColourBlockColourChanged);

bool refusesOption0(unsigned char material) { return material == 1 || material == 2 || material == 3 || material == 9; }
} // namespace

SDE_ColourBlockBase::SDE_ColourBlockBase(SDE_Design* design, RCPtr<SharedMutex> mutex) : m_mutex(mutex)
{
    newItsSDE_CuttingNeedleTechnique();
    itsSDE_Design = design;
    // The class has several bases, so the cast picks the observer part. The destructor has to pass
    // the same pointer to Detach.
    if (itsSDE_Design) itsSDE_Design->Attach(static_cast<ifcSDDesignObserver*>(this));
    m_nodeId = m_registration.GetId();
    resetStaticWindow();
    m_userOptions = SD_DESIGN_OPTIONS {0, 0, 0, 1};
    if (SDE_IfcThreadPortionCalculatorFactory* factory = SDE_IfcThreadPortionCalculatorFactory::Instance()) {
        itsThreadPortionCalculatorEmb = factory->Create();
        if (itsThreadPortionCalculatorEmb) itsThreadPortionCalculatorEmb->Init();
    }
    // Registered last, so the node can be looked up by its id only after the fields above have
    // been set.
    m_registration.Register(static_cast<SDE_IfcNode*>(this));
}

SDE_ColourBlockBase::~SDE_ColourBlockBase()
{
    // Held for the whole body and released before the members go, so m_mutex outlives it.
    // sendNotifyDelete takes the same mutex again, which relies on one thread being able to enter
    // it twice.
    QORGuard guard(modelMutex());
    if (itsSDE_Design) itsSDE_Design->Detach(static_cast<ifcSDDesignObserver*>(this));
    sendNotifyDelete();
    DeleteThread();
    deleteColourEffect();
    m_registration.Unregister();
    // Changed only after Unregister, so from here on the block answers with an id that marks it as
    // going away.
    m_nodeId = kDestroyingNodeId;
    deleteItsSDE_CuttingNeedleTechnique();
    itsSDE_Design = nullptr;
    itsSDE_StitchIteratorColourBlock.clear();
    // The factory frees the calculators it hands out.
    itsThreadPortionCalculatorEmb = nullptr;
}

// The pointer is not stored here. The link is made through the technique's own setter, which is
// why the constructor can ignore the result.
SDE_CuttingNeedleTechnique* SDE_ColourBlockBase::newItsSDE_CuttingNeedleTechnique()
{
    auto* technique = new SDE_CuttingNeedleTechnique();
    technique->setItsSDE_ColourBlockBase(this);
    return technique;
}

// Handles a change of partner: the old technique loses its pointer to this block before the new
// one is stored. The double-underscore setters change one end only, so the two sides do not call
// each other without end.
void SDE_ColourBlockBase::_setItsSDE_CuttingNeedleTechnique(SDE_CuttingNeedleTechnique* technique)
{
    if (itsSDE_CuttingNeedleTechnique && itsSDE_CuttingNeedleTechnique != technique)
        itsSDE_CuttingNeedleTechnique->__setItsSDE_ColourBlockBase(nullptr);
    __setItsSDE_CuttingNeedleTechnique(technique);
}

void SDE_ColourBlockBase::deleteItsSDE_CuttingNeedleTechnique()
{
    if (!itsSDE_CuttingNeedleTechnique) return;
    SDE_CuttingNeedleTechnique* technique = itsSDE_CuttingNeedleTechnique;
    // Both ends are cut before the delete, so a technique that looks for its block while being
    // destroyed finds null.
    technique->__setItsSDE_ColourBlockBase(nullptr);
    itsSDE_CuttingNeedleTechnique = nullptr;
    delete technique;
}

// Gets from the public interface to the library one through the node database instead of a cast.
// The id alone is not enough, so the node found must also be the very object passed in; otherwise
// the result is null. The block is asked for its id first and must therefore still exist.
SDE_IfcColourBlock* SDE_IfcColourBlock::FromInterface(ifcSDColourBlock* block)
{
    if (!block) return nullptr;
    SDE_IfcNode* node = SDE_NodeDB::Instance()->GetNode(block->GetNodeId());
    SDE_IfcColourBlock* found = node ? node->GetNodeColourBlockIfc() : nullptr;
    return found && static_cast<ifcSDColourBlock*>(found) == block ? found : nullptr;
}

// Owning design.

ifcSDDesign* SDE_ColourBlockBase::GetOwningDesign() const { return itsSDE_Design; }

int SDE_ColourBlockBase::IsPartOfBasting() const
{
    QORGuard guard(modelMutex());
    return itsSDE_Design && itsSDE_Design->GetBastingDesignIfc() != nullptr;
}

// A block without a design also answers 0, so 0 alone does not prove that the block belongs to
// one.
unsigned short SDE_ColourBlockBase::GetIndexInDesign(unsigned short topNodeId)
{
    QORGuard guard(modelMutex());
    return itsSDE_Design ? itsSDE_Design->GetColourBlockIndex(m_nodeId, topNodeId) : 0;
}

void SDE_ColourBlockBase::GetParentShapeNodeId(unsigned short& first, unsigned short& second)
{
    QORGuard guard(modelMutex());
    // Shapes of composites come with the shape alignment; until then no design has one.
    first = 0;
    second = 0;
}

void SDE_ColourBlockBase::NotifyPropertyStatusChanged(unsigned int status, unsigned short)
{
    // Only a status made up entirely of ignored bits stops here; one other bit beside them lets it
    // through. Without this test, the news that a static window was calculated would make the
    // block throw away its own.
    if ((status & kIgnoredStatus) == 0) return;
    m_threadFeedValid = false;
    m_threadFeed = 0;
    resetStaticWindow();
    // The transform has to be rebuilt before the refresh, or an iterator that calls GetTransform
    // while refreshing would read the old placement.
    calculateTransform();
    sendRefresh();
}

// Placement.

void SDE_ColourBlockBase::calculateTransform()
{
    // Without a design the block keeps the placement it had, moved by a new offset.
    if (itsSDE_Design) itsSDE_Design->GetTransform(m_transform);
    else m_transform.SetToIdentity();
    // With no design the offset is applied to the identity, so the result is a plain move: setting
    // 10 and later 15 places the block at 15, not 25.
    m_transform.Translate(static_cast<float>(m_offset.x), static_cast<float>(m_offset.y));
}

void SDE_ColourBlockBase::SetOffset(Coordinate_T<int> const& offset)
{
    m_offset = offset;
    calculateTransform();
    sendRefresh();
}

// Properties and windows.

SD_DESIGN_PROPERTIES SDE_ColourBlockBase::GetProperties()
{
    // Each call has the derived class bring the values up to date first, so the caller gets a
    // fresh copy that it may change freely.
    updateProperties();
    return itsSDE_DesignProperties.GetProperties();
}

void SDE_ColourBlockBase::setPropertiesDirty()
{
    if (itsSDE_Design) itsSDE_Design->SetPropertiesDirty(0, m_nodeId, kNotifyInternal);
}

void SDE_ColourBlockBase::resetStaticWindow()
{
    SD_DESIGN_PROPERTIES p = itsSDE_DesignProperties.GetProperties();
    p.flags &= ~kStaticWindowValid;
    // Turned inside out on purpose: a minimum or maximum taken with it yields the other operand.
    // Merging a span from 5 to 9 gives min(INT_MAX, 5) = 5 and max(INT_MIN, 9) = 9.
    p.StaticWindow.SetBounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    itsSDE_DesignProperties.SetProperties(p);
}

// Takes a window that was worked out elsewhere and shifts it by the block's offset: x1 = 10 with
// an offset of 5 is stored as 15. No stitches are read.
void SDE_ColourBlockBase::ReportStaticWindow(Rect_T<int>& window)
{
    SD_DESIGN_PROPERTIES p = itsSDE_DesignProperties.GetProperties();
    p.flags |= kStaticWindowValid;
    p.StaticWindow.SetBounds(window.x1 + m_offset.x, window.y1 + m_offset.y, window.x2 + m_offset.x,
        window.y2 + m_offset.y);
    itsSDE_DesignProperties.SetProperties(p);
}

void SDE_ColourBlockBase::CalculateStaticWindow()
{
    m_transform.SetUseQuickTransform(1);
    RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
    if (data == nullptr) {
        // Without stitches there is no window: the empty one stays and is not valid.
        resetStaticWindow();
        return;
    }
    SD_DESIGN_PROPERTIES p = itsSDE_DesignProperties.GetProperties();
    data->GetCoveredArea(m_transform, p.StaticWindow);
    p.flags |= kStaticWindowValid;
    itsSDE_DesignProperties.SetProperties(p);
}

void SDE_ColourBlockBase::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
    // The caller's area stays untouched when there are no stitches, so it must hold a sensible
    // value before the call.
    if (data == nullptr) return;
    // Combined in a copy, so neither the caller's transform nor the block's own is altered.
    AffineTransform t = transform;
    t.Concatenate(m_transform);
    t.SetUseQuickTransform(1);
    data->GetCoveredArea(t, area);
}

// Thread length and feed.

void SDE_ColourBlockBase::GetThreadLength(int& length)
{
    AffineTransform t = m_transform;
    t.SetUseQuickTransform(1);
    RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
    const int theoretical = data == nullptr ? 0 : data->GetGeometricProperties().totalStitchLength;
    // The whole length is laid along the x axis as one vector, transformed and measured again. A
    // total of 1000 under a scale of 2 becomes 2000, while a pure turn leaves it at 1000. The
    // result follows the scale on the x axis.
    Coordinate_T<int> v(theoretical, 0);
    t.TransformVector(v);
    float dx = static_cast<float>(v.x), dy = static_cast<float>(v.y), d = 0.0f;
    MathUtil::Distance(dx, dy, d);
    length = FloatingPointUtility::ToInt32(d);
}

// Works with the block's own transform, not the one passed in. The outcome is cached for
// GetThreadPortioning until the next status change that counts. Without stitches, feed keeps the
// value the caller gave it, and that value is cached.
void SDE_ColourBlockBase::GetThreadFeed(AffineTransform const&, ThreadPortionCalculatorEmb* calculator, int& feed,
    int mode)
{
    RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
    m_transform.SetUseQuickTransform(1);
    if (data != nullptr) {
        int traceFlag = mode;
        data->GetThreadFeed(m_transform, calculator, feed, &traceFlag);
    }
    m_threadFeed = feed;
    m_threadFeedValid = true;
}

// Thread and colour effect.

ifcSDThread* SDE_ColourBlockBase::GetThread() { return itsSDC_Thread; }

void SDE_ColourBlockBase::DeleteThread()
{
    delete itsSDC_Thread;
    // Cleared so that a second call, such as the destructor's after an earlier delete, does
    // nothing.
    itsSDC_Thread = nullptr;
}

void SDE_ColourBlockBase::CreateThread()
{
    DeleteThread();
    itsSDC_Thread = new SDC_Thread();
}

// The copy belongs to the caller; null when the block has no thread.
ifcSDThread* SDE_ColourBlockBase::CreateThreadClone()
{
    QORGuard guard(modelMutex());
    return itsSDC_Thread ? new SDC_Thread(itsSDC_Thread) : nullptr;
}

void SDE_ColourBlockBase::SetThread(ifcSDThread const* thread)
{
    // Replacing a thread or effect resets the technique, while the first one given to a bare block
    // leaves it alone. A null argument still causes the reset but keeps the present thread.
    if (itsSDC_Thread || itsIfcSDColourEffect) SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_NONE);
    if (!thread) return;
    // Copied before the old thread goes: the argument may be that thread.
    auto* copy = new SDC_Thread(thread);
    DeleteThread();
    itsSDC_Thread = copy;
    if (itsSDE_Design) itsSDE_Design->ColourBlockColourChange();
}

void SDE_ColourBlockBase::deleteColourEffect()
{
    delete itsIfcSDColourEffect;
    itsIfcSDColourEffect = nullptr;
}

void SDE_ColourBlockBase::SetColourEffect(ifcSDColourEffect const* effect)
{
    if (itsSDC_Thread || itsIfcSDColourEffect) SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_NONE);
    if (!effect) return;
    // Cloned before the old effect is deleted, because the argument may be the effect held here. A
    // thread is not removed; while both exist, the effect decides the material.
    ifcSDColourEffect* clone = effect->Clone();
    deleteColourEffect();
    itsIfcSDColourEffect = clone;
    if (itsSDE_Design) itsSDE_Design->ColourBlockColourChange();
}

ifcSDColourEffect* SDE_ColourBlockBase::CreateColourEffectClone()
{
    QORGuard guard(modelMutex());
    return itsIfcSDColourEffect ? itsIfcSDColourEffect->Clone() : nullptr;
}

// On success the caller receives an array made with new[] and has to release it with delete[].
// Without an effect both arguments stay as they were; if serializing fails they become null and 0.
void SDE_ColourBlockBase::SerializeColourEffect(unsigned char*& buffer, unsigned int& size)
{
    QORGuard guard(modelMutex());
    if (!itsIfcSDColourEffect) return;
    ifcSDColourEffectSerialization* form = itsIfcSDColourEffect->CreateSerialization();
    unsigned int wanted = 0;
    if (form) form->GetSize(wanted);
    unsigned char* bytes = wanted ? new (std::nothrow) unsigned char[wanted] : nullptr;
    // A missing form leaves wanted at 0 and bytes null, so form is not used in that case. A short
    // write counts as failure: 39 bytes written out of 40 discards the buffer.
    if (bytes && form->Write(bytes, wanted) == wanted) {
        buffer = bytes;
        size = wanted;
    } else {
        delete[] bytes;
        buffer = nullptr;
        size = 0;
    }
    delete form;
}

unsigned char SDE_ColourBlockBase::threadMaterial() const
{
    if (itsIfcSDColourEffect) return itsIfcSDColourEffect->GetMaterialType();
    unsigned char material = 0;
    if (itsSDC_Thread) itsSDC_Thread->GetMaterialType(material);
    return material;
}

// User options and technique.

void SDE_ColourBlockBase::SetUserOptions(SD_DESIGN_OPTIONS const& options)
{
    // Compared before the old options are overwritten. Only a change of Visible or Pricked is
    // reported to the design; the other options are stored silently.
    const bool significant = options.Visible != m_userOptions.Visible || options.Pricked != m_userOptions.Pricked;
    m_userOptions = options;
    if (significant && itsSDE_Design) itsSDE_Design->ColourBlockColourChange();
}

void SDE_ColourBlockBase::SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial)
{
    if (!checkMaterial) {
        SetUserOptions(options);
        return;
    }
    SD_DESIGN_OPTIONS copy = options;
    // For material 9 an Option0 of 1 is stored as 0, while material 4 keeps it. The change is made
    // in a copy, so the caller's options stay as they were.
    if (refusesOption0(threadMaterial())) copy.Option0 = 0;
    SetUserOptions(copy);
}

void SDE_ColourBlockBase::SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type)
{
    if (itsSDE_CuttingNeedleTechnique) itsSDE_CuttingNeedleTechnique->SetType(type);
    if (itsSDE_Design) itsSDE_Design->ColourBlockColourChange();
}

// The technique object exists even when its type is none, so null here means that no technique is
// in force.
ifcSDCuttingNeedleTechniqueColourBlock* SDE_ColourBlockBase::GetCuttingNeedleTechniqueColourBlockIfc()
{
    if (!itsSDE_CuttingNeedleTechnique) return nullptr;
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
    itsSDE_CuttingNeedleTechnique->GetType(type);
    return type == SD_CUTTING_NEEDLE_NONE ? nullptr : itsSDE_CuttingNeedleTechnique;
}

// Iterators.

void SDE_ColourBlockBase::Attach(SDE_StitchIteratorColourBlock* iterator)
{
    QORGuard guard(modelMutex());
    // The list does not own its iterators. Each must detach before it is destroyed, because a
    // refresh calls it through this pointer. Attaching twice needs two detaches, as Detach removes
    // one entry.
    itsSDE_StitchIteratorColourBlock.push_back(iterator);
}

void SDE_ColourBlockBase::Detach(SDE_StitchIteratorColourBlock* iterator)
{
    QORGuard guard(modelMutex());
    auto it = std::find(itsSDE_StitchIteratorColourBlock.begin(), itsSDE_StitchIteratorColourBlock.end(), iterator);
    if (it != itsSDE_StitchIteratorColourBlock.end()) itsSDE_StitchIteratorColourBlock.erase(it);
}

void SDE_ColourBlockBase::sendRefresh()
{
    QORGuard guard(modelMutex());
    // The live list is walked, so Refresh must not detach its own iterator: that would erase the
    // entry the loop stands on. The same holds for NotifyDelete below.
    for (SDE_StitchIteratorColourBlock* iterator : itsSDE_StitchIteratorColourBlock) iterator->Refresh();
}

void SDE_ColourBlockBase::sendNotifyDelete()
{
    QORGuard guard(modelMutex());
    for (SDE_StitchIteratorColourBlock* iterator : itsSDE_StitchIteratorColourBlock) iterator->NotifyDelete();
}

// Copying.

void SDE_ColourBlockBase::Copy(SDE_ColourBlockBase* target)
{
    // Copying onto itself has to stop here, since CreateThread would delete the very thread being
    // read.
    if (!target || target == this) return;
    target->SetOffset(m_offset);
    target->SetUserOptions(m_userOptions);
    if (itsSDC_Thread) {
        // Starts from a blank thread and fills it field by field. When the source has no thread,
        // the target keeps its own.
        target->CreateThread();
        ifcSDThread* to = target->GetThread();
        OMString text;
        unsigned char byte = 0;
        itsSDC_Thread->GetManufacturer(text);
        to->SetManufacturer(text);
        itsSDC_Thread->GetMaterialType(byte);
        to->SetMaterialType(byte);
        itsSDC_Thread->GetNickname(text);
        to->SetNickname(text);
        itsSDC_Thread->GetSerialNr(text);
        to->SetSerialNr(text);
        itsSDC_Thread->GetThreadWeight(byte);
        to->SetThreadWeight(byte);
        itsSDC_Thread->GetVariegationBlend(byte);
        to->SetVariegationBlend(byte);
        for (unsigned short i = 0; i < itsSDC_Thread->GetNumberOfColours(); ++i) {
            // Added before it is fetched, so index i exists in the target. The numbering matches
            // as long as a new thread starts without colours, and a colour skipped below still
            // takes up its place.
            to->AddThreadColour();
            ifcSDThreadColour* from = itsSDC_Thread->GetThreadColour(i);
            ifcSDThreadColour* into = to->GetThreadColour(i);
            if (!from || !into) continue;
            RGB_T colour;
            unsigned char resolution = 0;
            unsigned short length = 0;
            from->GetColour(colour);
            into->SetColour(colour);
            from->GetDistanceResolution(resolution);
            into->SetDistanceResolution(static_cast<signed char>(resolution));
            from->GetVariegationLength(length);
            into->SetVariegationLength(length);
        }
    }
    if (itsIfcSDColourEffect) target->SetColourEffect(itsIfcSDColourEffect);
    // Has to come last: SetColourEffect resets the target's technique when the target already has
    // a thread or an effect.
    if (itsSDE_CuttingNeedleTechnique && target->itsSDE_CuttingNeedleTechnique) {
        SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
        itsSDE_CuttingNeedleTechnique->GetType(type);
        target->itsSDE_CuttingNeedleTechnique->SetType(type);
    }
}
