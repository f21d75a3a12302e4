#pragma once
// The worksheets of a split: one record a hooping (row by row), its sub-designs sorted by
// kind, centred where that hooping's centre lies, with the whole layout as the overview's
// hoop size.
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"
#include "StitchAlgorithms/Splitting/MultiHoops.h"
#include "StitchAlgorithms/Splitting/SplitWizard.h"

#include <memory>
#include <string>
#include <vector>

class SPAPrintWorksheetView : public PrintWorksheetView {
    QOR_OBJECT(SPAPrintWorksheetView, PrintWorksheetView)
public:
    using Sections = std::vector<std::shared_ptr<QorSoftware::StitchAlgorithms::SplitWizard::CDesignData>>;

    SPAPrintWorksheetView() = default;
    void initWithDesigns(const Sections& designs, std::wstring docTitle,
                         const QorSoftware::StitchAlgorithms::Splitting::CMultiHoops& multiHoops,
                         const QORHoopIdentifier* hoop, SizeI overviewHoopSize);
    SizeI overviewHoopSize() override { return m_overviewHoopSize; }

    // One section's record: beads, ribbons, yarns and pearls apart, everything else merged.
    static PrintDesign RecordForSection(const QorSoftware::StitchAlgorithms::SplitWizard::CDesignData& section);
    const Designs& records() const { return _designs; }

private:
    SizeI m_overviewHoopSize{0, 0};
};
