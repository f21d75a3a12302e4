#pragma once
// The content and editing state of an element made from an object file, and the
// tracker geometry that every transformable element shares.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Qh4Values/EmbThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::Qh4::RecreationParams {
class CEmbVodSubDesignParam;
}

namespace QorSoftware::EmbroideryEditing {

// The ordinary dynamic cast; where it fails across shared libraries (two copies of
// the type information) an object whose dynamic type has the target's mangled name is
// taken as the target. Null for a null object or another type.
template <class Target, class Source>
std::shared_ptr<Target> PermissiveDynamicCast(const std::shared_ptr<Source>& object)
{
    if (!object)
        return nullptr;
    if (auto cast = std::dynamic_pointer_cast<Target>(object))
        return cast;
    const char* dynamicName = typeid(*object).name();
    const char* targetName = typeid(Target).name();
    if (*dynamicName == '*')
        ++dynamicName;
    if (*targetName == '*')
        ++targetName;
    if (std::string(dynamicName) != targetName)
        return nullptr;
    // The names match, so the most derived object is a Target.
    void* full = const_cast<void*>(dynamic_cast<const void*>(object.get()));
    return std::shared_ptr<Target>(object, static_cast<Target*>(full));
}

// Sets each replacement's thread on the colour slot it names; other slots keep theirs.
void UpdateThreads(ShapeListObjects::CShapeList& list, const std::map<uint64_t, Qh4::CEmbThread>& replacements);

class QOR_ELEMENT_VISIBLE CVodElementBase {
public:
    // Never changed once a base points to it: every change goes to a copy.
    struct GeneralState {
        bool inHoop = true;
        bool selected = false;
        bool enabled = false;
        std::string notes;    // UTF-8
        std::string settings; // UTF-8
        bool flipLeftRight = false;
        bool flipTopBottom = false;
        bool rotatePointMoved = false;
        CommonTypes::PointF rotatePoint;
        std::map<uint64_t, Qh4::CEmbThread> threadReplacements;
        Maths::AffineTransform rotationTransform;
        Maths::AffineTransform scaleTransform;
        Maths::AffineTransform translationTransform;
        std::string groupId;
        Qh4::EmbHoopSide hoopSide = Qh4::EmbHoopSide::First;
        // The objects stitched with the thread choices, without scale, flips or placement.
        std::shared_ptr<Qh4::IEmbSubDesign> noTransformDesign;
        std::shared_ptr<ShapeListObjects::CShapeList> shapeList;
        // The design after CreateFinishedElement.
        std::shared_ptr<Qh4::IEmbSubDesign> sourceDesign;
    };
    // Scale x, scale y, flip left-right, flip top-bottom of the cached stitches.
    using CacheKey = std::tuple<float, float, bool, bool>;

    CVodElementBase();

    // Loads an object container; false, with nothing changed, when it does not load.
    bool InitializeFromVodFileBytes(std::vector<uint8_t> bytes);
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record);
    std::shared_ptr<Qh4::RecreationParams::CEmbVodSubDesignParam> GetRecreationParameters() const;

    const GeneralState& State() const { return *generalState; }
    // A private copy of the state to write into; earlier states stay as they were for
    // clones and undo snapshots that share them.
    GeneralState& MutatedGeneralState();
    const std::shared_ptr<const std::vector<uint8_t>>& VodFileBytes() const { return vodFileBytes; }

