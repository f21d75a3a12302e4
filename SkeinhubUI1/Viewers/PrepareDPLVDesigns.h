#pragma once
// The designs of a document made ready for the design player and the 3D view: sewn as
// the export would sew them for the hoop, merged into one, with the bead decorations
// of all of them combined.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QORHoopIdentifier;

namespace QorSoftware::Export {
struct Settings;
}

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware {

enum class EPrepareDPLVFlags : uint32_t {
    None = 0,
    // The designs are not flipped for felting.
    NoFeltingFlip = 1,
};
inline constexpr std::size_t kPrepareDPLVFlagCount = 10;
using PrepareDPLVFlags = std::array<EPrepareDPLVFlags, kPrepareDPLVFlagCount>;

// The prepared design (empty when nothing is left to sew) and the combined decorations
// (empty when no design has any). Null designs are skipped; a null hoop is no hoop.
std::pair<std::shared_ptr<Qh4::IEmbSubDesign>, std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam>>
PrepareDPLVDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                   const std::shared_ptr<QORHoopIdentifier>& hoop, const PrepareDPLVFlags& flags);

// The export settings the designs are sewn with: the suite's for the hoop, the felting
// flip on only when the suite asks for it, a design has a felting needle and no flag
// says otherwise.
Export::Settings PrepareDPLVExportSettings(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                           const std::shared_ptr<QORHoopIdentifier>& hoop,
                                           const PrepareDPLVFlags& flags);

// The bead records of the designs, in design order, as one: a copy of the first with the
// elements of the later ones appended. Null when none has beads.
std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam>
CombineBeadDecorations(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

// The title the player and the 3D view show and hand over: a document's name without
// its ending ("Rose.qh4" gives "Rose"); a name without one is kept.
std::string DPLVTitleWithoutExtension(const std::string& title);

} // namespace QorSoftware
