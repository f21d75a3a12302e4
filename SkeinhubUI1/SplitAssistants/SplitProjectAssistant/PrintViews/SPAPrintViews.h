#pragma once
// The split's own print views: the overview of the layout with its cut lines and the
// split information table, and the real-size template tiled over as many sheets as the
// layout needs. Each drives the engine's print manager; pages are laid out when the
// print operation asks for the range.
#include "Platform/AppKit/View.h"
#include "StitchAlgorithms/Splitting/SplitWizard.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::PrintManager {
class CDC;
class CPrintManager;
class CPrintPageBordersBase;
namespace OSX {
class PrintInfo;
}
namespace Strings {
class IFormatter;
}
} // namespace QorSoftware::PrintManager

class SPAPrintPagedView : public QorPlatform::AppKit::View {
    QOR_OBJECT(SPAPrintPagedView, QorPlatform::AppKit::View)
public:
    using Sections = std::vector<std::shared_ptr<QorSoftware::StitchAlgorithms::SplitWizard::CDesignData>>;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    using RectI = QorSoftware::CommonTypes::RectI;
    static constexpr double kFrameSide = 700;
    static constexpr int kModuleGap = 50;

    SPAPrintPagedView();
    ~SPAPrintPagedView() override;

    bool KnowsPageRange(int64_t& first, int64_t& count) override;
    QorPlatform::Foundation::Rect RectForPage(int64_t page) override;
    QorPlatform::Foundation::Rect rectForCurrentPage() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    int pageCount() const { return m_pages; }

protected:
    // The view's modules, in order, into the reset manager.
    virtual void AddModules() {}
    // The values, then the manager (owning the formatter), border, job state and context.
    void Setup(QorSoftware::PrintManager::Strings::IFormatter* formatter, Sections designs, SizeI hoopSize,
               RectI multiHoopsRect, int nbHoopsX, int nbHoopsY, int overlap, bool hoopIsInNatural);

    std::unique_ptr<QorSoftware::PrintManager::CPrintManager> _printManager;
    std::unique_ptr<QorSoftware::PrintManager::CPrintPageBordersBase> _pQORBorder;
    std::unique_ptr<QorSoftware::PrintManager::OSX::PrintInfo> _printInfo;
    std::unique_ptr<QorSoftware::PrintManager::CDC> _dc;
    Sections _designs;
    SizeI _hoopSize{};
    RectI _multiHoopsRect{};
    int _nbHoopsX = 0, _nbHoopsY = 0, _overlap = 0;
    bool _hoopIsInNatural = true;
    int m_pages = 0;
};

class SPAPrintOverviewView : public SPAPrintPagedView {
    QOR_OBJECT(SPAPrintOverviewView, SPAPrintPagedView)
public:
    SPAPrintOverviewView() = default;
    void initWithDesigns(Sections designs, SizeI hoopSize, RectI multiHoopsRect, int nbHoopsX, int nbHoopsY, int overlap,
                         int alignment, bool isMetric, std::optional<std::string> title, bool hoopIsInNatural);
    // "Overview of <title>"; empty without a title.
    std::wstring TitleLine() const;

protected:
    void AddModules() override;

private:
    int _alignment = 0;
    bool _isMetric = true;
    std::optional<std::string> m_title;
};

class SPAPrintTemplateView : public SPAPrintPagedView {
    QOR_OBJECT(SPAPrintTemplateView, SPAPrintPagedView)
public:
    SPAPrintTemplateView() = default;
    void initWithDesigns(Sections designs, SizeI hoopSize, RectI multiHoopsRect, int nbHoopsX, int nbHoopsY, int overlap,
                         bool hoopIsInNatural);

protected:
    void AddModules() override;
};
