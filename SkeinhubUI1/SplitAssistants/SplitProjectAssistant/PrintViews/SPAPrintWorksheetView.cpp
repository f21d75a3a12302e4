/*
 * Turns the sections of a split into the records the base worksheet view prints. initWithDesigns
 * walks the layout row by row, has RecordForSection sort and merge the sub-designs of a section,
 * adds the hooping's centre and passes the list to the base class. Afterwards it sets the overview
 * size and flags and copies the shared export preferences into the extra print information.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/PrintViews/SPAPrintWorksheetView.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include <stdexcept>

namespace Qh4 = QorSoftware::Qh4;

// Kinds that leave the switch by continue are stored apart, sharing the section's own objects;
// those that leave by break go on to the merge. If there are several bead sub-designs, the last
// one is kept. First alignment, embroidery and last alignment with 1, 5 and 1 colours give the
// counts (1, 1) and one merged design.
PrintDesign SPAPrintWorksheetView::RecordForSection(const QorSoftware::StitchAlgorithms::SplitWizard::CDesignData& section)
{
    PrintDesign record;
    bool firstAlignment = true, lastAlignment = true;
    for (const auto& d : section.AsVShDesigns()) {
        switch (d->GetType()) {
        case Qh4::EmbSubDesignType::Beads: record.decoration = d; continue;
        case Qh4::EmbSubDesignType::Ribbon: record.ribbons.push_back(d); continue;
        case Qh4::EmbSubDesignType::Yarn: record.yarns.push_back(d); continue;
        case Qh4::EmbSubDesignType::Pearls: record.pearls.push_back(d); continue;
        case Qh4::EmbSubDesignType::AlignmentFirst:
            // Only the first sub-design of this alignment kind sets the count; further ones are
            // merged but not counted.
            if (firstAlignment)
                record.alignmentColourCounts.first = uint16_t(d->GetColourCount());
            firstAlignment = false;
            break;
        case Qh4::EmbSubDesignType::AlignmentLast:
            if (lastAlignment)
                record.alignmentColourCounts.second = uint16_t(d->GetColourCount());
            lastAlignment = false;
            break;
        default: break;
        }
        // The first one is cloned because later ones are merged into it, which would otherwise
        // alter the section's own sub-design.
        if (!record.design)
            record.design = d->Clone();
        else
            Qh4::StitchAlgorithms::MergeDesign(*record.design, *d, true);
        // The clone may have started from an alignment sub-design, so the merged result is marked
        // as embroidery as soon as an embroidery part has gone in.
        if (d->GetType() == Qh4::EmbSubDesignType::Embroidery)
            record.design->SetType(Qh4::EmbSubDesignType::Embroidery);
    }
    return record;
}

void SPAPrintWorksheetView::initWithDesigns(const Sections& designs, std::wstring docTitle,
                                            const QorSoftware::StitchAlgorithms::Splitting::CMultiHoops& multiHoops,
                                            const QORHoopIdentifier* hoop, SizeI overviewHoopSize)
{
    Designs records;
    for (int row = 0; row < multiHoops.Down(); ++row)
        for (int column = 0; column < multiHoops.Across(); ++column) {
            // Sections are stored row by row: with 3 across, column 1 of row 2 is index 7. Missing
            // or null slots are skipped, so there can be fewer records than hoopings.
            const size_t index = size_t(column) + size_t(row) * size_t(multiHoops.Across());
            if (index >= designs.size() || !designs[index])
                continue;
            PrintDesign record = RecordForSection(*designs[index]);
            try {
                record.centre = multiHoops.GetHoopCentreForSection(unsigned(column), unsigned(row));
            } catch (const std::out_of_range&) {
                // If the layout has no centre for this position, the one stored in the section is
                // used.
                record.centre = designs[index]->hoopCentre;
            }
            records.push_back(std::move(record));
        }
    PrintWorksheetView::initWithDesigns(std::move(records), std::move(docTitle), hoop, std::nullopt);
    m_overviewHoopSize = overviewHoopSize;
    printMultipleDesignsOverview = false;
    allowPrintAsIndividualDesign = false;
    const auto preferences = QorSoftware::ObjC::ReadSharedExportPreferences();
    ExtraPrintInformation extra;
    extra.bCombineApplied = preferences.combine;
    extra.bRemoveOverlapApplied = preferences.removeOverlap;
    extra.bColorSortApplied = preferences.colorSort;
    extra.bOptimizeApplied = preferences.optimizeStitchLength;
    setExtraPrintingInformation(extra);
}
