#pragma once
// The parameters of the passes that turn a shape list into stitches, and the final
// pass itself (gaps, ties, trims and colours), which the shape-list subsystem installs
// here. Without an installed pass the list adds nothing to the design.
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ShapeListObjects {

class CShapeList;

// The gap length, in 0.1 mm, from which a gap is tied off and trimmed rather than moved.
struct MinGapForTieTrims {
    MinGapForTieTrims(int32_t v = 10) : value(v) {}
    static MinGapForTieTrims Default() { return MinGapForTieTrims(10); }
    int32_t value;
};

class ICreateStitchesProgress {
public:
    virtual ~ICreateStitchesProgress() = default;
    virtual void operator()(unsigned percent) = 0;
};

struct CreateStitchesParams {
    using Invoker = std::function<void()>;

    bool autoTies = true;
    MinGapForTieTrims minGap;
    bool removeRedundantColours = true;
    QorSoftware::optional<int32_t> feltingNeedleLength = int32_t(4);
    ICreateStitchesProgress* progress = nullptr; // not owned
    std::function<void(const std::vector<Invoker>&)> executor;
    struct {
        float sx = 1.0f;
        float sy = 1.0f;
    } scale;
};

class IShapeListStitchPass {
public:
    virtual ~IShapeListStitchPass() = default;
    // Appends the final stitches of every object of the list, in order, to the design.
    virtual void CreateStitchesFinal(const CShapeList& list, const CreateStitchesParams& params,
                                     QorSoftware::Qh4::IEmbSubDesign& design) = 0;
};

// Null until the shape-list subsystem installs its pass; not owned.
IShapeListStitchPass* GetShapeListStitchPass();
void SetShapeListStitchPass(IShapeListStitchPass* pass);

} // namespace ShapeListObjects
