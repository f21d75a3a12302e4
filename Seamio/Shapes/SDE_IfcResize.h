#pragma once
// Resizes the designs of an edit selection. The library holds no implementation:
// a host that wants resizing registers a factory of its own.
class ifcSDEditSelection;
class ifcSDResizeParameters;

class SDE_IfcResize {
public:
    virtual ~SDE_IfcResize() = default;
    // The handler's own result code.
    virtual unsigned char Resize(ifcSDEditSelection* selection, ifcSDResizeParameters const& parameters, float factor) = 0;
};
