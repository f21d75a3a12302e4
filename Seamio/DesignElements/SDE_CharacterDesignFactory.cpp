#include "Seamio/DesignElements/SDE_CharacterDesignFactory.h"

#include "Seamio/DesignElements/SDE_CharacterDesign.h"

ifcSDDesignCreate* SDE_CharacterDesignFactory::Create()
{
    return SDE_Factory::Complete(new SDE_CharacterDesign(m_theSharedMutex));
}

ifcSDDesignCreate* SDE_CharacterDesignFactory::Create(ifcSDDesign const* source)
{
    if (!source) return nullptr;
    ifcSDDesignCreate* made = Create();
    // Copying reads the source only; the interface names it without const.
    if (made) const_cast<ifcSDDesign*>(source)->CopyTo(made);
    return made;
}
