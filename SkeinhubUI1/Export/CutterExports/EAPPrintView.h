#pragma once
// Printing the appliqué pieces dialog's designs: a print record for the job and the
// print view that lays the pieces (or their templates) out on pages through the print
// manager's appliqué module.
#include "Platform/AppKit/View.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorPlatform::AppKit {
class PrintInfo;
}
class EAPPrintView;

struct PrintStuff {
    std::shared_ptr<QorPlatform::AppKit::PrintInfo> printInfo;
    std::shared_ptr<EAPPrintView> printView;
    std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs;
    bool printTemplates = false;
    bool flip = false;
};

class EAPPrintView : public QorPlatform::AppKit::View {
    QOR_OBJECT(EAPPrintView, QorPlatform::AppKit::View)
public:
    EAPPrintView();
    // A view of its initial frame (0, 0, 700, 700).
    static std::shared_ptr<EAPPrintView> Create();
    ~EAPPrintView() override;

    // Not owned: the controller keeps the job's record until the job ended.
    const PrintStuff* printStuff() const { return m_printStuff; }
    void setPrintStuff(const PrintStuff* stuff) { m_printStuff = stuff; }

    bool KnowsPageRange(int64_t& first, int64_t& count) override;
    QorPlatform::Foundation::Rect RectForPage(int64_t page) override;
    QorPlatform::Foundation::Rect rectForCurrentPage() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

private:
    std::unique_ptr<QorSoftware::PrintManager::CPrintManager> m_printManager;
    std::unique_ptr<QorSoftware::PrintManager::CPrintPageBordersBase> m_border;
    std::unique_ptr<QorSoftware::PrintManager::OSX::PrintInfo> m_printInfo;
    std::unique_ptr<QorSoftware::PrintManager::CDC> m_dc;
    const PrintStuff* m_printStuff = nullptr;
};
