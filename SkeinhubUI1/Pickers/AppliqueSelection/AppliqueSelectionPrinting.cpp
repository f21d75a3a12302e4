// Printing the chosen material as a fabric sheet: the picture repeated over the page at
// its real size, for printable fabric.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include "Graphics/OSX/ImageIO.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace QorPlatform;

namespace {

int32_t Tenths(float v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp(std::round(double(v)), 0.0, double(std::numeric_limits<int32_t>::max())));
}

} // namespace

void AppliqueSelectionWC::PrintSheet(const std::shared_ptr<Object>&)
{
    if (!CommitEditing())
        return;
    const QorSoftware::Qh4::AppliqueData record = GetAppliqueData();
    const auto& bytes = record.imageData;
    if (!bytes || bytes->empty() || bytes->size() > std::numeric_limits<uint32_t>::max())
        return;
    QorSoftware::Graphics::DIB_ARGB dib;
    if (!QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes->data(), uint32_t(bytes->size()), dib) ||
        dib.width == 0 || dib.height == 0 || dib.width > uint32_t(INT32_MAX) || dib.height > uint32_t(INT32_MAX))
        return;
    // The reader gives 0xAARRGGBB; the sheet module takes 0xAABBGGRR.
    for (auto& p : dib.pixels)
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    // The tile's real size: a fabric's from its picture or the record, a quick colour's
    // from its texture's picture (the record says 0.1 mm for it), never under 10 mm.
    const auto tile = m_model ? m_model->TileRenderingSize() : std::nullopt;
    if (!tile)
        return;
    AppliqueSelectionWC_PrintParams params;
    std::vector<uint8_t> pixels(dib.pixels.size() * 4);
    std::memcpy(pixels.data(), dib.pixels.data(), pixels.size());
    params.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    params.width = int32_t(dib.width);
    params.height = int32_t(dib.height);
    params.tileWidth = Tenths(tile->width);
    params.tileHeight = Tenths(tile->height);
    params.flip = m_flip;
    PrintFabricWithParams(params);
}

void AppliqueSelectionWC::PrintFabricWithParams(const AppliqueSelectionWC_PrintParams& params)
{
    auto job = std::make_shared<PrintStuff>();
    job->printInfo = AppKit::PrintInfo::Shared();
    job->params = params;
    job->printView = Foundation::Make<AplqSelPrintView>();
    job->printView->printStuff = job.get();
    // A new job replaces the last; the view's pointer stays good while the sheet keeps it.
    m_printStuff = job;
    auto operation = AppKit::PrintOperation::PrintOperationWithView(job->printView, job->printInfo);
    const auto& panel = operation->GetPrintPanel();
    panel->SetOptions(panel->Options() | AppKit::kPrintPanelShowsPaperSize | AppKit::kPrintPanelShowsOrientation);
    operation->RunOperationModalForWindow(GetWindow(), [](bool) {});
}
