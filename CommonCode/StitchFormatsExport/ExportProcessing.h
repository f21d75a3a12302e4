#pragma once
// The processing run once per export between the user's designs and the writer:
// optimisation (combining, colour sort, short stitches, decorations, mirroring, the
// special needles' threads), retried without the step that failed, then the cut for
// a hoop with two positions and the alignment stitches that join the parts.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchFormatsExport/ExportPreparation.h"
#include "StitchFormatsExport/ExportSettings.h"
#include "StitchList/SimpleDesign.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::StitchFormats {

using CommonTypes::SizeI;

using LegacyDesignList = std::vector<std::shared_ptr<IDesign>>;

// The steps that subsystems above this one provide: the overlap removal, the cut
// along the overlap of two hoop positions and the bead markers. An empty step is not
// run (overlap removal) or cuts nothing.
struct ExportSteps {
    std::function<bool(std::vector<Qh4::IEmbSubDesign*>&)> removeOverlapQh4;
    std::function<bool(std::vector<IDesign*>&)> removeOverlap;
    // Parts (first, second) or nothing when the design does not reach across.
    std::function<std::optional<std::pair<std::shared_ptr<Qh4::IEmbSubDesign>, std::shared_ptr<Qh4::IEmbSubDesign>>>(
        const Qh4::IEmbSubDesign&, const RectI&, int method, int tolerance, int compensation)>
        splitQh4;
    std::function<bool(const IDesign&, const RectI&, int method, int tolerance, int compensation, IDesign& first,
                       IDesign& second)>
        split;
    BeadMarkerMaker beadMarkers;
};

// The steps of the stitch algorithms: overlap removal (the export's settings: thin
// overlaps skipped, the later design covering; cut lines offset by 0 for legacy
// designs and 5 for sub-designs), the split at a multi-position hoop's zone, and the
// bead markers of the bead stitches that the bead subsystem installs there (trims
// before moves over 30 mm; without an installed maker bead decorations get none).
ExportSteps MakeDefaultExportSteps();

// Result codes of one optimisation run.
enum : int { OptimizeOk = 0, OptimizeOverlapFailed = 1, OptimizeColourSortFailed = 2, OptimizeShortStitchesFailed = 3 };

struct OptimizeOptions {
    bool combine = true;
    bool removeOverlap = true;
    bool colorSort = true;
    bool optimizeStitchLength = true;
    Export::ProcessingSettings::Decoration decoration = Export::ProcessingSettings::createAsCenterMarkers;
    bool flipDesign = false;
    bool flippable = false;
    int sensitivity = 160;
    int minLength = 8;
};

int OptimizeDesignsQH4(const std::vector<const Qh4::IEmbSubDesign*>& designs, SubDesignList& out,
                       const OptimizeOptions& options, int* overlapRemoved, int* shortRemoved,
                       const ExportSteps& steps = MakeDefaultExportSteps());
bool OptimizeDesignsQH4_Robust(const std::vector<const Qh4::IEmbSubDesign*>& designs, SubDesignList& out,
                               OptimizeOptions options, int* overlapRemoved, int* shortRemoved,
                               const ExportSteps& steps = MakeDefaultExportSteps());
int OptimizeDesignsVP3(const std::vector<const IDesign*>& designs, LegacyDesignList& out,
                       const OptimizeOptions& options, const ExportSteps& steps = MakeDefaultExportSteps());
bool OptimizeDesignsVP3_Robust(const std::vector<const IDesign*>& designs, LegacyDesignList& out,
                               OptimizeOptions options, const ExportSteps& steps = MakeDefaultExportSteps());

// {0, 0, 0, 0} when the areas are apart; touching edges overlap.
RectI OverlapOfHoopAreas(const RectI& a, const RectI& b);
// The overlap list of the settings' hoop: one rectangle for a multi-part hoop with
// exactly two areas, else empty.
std::vector<RectI> OverlapRectangles(const Export::Settings& settings);

void AddAlignmentForTurnableHoopDesign(Qh4::IEmbSubDesign& design, bool isFirst, bool isLast);
void AddAlignmentForTurnableHoopDesign(IDesign& design, bool isFirst, bool isLast);
void AppendTurnableHoopCross(Qh4::IEmbSubDesign& design, SizeI arms);

struct SplitOptions {
    int method = 0;
    int tolerance = 10;
    int compensation = 0;
    bool alignmentStitches = true;
};

bool ExportProcessing(const SubDesignList& designs, SubDesignList& out, const OptimizeOptions& options,
                      const SplitOptions& split, const std::vector<RectI>* overlap, int* overlapRemoved,
                      int* shortRemoved, const ExportSteps& steps = MakeDefaultExportSteps());
bool ExportProcessing(const LegacyDesignList& designs, LegacyDesignList& out, const OptimizeOptions& options,
                      const SplitOptions& split, const std::vector<RectI>* overlap, const ExportSteps& steps = MakeDefaultExportSteps());

// The processing options of the settings (the removal sensitivity by the user's choice).
OptimizeOptions OptimizeOptionsOf(const Export::Settings& settings);
SplitOptions SplitOptionsOf(const Export::Settings& settings);

bool ProcessDesignsForStitching(const SubDesignList& designs, SubDesignList& prepared,
                                const Export::Settings& settings, int* overlapRemoved, int* shortRemoved,
                                const ExportSteps& steps = MakeDefaultExportSteps());

} // namespace QorSoftware::StitchFormats
