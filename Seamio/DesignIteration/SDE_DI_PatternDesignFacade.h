#pragma once
// The current design of a design iteration as a pattern design, while it is
// one. Its pattern is a wrapper of its own that, call by call, reaches the
// pattern of whatever pattern design is current.
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Shapes/SDE_IfcPatternDesign.h"

class SDE_PatternWrapper;

class SDE_DI_PatternDesignFacade : public SDE_IfcPatternDesign, public SDE_DI_FacadeLink {
public:
    explicit SDE_DI_PatternDesignFacade(RCPtr<SharedMutex> mutex);
    SDE_DI_PatternDesignFacade(SDE_DI_PatternDesignFacade const&) = delete;
    SDE_DI_PatternDesignFacade& operator=(SDE_DI_PatternDesignFacade const&) = delete;
    ~SDE_DI_PatternDesignFacade() override;

    ifcSDColourEffect* CreateColourEffectClone() override;
    ifcSDThread* CreateThreadClone() override;
    ifcSDPattern* GetPatternIfc() override;
    int HasColourEffect() const override;
    void SetColourEffect(ifcSDColourEffect const* effect) override;
    void SetPattern(ifcSDPattern* pattern) override;
    void SetThread(ifcSDThread const* thread) override;
    ifcSDPattern* GetPattern() const override;
    int GetPatternMirrorLength() override;
    int PatternMirrorLength() override;
    void PatternStatusChanged(unsigned int flags) override;

    // The facade and its wrappers lock this mutex from now on.
    void SetMutex(RCPtr<SharedMutex> mutex);
    SDE_PatternWrapper* getItsSDE_PatternWrapper() const { return itsSDE_PatternWrapper; }

private:
    template <class Result, class Call>
    Result forward(Result fallback, Call&& call) const;

    SDE_PatternWrapper* itsSDE_PatternWrapper = nullptr;
};
