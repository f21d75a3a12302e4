#pragma once
// The fabric sheet's print view: a page of the worksheet print manager holding one
// appliqué sheet module, which repeats the material picture edge to edge over the
// printable area at its real size, mirrored when asked.
#include "Platform/AppKit/View.h"
#include "PrintManager/CDC.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::AppKit {
class PrintInfo;
}

// One print request: 0xAABBGGRR pixel words, the pixel size, the size of one copy on
// paper (0.1 mm) and whether to mirror it left to right.
struct AppliqueSelectionWC_PrintParams {
    std::shared_ptr<const std::vector<uint8_t>> pixels;
    int32_t width = 0, height = 0;
    int32_t tileWidth = 0, tileHeight = 0;
    bool flip = false;
};

class AplqSelPrintView;

// One print job, kept by the selection sheet while the operation runs.
struct PrintStuff {
    std::shared_ptr<QorPlatform::AppKit::PrintInfo> printInfo;
    std::shared_ptr<AplqSelPrintView> printView;
    AppliqueSelectionWC_PrintParams params;
};

class AplqSelPrintView : public QorPlatform::AppKit::View {
    QOR_OBJECT(AplqSelPrintView, QorPlatform::AppKit::View)
public:
    static constexpr int kModuleGap = 50;
    AplqSelPrintView();
    ~AplqSelPrintView() override;

    // Not owned: the sheet keeps the job while the view prints.
    PrintStuff* printStuff = nullptr;

    bool KnowsPageRange(int64_t& first, int64_t& count) override;
    QorPlatform::Foundation::Rect RectForPage(int64_t page) override;
    QorPlatform::Foundation::Rect rectForCurrentPage() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

private:
    std::unique_ptr<QorSoftware::PrintManager::CPrintManager> m_printManager;
    std::unique_ptr<QorSoftware::PrintManager::CQORSimpleBorder> m_border;
    std::unique_ptr<QorSoftware::PrintManager::OSX::PrintInfo> m_printInfo;
    std::unique_ptr<QorSoftware::PrintManager::CDC> m_dc;
};
