/*
 * Forwards pattern-design calls to the current design's SDE_IfcPatternDesign view and owns a
 * wrapper that stands for its pattern. The wrapper is created with the facade, shares its mutex
 * and is deleted with it, so a pointer from GetPatternIfc must not outlive the facade.
 */
#include "Seamio/DesignIteration/SDE_DI_PatternDesignFacade.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"

SDE_DI_PatternDesignFacade::SDE_DI_PatternDesignFacade(RCPtr<SharedMutex> mutex) : SDE_DI_FacadeLink(mutex)
{
    itsSDE_PatternWrapper = new SDE_PatternWrapper(this, m_mutex);
}

// The wrapper holds a pointer back to this facade, so it goes first, while the facade's links are
// still in place.
SDE_DI_PatternDesignFacade::~SDE_DI_PatternDesignFacade()
{
    delete itsSDE_PatternWrapper;
    itsSDE_PatternWrapper = nullptr;
    cleanUpRelations();
}

// The wrapper was given the mutex separately, so both must be switched together; otherwise the two
// would lock different mutexes.
void SDE_DI_PatternDesignFacade::SetMutex(RCPtr<SharedMutex> mutex)
{
    SDE_DI_FacadeLink::SetMutex(mutex);
    itsSDE_PatternWrapper->SetMutex(mutex);
}

template <class Result, class Call>
Result SDE_DI_PatternDesignFacade::forward(Result fallback, Call&& call) const
{
    return ForwardToCurrent(m_mutex, [this]() -> SDE_IfcPatternDesign* {
        // A facade not linked to an iterator is treated like one with no current design: the
        // fallback is returned.
        SDE_Design* design = m_iterator ? m_iterator->GetCurrentDesign() : nullptr;
        return design ? design->GetSDE_IfcPatternDesign() : nullptr;
    }, fallback, call);
}

// Returns the wrapper whether or not a pattern design is current, unlike GetPattern, which asks
// the design and gives null when there is none.
ifcSDPattern* SDE_DI_PatternDesignFacade::GetPatternIfc() { return itsSDE_PatternWrapper; }

ifcSDColourEffect* SDE_DI_PatternDesignFacade::CreateColourEffectClone()
{
    return forward(static_cast<ifcSDColourEffect*>(nullptr), [](SDE_IfcPatternDesign* d) { return d->CreateColourEffectClone(); });
}

ifcSDThread* SDE_DI_PatternDesignFacade::CreateThreadClone()
{
    return forward(static_cast<ifcSDThread*>(nullptr), [](SDE_IfcPatternDesign* d) { return d->CreateThreadClone(); });
}

// 0 also covers the case that no pattern design is current.
int SDE_DI_PatternDesignFacade::HasColourEffect() const
{
    return forward(0, [](SDE_IfcPatternDesign* d) { return d->HasColourEffect(); });
}

void SDE_DI_PatternDesignFacade::SetColourEffect(ifcSDColourEffect const* effect)
{
    // There is no overload of forward without a result here, so the void calls pass a dummy 0 and
    // discard it.
    forward(0, [&](SDE_IfcPatternDesign* d) { d->SetColourEffect(effect); return 0; });
}

void SDE_DI_PatternDesignFacade::SetPattern(ifcSDPattern* pattern)
{
    forward(0, [&](SDE_IfcPatternDesign* d) { d->SetPattern(pattern); return 0; });
}

void SDE_DI_PatternDesignFacade::SetThread(ifcSDThread const* thread)
{
    forward(0, [&](SDE_IfcPatternDesign* d) { d->SetThread(thread); return 0; });
}

ifcSDPattern* SDE_DI_PatternDesignFacade::GetPattern() const
{
    return forward(static_cast<ifcSDPattern*>(nullptr), [](SDE_IfcPatternDesign* d) { return d->GetPattern(); });
}

int SDE_DI_PatternDesignFacade::GetPatternMirrorLength()
{
    return forward(0, [](SDE_IfcPatternDesign* d) { return d->GetPatternMirrorLength(); });
}

int SDE_DI_PatternDesignFacade::PatternMirrorLength()
{
    return forward(0, [](SDE_IfcPatternDesign* d) { return d->PatternMirrorLength(); });
}

void SDE_DI_PatternDesignFacade::PatternStatusChanged(unsigned int flags)
{
    forward(0, [&](SDE_IfcPatternDesign* d) { d->PatternStatusChanged(flags); return 0; });
}
