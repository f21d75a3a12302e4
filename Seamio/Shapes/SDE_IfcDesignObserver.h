#pragma once
// The library's own observer of a design, kept apart from the public observers.
class SDE_IfcDesignObserver {
public:
    virtual ~SDE_IfcDesignObserver() = default;
    // The design is going: drop every link to it.
    virtual void NotifyDelete() = 0;
    virtual void NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId) = 0;
};
