#pragma once
// The satin border generator of the line and satin subsystem, which lives above the
// object core: each CBorderMaker holds an implementation made by the factory that
// subsystem installs here, and is an empty border without one.
#include "CanFileManager/LineGenerators.h"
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

    class IImpl {
    public:
        virtual ~IImpl() = default;
        virtual void SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                                 int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay) = 0;
        virtual std::vector<CommonTypes::PointI> MakeBorder(const optional<MiteredEndParams>& front,
                                                            const optional<MiteredEndParams>& back) = 0;
    };
    using ImplFactory = std::function<std::unique_ptr<IImpl>()>;

    // Replaces the factory (an empty one removes it); makers made before keep theirs.
    static void Install(ImplFactory factory);

    CBorderMaker();
    virtual ~CBorderMaker();
    CBorderMaker(const CBorderMaker&) = delete;
    CBorderMaker& operator=(const CBorderMaker&) = delete;

    // A corner-flag curve (type 1 corner, others smooth) with the border's width and
    // line spacing; a non-zero underlay asks for the tram-line underlay.
    void SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                     int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay);
    // The needle points in stitching order, with the mitred ends given.
    std::vector<CommonTypes::PointI> MakeBorder(const optional<MiteredEndParams>& front,
                                                const optional<MiteredEndParams>& back);

private:
    std::unique_ptr<IImpl> m_impl;
};

} // namespace QorSoftware
