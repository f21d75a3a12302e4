#pragma once
// The appliqué design maker of the stitch-editing core, reached through an installable
// slot: the monogram border calls it for each ring of an appliqué border, and the
// stitch-editing core installs its maker at start. Without one nothing is made.
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

// A new sub-design holding the appliqué stitches of the outline (0.1 mm) followed by the
// base merged in, or none.
using AppliqueDesignMaker = std::function<std::unique_ptr<Qh4::IEmbSubDesign>(
    const Qh4::IEmbSubDesign& base, const std::vector<CommonTypes::PointI>& outline, const std::vector<int>& pointTypes,
    const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
    const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
    const std::shared_ptr<const Qh4::AppliqueData>& applique)>;

// An empty maker removes the installed one.
void SetAppliqueDesignMaker(AppliqueDesignMaker maker);

// None when no maker is installed or the maker makes none.
std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(
    const Qh4::IEmbSubDesign& base, const std::vector<CommonTypes::PointI>& outline, const std::vector<int>& pointTypes,
    const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
    const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
    const std::shared_ptr<const Qh4::AppliqueData>& applique);

} // namespace QorSoftware::StitchEditing
