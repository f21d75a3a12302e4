#pragma once
// The print view of design worksheets: a print command hands it the designs (as
// PrintDesign records), the document's title, the hoop and maybe a background picture,
// and runs a print operation with it. Each time the pages are counted the print
// manager's modules are rebuilt from the options of the print job in progress (an
// overview page, then one worksheet per record); the manager paginates and the view
// draws the page asked for.
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/View.h"
#include "PrintManager/ContentBlockDesign.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QORHoopIdentifier;
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorPlatform::Graphics {
class Image;
}

// One worksheet's content; copies share the designs and the hoop.
struct PrintDesign {
    using SubDesign = std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>;

    PrintDesign() = default;
    PrintDesign(SubDesign design, SubDesign decoration, std::vector<SubDesign> ribbons, std::vector<SubDesign> yarns,
                std::vector<SubDesign> pearls);

    // The hoop and its group from the identifier's catalogue; nothing for none.
    void SetHoop(const QORHoopIdentifier* identifier);

    std::wstring title;
    SubDesign design;
    SubDesign decoration;
    std::vector<SubDesign> ribbons, yarns, pearls;
    QorSoftware::CommonTypes::PointI centre{0, 0};
    std::pair<uint16_t, uint16_t> alignmentColourCounts{0, 0};
    std::shared_ptr<QorSoftware::Hoops::Hoop> hoop;
    std::optional<std::string> hoopGroup;
};

// What the export did to the designs before printing; the first four are printed.
struct ExtraPrintInformation {
    bool bCombineApplied = false;
    bool bRemoveOverlapApplied = false;
    bool bColorSortApplied = false;
    bool bOptimizeApplied = false;
    bool bAutoFlipForFelting = false;

    // The flip switch when some design holds a felting-needle colour effect, else false.
    bool designsRequireFlippingForFelting(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs) const;
};

class PrintWorksheetView : public QorPlatform::AppKit::View {
    QOR_OBJECT(PrintWorksheetView, QorPlatform::AppKit::View)
public:
    using Designs = std::vector<PrintDesign>;
    using SubDesign = PrintDesign::SubDesign;
    using RectI = QorSoftware::CommonTypes::RectI;
    using SizeI = QorSoftware::CommonTypes::SizeI;

    // One record, the sub-design placed by its kind.
    static Designs preparePrintDesignsWithDesign(const SubDesign& design);
    // Combined into one record when asked and there is at most one design and one
    // decoration; else a record each: designs, decorations, yarns, ribbons, pearls.
    static Designs preparePrintDesignsWithDesigns(const std::vector<SubDesign>& designs,
                                                  const std::vector<SubDesign>& decorations,
                                                  const std::vector<SubDesign>& ribbons,
                                                  const std::vector<SubDesign>& yarns,
                                                  const std::vector<SubDesign>& pearls,
                                                  const std::vector<std::pair<uint16_t, uint16_t>>& alignmentColourCounts,
                                                  bool combine);

    PrintWorksheetView();
    ~PrintWorksheetView() override;

    // The initialisers; each ends in the common one. A null hoop prints without one.
    void initWithDesigns(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop,
                         std::optional<Designs> printAllDesigns);
    void initWithDesigns(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop,
                         const QorPlatform::Graphics::Image* picture, float pictureRotation, RectI pictureRect,
                         bool tileStyle);
    void initWithDesigns(const std::vector<SubDesign>& designs, std::wstring docTitle, const QORHoopIdentifier* hoop,
                         const QorPlatform::Graphics::Image* picture, RectI pictureRect);
    void initWithDesignsCommon(Designs designs, std::wstring docTitle, const QORHoopIdentifier* hoop);
    void initHoop(const QORHoopIdentifier* hoop);

    // For subclasses: the modules of one layout, a record's own title, the overview's hoop.
    virtual void addPrintModules();
    virtual std::optional<std::wstring> titleForDesignAtIndex(size_t index);
    virtual SizeI overviewHoopSize();

    void addVisionOverview();
    void addMultiDesignOverview();
    void addWorksheets();
    void AddIndividualWorksheet(PrintDesign& design, const QorSoftware::Hoops::Hoop* hoop);
    // The hoop's natural size rounded, or 3600 x 3500 without one.
    SizeI hoopSize() const;

    // The printing protocol.
    bool KnowsPageRange(int64_t& first, int64_t& count) override;
    QorPlatform::Foundation::Rect RectForPage(int64_t page) override;
    QorPlatform::Foundation::Rect rectForCurrentPage() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

    bool printMultipleDesignsOverview = true;
    bool allowPrintAsIndividualDesign = true;
    bool disableExportOptions = false;
    ExtraPrintInformation extraPrintingInformation() const;
    void setExtraPrintingInformation(const ExtraPrintInformation& info);
    std::optional<RectI> overrideDesignArea() const;
    void setOverrideDesignArea(std::optional<RectI> area);

    // How often the pages were laid out (each count rebuilds the modules).
    int layoutCount() const { return m_layouts; }

protected:
    // The print manager's parameters of one worksheet.
    QorSoftware::PrintManager::PrintModule::DesignWorksheetParams WorksheetParams(const PrintDesign& record,
                                                                     const QorSoftware::Hoops::Hoop* hoop) const;
    // An option of the print job in progress, or the table's default.
    QorPlatform::Foundation::Value Option(const char* key) const;

    std::unique_ptr<QorSoftware::PrintManager::CPrintManager> _printManager;
    std::unique_ptr<QorSoftware::PrintManager::CPrintPageBordersBase> _pQORBorder;
    std::unique_ptr<QorSoftware::PrintManager::OSX::PrintInfo> _printInfo;
    std::unique_ptr<QorSoftware::PrintManager::CDC> _dc;
    Designs _designs;
    std::shared_ptr<QorSoftware::Graphics::CColourMap32bit> _image;
    float _imageRotationAngle = 0;
    RectI _imageRect{0, 0, 0, 0};
    bool _tileStyle = false;
    std::wstring _docTitle;
    std::string _hoopGroup;
    std::unique_ptr<QorSoftware::Hoops::Hoop> _hoop;
    std::optional<bool> _hoopIsInNatural;
    std::optional<Designs> _printAllDesigns;

private:
    void StorePicture(const QorPlatform::Graphics::Image* picture);

    mutable std::mutex m_propertyLock;
    ExtraPrintInformation m_extra;
    std::optional<RectI> m_overrideDesignArea;
    int m_layouts = 0;
};
