#pragma once
// Which hoop and machine a PES file is written for: a Brother hoop code of a Brother or
// Baby Lock machine, or a hoop of free size (PES 9 and later); whether the hoop or the
// design is turned, whether the design fits, whether the machine is industrial. Read
// from the process-wide hoop catalogue at each call; no state.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace QorSoftware::ExportEmbroideryOSX {

using CommonTypes::RectI;

// The last hoop the user had on the PES page; the defaults stand for nothing stored.
struct BrotherLastGoodHoop {
    int32_t version = 2;
    std::string machineId = "brotherQuattro2NV6700D_Quattro6000D_Innov-isI";
    std::string hoopId = "BrotherInnov_100x100";
    int32_t userHoopWidth = 1000;
    int32_t userHoopHeight = 1000;
    bool isUserHoop = false;
};

struct DeterminePesHoopResult {
    int32_t pesVersion = 0;
    bool designFits = false;
    bool hoopIsRotated90 = false;
    bool hoopShownRotated = false;
    bool designNeedsRotate90 = false;
    std::string machineId;
    bool machineIsIndustrialNotHome = false;
    std::optional<std::string> pesHoopId;
    std::optional<std::string> catalogueHoopId;
    std::optional<std::pair<int32_t, int32_t>> userHoopSize;
};

inline constexpr const char* kBrotherPR1000Hoop350 = "BrotherPR1000_350";
inline constexpr int32_t kPesVersionOfFreeSizeHoops = 9;

// A catalogue hoop chosen in the dialog or the hoop picker.
DeterminePesHoopResult DeterminePesHoopForChangeHoop(const RectI& designRect, bool inputDesignIsInNaturalOrientation,
                                                     const std::string& hoopId, const std::string& machineId,
                                                     const BrotherLastGoodHoop& last);
// A hoop of the given size; never turned.
DeterminePesHoopResult DeterminePesHoopForUserHoop(const RectI& designRect, bool inputDesignIsInNaturalOrientation,
                                                   int32_t width, int32_t height, const std::string& machineId);
// No hoop in the dialog: the last size-only hoop, turned when only that fits.
DeterminePesHoopResult DeterminePesHoopForNoHoop(const RectI& designRect, bool inputDesignIsInNaturalOrientation,
                                                 const BrotherLastGoodHoop& last);

DeterminePesHoopResult DeterminePesHoopForUserHoopImpl(const RectI& designRect, int32_t width, int32_t height,
                                                       const std::string& machineId, bool tryRotation);
// Every corner within half the size each way (truncated halves, bounds included).
bool TestFit(const RectI& designRect, int32_t width, int32_t height);
bool MachineIsIndustrialNotHome(const std::string& machineId);

// A catalogue length as an integer, halves away from zero.
int32_t RoundCatalogueSize(float value);

} // namespace QorSoftware::ExportEmbroideryOSX
