#pragma once
// Turns the frames of a timeline into finished pictures, one per call, in order. The
// design is drawn once for the whole video: the grabber offers the bitmap after every
// stitch and the maker copies only the stitches coming frames ask for, dropping each
// copy after the last frame that needs it.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/Textures/Textures.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware::StitchAlgorithms {

struct RenderInfo {
    CommonTypes::SizeI videoSize;
    CommonTypes::SizeI displaySize; // only the width: stop cards scale by display / video width
    optional<CommonTypes::SizeI> margin;        // design units around the design
    optional<CommonTypes::SizeI> marginPercent; // percent of the design's width and height
    int32_t marginRule = 0;                     // both margins: 0 smaller, 1 larger, other the absolute one
};

enum class EVideoFrameStatus : uint32_t { NoPicture = 0, Picture = 1, Finished = 2 };

struct VideoFrameResult {
    EVideoFrameStatus status = EVideoFrameStatus::NoPicture;
    WrappedQh4DrawingRenderer picture; // owned by the result
};

class IEmbroideryVideoFrameMaker {
public:
    virtual ~IEmbroideryVideoFrameMaker() = default;
    // Takes the next frame. With `wanted`: an earlier frame ends the maker, a later one
    // makes the call a skip, the same one draws it.
    virtual VideoFrameResult NextFrame(optional<uint32_t> wanted) = 0;
    virtual optional<uint32_t> CurrentFrame() const = 0;
    virtual bool HasFailed() const = 0;
    virtual CommonTypes::SizeI VideoSize() const = 0;
    // The design's bounds with margin, in design units.
    virtual CommonTypes::SizeI RealWorldSize() const = 0;
};

using LifeviewMaker = std::function<WrappedQh4DrawingRenderer(float seconds)>;

// A null design is taken as an empty one.
std::unique_ptr<IEmbroideryVideoFrameMaker>
MakeEmbroideryVideoFrameMaker(const std::vector<EmbroideryVideoFrame>& frames, uint32_t firstFrame,
                              RenderInfo renderInfo, std::shared_ptr<Qh4::IEmbSubDesign> design,
                              std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                              Graphics::FabricTypes fabric, uint32_t backgroundColour,
                              Qh4::Drawing::CutOutFill cutOutFill, const std::string& bannerTitle,
                              const std::string& bannerSubtitle, const LifeviewMaker& lifeviewMaker);

// Fits the size under maxEdge, keeping its shape; squares are left as they are.
CommonTypes::SizeI AdjustEmbroideryVideoDimensions(uint32_t maxEdge, uint32_t width, uint32_t height);

// A counting multiset.
template <class T>
struct ThingsNeeded {
    std::unordered_map<T, int32_t> counts;

    ThingsNeeded() { counts.max_load_factor(1.0f); }
    void Add(const T& key) { ++counts[key]; }
    int32_t Count(const T& key) const
    {
        const auto it = counts.find(key);
        return it == counts.end() ? 0 : it->second;
    }
    // a with b's counts taken off the keys a holds; keys reaching exactly 0 go to `zeroed`.
    static ThingsNeeded Subtracted(const ThingsNeeded& a, const ThingsNeeded& b, std::vector<T>& zeroed)
    {
        ThingsNeeded out = a;
        for (const auto& [key, count] : b.counts) {
            const auto it = out.counts.find(key);
            if (it == out.counts.end())
                continue;
            const int32_t before = it->second;
            it->second -= count;
            if (it->second == 0 && before != 0)
                zeroed.push_back(key);
        }
        return out;
    }
};

ThingsNeeded<uint32_t> DesignStitchIndicesNeeded(std::vector<EmbroideryVideoFrame>::const_iterator first,
                                                 std::vector<EmbroideryVideoFrame>::const_iterator last);

} // namespace QorSoftware::StitchAlgorithms
