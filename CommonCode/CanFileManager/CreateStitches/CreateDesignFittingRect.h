#pragma once
// Restitches a shape list at corrected scales until its stitches fit a rectangle, then
// centres the chosen attempt in it. The objects are stitched again at every scale, so
// satin widths and densities follow the size instead of being stretched.
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <set>

namespace QorSoftware::CanFileManager {

enum class ECreateDesignFittingRectFlag : int32_t {
    IndependentAxes = 0,   // scale x and y apart; else both get the smaller factor
    AcceptFitWithRoom = 1, // take a fit with room to spare instead of enlarging it
    AcceptNoFit = 2,       // take an attempt that does not fit instead of shrinking it
};

struct DesignFittingScale {
    float sx = 1.0f;
    float sy = 1.0f;
    friend bool operator==(const DesignFittingScale&, const DesignFittingScale&) = default;
};

struct CreateDesignFittingRectOptions {
    optional<int32_t> maxAttempts; // 5 when empty
    optional<int32_t> margin;      // snug band inside the edges, 0.1 mm; 4 when empty
    DesignFittingScale initialScale;
    std::set<ECreateDesignFittingRectFlag> flags;
};

struct DesignFittingRectResult {
    std::unique_ptr<Qh4::IEmbSubDesign> design; // null when nothing was chosen
    bool fitsWithRoom = false;
    bool shrunk = false;             // markedly smaller than the first attempt
    Maths::AffineTransform transform; // object coordinates to the result
    DesignFittingScale scale;
};

// Always engaged. Every object of the list is marked dirty before each attempt, so it
// is restitched at that attempt's scale; the list and the objects' settings are kept.
optional<DesignFittingRectResult> CreateDesignFittingRect(const ShapeListObjects::CShapeList& list,
                                                          const CommonTypes::RectI& rect,
                                                          const ShapeListObjects::CreateStitchesParams& params,
                                                          CreateDesignFittingRectOptions options);

} // namespace QorSoftware::CanFileManager
