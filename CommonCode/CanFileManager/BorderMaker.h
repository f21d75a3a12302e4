#pragma once
// The satin border generator: each CBorderMaker holds an implementation made by the
// installed factory, or the border maker of BorderMakerImpl.h when none is installed.
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/ArrayMFC.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware {

class CBorderMaker {
public:
    using MiteredEndParams = ShapeListObjects::MiteredEndParams;

    // Where the last needle point lies when a stitcher starts or ends.
    enum class Side : int32_t {
        OnA = 0,   // on the A rail: the next pair starts with B
        Fresh = 1, // only a centre point so far: the next pair is emitted in full, B then A
        OnB = 2,   // on the B rail: the next point is an A point
    };

    // One piece of the smoothed pixel line; consecutive sections share their boundary pixel.
    struct Section {
        struct Impl {
            std::vector<CommonTypes::PointI> pixels;
            CArray_MFC<double> angles; // the direction of travel at each pixel, radians
        };
        const CommonTypes::PointI* pixels = nullptr;
        const double* angles = nullptr;
        int32_t pixelCount = 0;
        double startAngle = 0.0; // signed turn at the start, degrees; 0 when not a joint
        double endAngle = 0.0;
        bool startJoint = false;
        double startTangent = 0.0; // radians
        bool endJoint = false;
        double endTangent = 0.0;
        int32_t type = 0; // 1 straight, 2 curved, 3 corner half, 4 short
        std::shared_ptr<const Impl> owner;
    };

    class IImpl {
    public:
        virtual ~IImpl() = default;
        virtual void SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                                 int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay) = 0;
        virtual std::vector<CommonTypes::PointI> MakeBorder(const optional<MiteredEndParams>& front,
                                                            const optional<MiteredEndParams>& back) = 0;
        // Where the last random value of the sharp-turn shortening is kept.
        virtual void SetLastRandom(int64_t* /*lastRandom*/) {}
    };
    using ImplFactory = std::function<std::unique_ptr<IImpl>()>;

    class Maker;

    // Replaces the factory; an empty one goes back to the built-in maker. Makers made
    // before keep theirs.
    static void Install(ImplFactory factory);

    CBorderMaker();
    virtual ~CBorderMaker();
    CBorderMaker(const CBorderMaker&) = delete;
    CBorderMaker& operator=(const CBorderMaker&) = delete;

    // A corner-flag curve (type 1 corner, others smooth) with the border's width and
    // line spacing; a non-zero underlay asks for the tram-line underlay (kept only from
    // a width of 2 mm). A width of 0 or less makes no border; a spacing below 1 is 1.
    void SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                     int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay);
    // The needle points in stitching order, with the mitred ends given.
    std::vector<CommonTypes::PointI> MakeBorder(const optional<MiteredEndParams>& front,
                                                const optional<MiteredEndParams>& back);
    // Shares the last random value of the sharp-turn shortening with one stitch-creation
    // run (null: the maker keeps its own, starting at 8). It must outlive the maker's use.
    void SetLastRandom(int64_t* lastRandom);

private:
    std::unique_ptr<IImpl> m_impl;
};

} // namespace QorSoftware
