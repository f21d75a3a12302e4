#pragma once
// The parameters of the passes that turn objects into stitches, and a hook by which a
// test may stand in for the shape list's final pass (ShapeListCreateStitches.h).
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ShapeListObjects {

class CShapeList;

// The gap length, in 0.1 mm, from which a gap is tied off and trimmed rather than moved.
struct MinGapForTieTrims {
    MinGapForTieTrims(int32_t v = 10) : distance(v) {}
    static MinGapForTieTrims Default() { return MinGapForTieTrims(10); }
    int32_t distance;
};

class ICreateStitchesProgress {
public:
    virtual ~ICreateStitchesProgress() = default;
    virtual void operator()(unsigned percent) = 0;
};

struct CreateStitchesParams {
    using Invoker = std::function<void()>;
    using Executor = std::function<void(const std::vector<Invoker>&)>;

    bool autoTies = true;
    MinGapForTieTrims minGap;
    bool removeRedundantColours = true;
    QorSoftware::optional<int32_t> feltingNeedleLength = int32_t(4);
    ICreateStitchesProgress* progress = nullptr; // not owned
    Executor executor; // runs every invoker once, returns when all have finished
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

// Null unless a stand-in is installed, when CShapeList::CreateStitchesFinal uses the
// real pass; not owned.
IShapeListStitchPass* GetShapeListStitchPass();
void SetShapeListStitchPass(IShapeListStitchPass* pass);

} // namespace ShapeListObjects
