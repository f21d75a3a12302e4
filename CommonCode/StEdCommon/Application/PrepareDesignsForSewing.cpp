/*
 * Runs the steps between a document's collected designs and their export: collect, adjust the
 * settings, set the hoop, process, treat the bead designs and count the alignment colours. The
 * order matters, since processing reads the settings that the hoop step fills in, and the counting
 * compares the collected input with the processed output. The caller's settings object is changed
 * in place, and a failing step ends the run with a result that carries only the error.
 */
#include "StEdCommon/Application/PrepareDesignsForSewing.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchFormatsExport/ExportProcessing.h"

#include <algorithm>
#include <stdexcept>

namespace QorSoftware::EmbroideryEditing {

SewingProcessing SewingProcessing::Default()
{
    SewingProcessing p;
    p.process = [](const SubDesigns& designs, SubDesigns& processed, const Export::Settings& settings) {
        return StitchFormats::ProcessDesignsForStitching(designs, processed, settings, nullptr, nullptr);
    };
    p.beadMarkers = StitchFormats::MakeDefaultExportSteps().beadMarkers;
    return p;
}

} // namespace QorSoftware::EmbroideryEditing

namespace QorSoftware::StitchEditing {

using namespace EmbroideryEditing;
using Qh4::EmbSubDesignType;

namespace {

// Colours at the start (or end) of the design that repeat the alignment design's.
uint16_t SameAlignmentColours(const Qh4::IEmbSubDesign& alignment, const Qh4::IEmbSubDesign& design, bool fromEnd)
{
    const size_t n = design.GetColourCount();
    const size_t m = alignment.GetColourCount();
    uint16_t count = 0;
    // Compares pairwise from the chosen end and stops at the first difference. With 3 design
    // colours and 2 alignment colours, counting from the end pairs index 2 with 1, then 1 with 0.
    // The UINT16_MAX bound keeps the count from wrapping.
    for (size_t j = 0; j < n && j < m && count < UINT16_MAX; ++j) {
        const auto a = alignment.GetColour(fromEnd ? m - 1 - j : j);
        const auto d = design.GetColour(fromEnd ? n - 1 - j : j);
        if (!Qh4::Equal_Simple(a, d, true))
            break;
        ++count;
    }
    return count;
}

void CountAlignmentColours(const SubDesigns& input, PrepareDesignsResult& result, const Export::Settings& settings)
{
    // The ends of the input can be matched with the output only when the designs were combined
    // into one, or into two for a multipart hoop. In other cases the counts stay at the zeros they
    // were assigned.
    const size_t n = result.designs.size();
    if (!settings.processing.combine || input.empty() || !(n == 1 || (n == 2 && settings.hoop.multipart)))
        return;
    const auto& first = input.front();
    const auto& last = input.back();
    for (size_t i = 0; i < n; ++i) {
        const auto& d = result.designs[i];
        if (!d)
            continue;
        if (first && first->GetType() == EmbSubDesignType::AlignmentFirst)
            result.alignmentColourCounts[i].first = SameAlignmentColours(*first, *d, false);
        if (last && last->GetType() == EmbSubDesignType::AlignmentLast)
            result.alignmentColourCounts[i].second = SameAlignmentColours(*last, *d, true);
    }
}

} // namespace

PrepareDesignsResult PrepareDesignsForSewing(const PrepareDesignsForSewingParams& params, Export::Settings& settings,
                                             const PrepareCollect& collect, const PrepareApplyHoop& applyHoop,
                                             const SewingProcessing& processing)
{
    // Throws what calling an empty std::function would throw, before any setting is touched.
    if (!collect)
        throw std::bad_function_call();
    PrepareDesignsResult result = collect(params);
    if (result.error)
        return result;

    // The collected designs are kept apart because processing fills result.designs, while the
    // alignment count still needs the first and last input design.
    const SubDesigns input = std::move(result.designs);
    result.designs.clear();
    if (params.hideDecorationStitches)
        settings.processing.decoration = Export::ProcessingSettings::hideDecorations;
    // The settings may come from an earlier run, so old hoop areas are cleared here; with
    // IgnoreHoop nothing else would reset them.
    settings.hoop.multipart = false;
    settings.hoop.hoopAreas.clear();
    if (params.hoopHandling == HoopHandling::UseHoop) {
        if (!applyHoop)
            throw std::bad_function_call();
        applyHoop(settings);
    }

    const auto process = processing.process ? processing.process : SewingProcessing::Default().process;
    // No ordinary designs is not yet a failure, as decorations, ribbons, yarns or pearls may still
    // be there to sew.
    if (!input.empty()) {
        if (!process(input, result.designs, settings))
            return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
        std::erase(result.designs, nullptr);
        // A bead design that gives no markers (no bead record, no maker) leaves the
        // list rather than standing in it as nothing.
        StitchFormats::ApplyDecorationMode(result.designs, settings.processing.decoration, processing.beadMarkers);
        // Sized after the last step that can remove entries, so that index i means the same design
        // in both lists.
        result.alignmentColourCounts.assign(result.designs.size(), {0, 0});
        CountAlignmentColours(input, result, settings);
    }

    // Separated decorations need processing only when the hoop has several parts; otherwise they
    // stay as collected.
    if (!result.decorations.empty() && settings.hoop.multipart) {
        SubDesigns split;
        if (!process(result.decorations, split, settings))
            return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
        std::erase(split, nullptr);
        result.decorations = std::move(split);
    }

    if (result.designs.empty() && result.decorations.empty() && result.ribbons.empty() && result.yarns.empty() &&
        result.pearls.empty())
        return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
    return result;
}

} // namespace QorSoftware::StitchEditing
