/*
 * Lets a composite area be copied by value and gives access, one setting at a time, to the
 * appliqué fields it inherits.
 */
#pragma once
// A composite area that carries the settings of automatic digitizing: copyable, and
// starting with appliqué method 1.
#include "CanFileManager/DesignObjectsArea.h"

#include <cstdint>

namespace StitchParameters {

class CopyableSArea : public ShapeListObjects::SArea {
public:
    CopyableSArea() { appliqueMethod = PlaceCutAfter; }
    // Runs the default constructor first, so the appliqué method is already set when
    // CopyProperties takes over the other area's settings.
    CopyableSArea(const CopyableSArea& other) : CopyableSArea() { CopyProperties(&other); }
    CopyableSArea& operator=(const CopyableSArea& other)
    {
        // An area assigned to itself keeps its settings and skips the copy.
        if (this != &other)
            CopyProperties(&other);
        return *this;
    }

    uint8_t GetAppliqueMethod() const { return appliqueMethod; }
    void SetAppliqueMethod(uint8_t method) { appliqueMethod = method; }
    int16_t GetAppliquePieceMargin() const { return appliquePieceMargin; }
    void SetAppliquePieceMargin(int16_t margin) { appliquePieceMargin = margin; }
    bool GetAppliqueMatchPlacementLine() const { return appliqueMatchPlacementLine; }
    void SetAppliqueMatchPlacementLine(bool match) { appliqueMatchPlacementLine = match; }
};

} // namespace StitchParameters