    void RefreshVodNoTransformDesign();
    std::shared_ptr<Qh4::IEmbSubDesign> GetVodNoTransformDesign(bool create);
    // The objects stitched with the thread choices and scale, mirrored by the flips.
    std::shared_ptr<Qh4::IEmbSubDesign> CreateScaledFlippedStitches() const;
    static void FlipStitches(bool leftRight, bool topBottom, Qh4::IEmbSubDesign& design);
    std::shared_ptr<Qh4::IEmbSubDesign> GetCachedDesign();
    std::shared_ptr<Qh4::IEmbSubDesign> GetCachedDesignConst() const;
    void ClearCache();
    // The cached stitches turned and placed, with type, group id, texts and hoop side.
    std::unique_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() const;
    CreateFinishedElementWarnings CreateFinishedElement();
    void CreateNotesForSaving();
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() const { return generalState->sourceDesign; }
    // Calls draw with a copy of the cached stitches; not at all without stitches.
    void GenerateBitmap(const std::function<void(const Qh4::IEmbSubDesign&)>& draw);

    uint64_t GetColourCount() const;
    Qh4::CEmbThread GetColour(uint64_t slot) const;
    void SetColour(uint64_t slot, const Qh4::CEmbThread& thread, const std::function<void()>& changed);
    Qh4::EmbHoopSide GetHoopSide() const { return generalState->hoopSide; }

    // Scale, then rotation, then translation.
    Maths::AffineTransform GetTransform() const;
    Maths::AffineTransform GetRotate() const { return generalState->rotationTransform; }
    // Degrees in [0, 359].
    float GetRotationAngle() const;
    bool CalculateRotation(float angle, CommonTypes::PointF* centre);
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool aboutCentre,
                        const CommonTypes::RectI& rect);
    bool ScaleOperation(float factor, const CommonTypes::RectI& rect);
    void ScaleOperation(CommonTypes::PointF fixedPoint, float sx, float sy);

    // How often objects were stitched by any base: restitching is the expensive step.
    static uint64_t StitchGenerationCount() { return stitchGenerations.load(); }

    // The colour set of a rotate tracker.
    enum ERotateDrawColour : int32_t { RotateColourResize = 0, RotateColourRescale = 1, RotateColourObjects = 2 };

    struct GetTrackerPointsImplInfo {
        // Untransformed to hoop coordinates.
        Maths::AffineTransform elementTransform;
        // The untransformed rectangle the tracker frames.
        CommonTypes::RectI trackerRectangle;
        // The rotate handle, rotation centre and edge handles are not on screen.
        bool handlesHidden = false;
        // In hoop coordinates.
        CommonTypes::PointF rotationCentre;
    };

    static IDrawContext::TrackerParamsType TrackerKindOf(ERotateDrawColour colour);
    // The corner a corner tool drags; (0, 0) for any other tool.
    static CommonTypes::PointI GetHitPointImpl(ExtendedEnum tool, const CommonTypes::RectI& rect);
    // The tool under a point in hoop coordinates: a handle, the body, or nothing.
    static ExtendedEnum GetTrackerPointsImpl(CommonTypes::PointI point, float zoom, bool testHandles,
                                             const GetTrackerPointsImplInfo& info);
    static void DrawRotateTracker(IDrawContext& context, float zoom, ERotateDrawColour colour,
                                  const CommonTypes::RectI& rect, const Maths::AffineTransform& elementTransform,
                                  CommonTypes::PointF rotationCentre);
    // The same drawing in the colours of any tracker kind (groups use their own).
    static void DrawRotateTrackerOfKind(IDrawContext& context, float zoom, IDrawContext::TrackerParamsType kind,
                                        const CommonTypes::RectI& rect, const Maths::AffineTransform& elementTransform,
                                        CommonTypes::PointF rotationCentre);

private:
    bool CacheIsCurrent() const;
    void StitchObjects(const ShapeListObjects::CShapeList& list, Qh4::IEmbSubDesign& design) const;

    std::shared_ptr<const std::vector<uint8_t>> vodFileBytes;
    std::shared_ptr<const CacheKey> cacheKey;
    std::shared_ptr<Qh4::IEmbSubDesign> cachedDesign;
    std::shared_ptr<const GeneralState> generalState;

    static std::atomic<uint64_t> stitchGenerations;
};

} // namespace QorSoftware::EmbroideryEditing
