/*
 * Copies a design that carries stitches, as a clone or into an existing target, and lets colour
 * blocks join or leave it. Both changes to the block array mark the static window for
 * recalculation before listeners are told. Undo snapshots cover the set-up and are checked for
 * belonging to this design before they are restored.
 */
#include "Seamio/DesignElements/SDE_NormalDesign.h"

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_NormalDesignMemento.h"

SDE_NormalDesign::SDE_NormalDesign(RCPtr<SharedMutex> mutex) : SDE_ColourBlocksDesign(mutex) {}

SDE_NormalDesign::SDE_NormalDesign(SDE_NormalDesign const* source)
    : SDE_ColourBlocksDesign(source), SDE_IfcNormalDesign(*source)
{
}

SDE_NormalDesign::~SDE_NormalDesign() = default;

ifcSDDesign* SDE_NormalDesign::Clone() { return SDE_Factory::Complete(new SDE_NormalDesign(this)); }

unsigned char SDE_NormalDesign::CopyTo(ifcSDDesign* target)
{
    if (!target) return 13;
    // A non-zero status from the base copy ends the call before any block is copied. A target that
    // offers no normal-design create interface still yields 0, with only the base part copied.
    if (unsigned char status = SDE_Design::CopyTo(target)) return status;
    // The base copy has found the target among the library's designs.
    if (ifcSDNormalDesignCreate* normal = SDE_Design::FromInterface(target)->GetNormalDesignCreateIfc())
        copyBlocksInto(normal, false);
    return 0;
}

// Colour blocks.

void SDE_NormalDesign::AddColourBlock(ifcSDColourBlock* block)
{
    // A refused block returns here, so nothing is marked dirty and no listener hears of it.
    if (!takeBlock(block, false)) return;
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

void SDE_NormalDesign::RemoveColourBlock(ifcSDColourBlock* block)
{
    if (SDE_ColourBlockDesign* own = designBlockOf(block)) {
        // The back pointer and the observer link are cut only when the block names this design as
        // its owner.
        if (own->getItsSDE_Design() == this) {
            own->setItsSDE_Design(nullptr);
            Detach(static_cast<ifcSDDesignObserver*>(own));
        }
        removeItsColourBlock(own);
    }
    m_recalculateStaticWindow = true;
    SetPropertiesDirty(kEverythingChanged, GetNodeId(), kNotifyPublic);
}

// Undo snapshots.

ifcSDDesignMemento* SDE_NormalDesign::CreateMemento() { return captureSetUp<SDE_NormalDesignMemento>(); }

int SDE_NormalDesign::SetMemento(ifcSDDesignMemento const* memento)
{
    if (!isMementoOfThis(memento) || !memento->getNormalDesignMementoIfc()) return 0;
    restoreSetUp(*memento->getNormalDesignMementoIfc(), kNotifyPublic);
    return 1;
}
