/*
 * Turns the sub-designs of a document into one design that can be shown, together with one bead
 * record for all of them. PrepareDPLVDesigns drops the null designs, combines the beads, takes the
 * export settings for the hoop and runs the export's own stitch processing before merging what
 * comes out. The beads travel beside the stitches and do not depend on whether the sewing
 * succeeds. Titles are handled by a separate function that shares nothing with the rest.
 */
#include "SkeinhubUI1/Viewers/PrepareDPLVDesigns.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "StitchFormatsExport/ExportProcessing.h"

#include <algorithm>
#include <exception>

namespace QorSoftware {

using Qh4::RecreationParams::CEmbBeadParam;

std::shared_ptr<const CEmbBeadParam> CombineBeadDecorations(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::shared_ptr<CEmbBeadParam> combined;
    for (const auto& design : designs) {
        if (!design)
            continue;
        const auto beads = std::dynamic_pointer_cast<const CEmbBeadParam>(design->GetRecreationParams());
        if (!beads)
            continue;
        if (!combined) {
            // The first record is cloned because later elements are appended to it; without the
            // copy, the design's own record would grow.
            std::unique_ptr<libQh4::RecreationParameters> copy = beads->Clone();
            auto* asBeads = dynamic_cast<CEmbBeadParam*>(copy.get());
            if (!asBeads)
                continue;
            // Ownership moves from the base-class pointer to the shared one, so the unique_ptr
            // must let go first or the record would be deleted twice.
            copy.release();
            combined.reset(asBeads);
        } else {
            combined->elements.insert(combined->elements.end(), beads->elements.begin(), beads->elements.end());
        }
    }
    return combined;
}

Export::Settings PrepareDPLVExportSettings(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                           const std::shared_ptr<QORHoopIdentifier>& hoop, const PrepareDPLVFlags& flags)
{
    Export::Settings settings = SetupExportSettings(hoop.get(), HasFeltingNeedle(designs));
    // The flag counts in whichever of the array's slots it stands.
    if (std::find(flags.begin(), flags.end(), EPrepareDPLVFlags::NoFeltingFlip) != flags.end())
    {
        settings.processing.autoFlipForFelting = false;
        settings.processing.flipDesign = false;
    }
    return settings;
}

std::pair<std::shared_ptr<Qh4::IEmbSubDesign>, std::shared_ptr<const CEmbBeadParam>>
PrepareDPLVDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                   const std::shared_ptr<QORHoopIdentifier>& hoop, const PrepareDPLVFlags& flags)
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> present;
    std::copy_if(designs.begin(), designs.end(), std::back_inserter(present), [](const auto& d) { return d != nullptr; });
    auto decorations = CombineBeadDecorations(present);

    const Export::Settings settings = PrepareDPLVExportSettings(present, hoop, flags);

    StitchFormats::SubDesignList prepared;
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> merged;
    try {
        if (!present.empty() && StitchFormats::ProcessDesignsForStitching(present, prepared, settings, nullptr, nullptr))
            merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(prepared, false, false,
                                                                 Qh4::StitchAlgorithms::AlignmentBehaviour::MergeAlignment);
    } catch (const std::exception&) {
        // A design the export cannot sew leaves nothing to show.
        merged.clear();
    }
    // The beads were combined before the sewing, so they are returned even when the design is
    // null.
    return {merged.empty() ? nullptr : merged.front(), std::move(decorations)};
}

std::string DPLVTitleWithoutExtension(const std::string& title)
{
    const auto slash = title.rfind('/');
    const auto dot = title.rfind('.');
    // A dot that starts the name is no ending: ".x" is kept, and so is "a/.x" (slash 1, dot 2,
    // below 3), while "a/b.c" (dot 3) gives "a/b". A dot in a folder name is ignored too.
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash + 2))
        return title;
    return title.substr(0, dot);
}

} // namespace QorSoftware
