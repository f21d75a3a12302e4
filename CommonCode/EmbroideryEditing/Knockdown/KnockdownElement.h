#pragma once
// The knockdown outlines as one object-file (VOD) design element: a colour change and
// one fill object per outline, saved as VOD bytes in the element's recreation record.
// A shape fitted into the hoop is checked against the hoop and fitted again into a
// smaller one, up to four passes.
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {
class IBaseElement;
class CDesignElementList;
} // namespace QorSoftware::EmbroideryEditing

namespace QorSoftware::EmbroideryEditing::Knockdown {

using ElementFactory = std::function<std::unique_ptr<IBaseElement>()>;

inline constexpr int kSizeCorrectionPasses = 4;
// The least a failing pass takes off the target hoop's width and height.
inline constexpr int32_t kMinSizeCorrectionStep = 2;

struct KnockdownSizeCorrection {
    KnockdownSizeCorrection(uint64_t selectedDesigns, bool shapeWay, const optional<Hoops::HoopRef>& hoop);

    // Nothing without a hoop size, or once the reductions leave no hoop.
    optional<Hoops::HoopRef> GetHoopForPass(int pass) const;
    // Takes off what the element overhangs the hoop on its worse side, twice (the shape
    // is centred), and at least the least step.
    void ReduceFor(const CommonTypes::RectI& element);
    bool Fits(const CommonTypes::RectI& element) const;

    int32_t extraWidth = 0;
    int32_t extraHeight = 0;
    optional<std::pair<int32_t, int32_t>> hoopSize;
    bool enabled = false;
    std::shared_ptr<const Hoops::IDatabase> hoopDatabase;
};

// The status is the one of the outline computation of the last pass, or DoesNotFitHoop
// when no pass gave an element inside the hoop.
std::unique_ptr<IBaseElement> CreateKnockdownVodElement(const CDesignElementList& list, uint64_t selectedDesigns,
                                                        const KnockdownProperties& settings,
                                                        const optional<Hoops::HoopRef>& hoop,
                                                        const ElementFactory& factory, ECreateKnockdownStatus* status);

// The document's knockdown command below its undo step: counts the designs, makes the
// element and inserts it in front of them (selected; grouped with them when the settings
// ask and there are designs, or the knockdown is traced). False, with the list as it
// was, when no element was made.
bool CreateAndInsertKnockdown(CDesignElementList& list, const KnockdownProperties& settings,
                              const optional<Hoops::HoopRef>& hoop, const ElementFactory& factory,
                              ECreateKnockdownStatus* status);

// Nothing without outlines, when the first has no points, or when the element refuses
// the record.
std::unique_ptr<IBaseElement> CreateVodObjectForKnockDown(const std::vector<ShapeInfo>& outlines,
                                                          const ShapeListObjects::CShapeList& templateList,
                                                          const optional<Hoops::HoopRef>& hoop,
                                                          const ElementFactory& factory);

} // namespace QorSoftware::EmbroideryEditing::Knockdown
