/*
 * Adds, removes and copies the colour blocks of a basting design on top of the shared block
 * handling. Adding a block marks the design as changed, while removing one does not.
 */
#include "Seamio/DesignElements/SDE_BastingDesign.h"

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_Factory.h"

SDE_BastingDesign::SDE_BastingDesign(RCPtr<SharedMutex> mutex) : SDE_ColourBlocksDesign(mutex) {}

SDE_BastingDesign::SDE_BastingDesign(SDE_BastingDesign const* source)
    : SDE_ColourBlocksDesign(source), ifcSDBastingDesign(*source)
{
}

SDE_BastingDesign::~SDE_BastingDesign() = default;

ifcSDDesign* SDE_BastingDesign::Clone() { return SDE_Factory::Complete(new SDE_BastingDesign(this)); }

unsigned char SDE_BastingDesign::CopyTo(ifcSDDesign* target)
{
    if (!target) return 13;
    if (unsigned char status = SDE_Design::CopyTo(target)) return status;
    // Any other kind of target gets the base copy alone, and the result is still 0.
    if (ifcSDBastingDesign* basting = SDE_Design::FromInterface(target)->GetBastingDesignIfc())
        copyBlocksInto(basting, true);
    return 0;
}

void SDE_BastingDesign::AddColourBlock(ifcSDColourBlock* block)
{
    // A refused block must leave the window flag and the change notice untouched.
    if (!takeBlock(block, true)) return;
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

void SDE_BastingDesign::RemoveColourBlock(ifcSDColourBlock* block)
{
    if (SDE_ColourBlockDesign* own = designBlockOf(block)) removeItsColourBlock(own);
}

void SDE_BastingDesign::SetParent(SDE_CompositeDesign* parent)
{
    SDE_ColourBlocksDesign::SetParent(parent);
    // A null parent leaves the current mutex in place.
    if (parent && itsColourBlock.empty()) m_mutex = parent->GetSharedMutex();
}
