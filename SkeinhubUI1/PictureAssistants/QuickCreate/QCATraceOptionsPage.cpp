/*
 * Lets the user change the stitch settings of a trace, either in the object editor or, for objects
 * that carry a stitch length, in a sheet of its own. The sheet starts from the length in the
 * model's stitch parameters and works on its own value until it ends with kOK. Only then is the
 * length written back, after which the object is marked dirty, the output design is reset and the
 * preview refreshed, in that order.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCATraceOptionsPage.h"

#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAQuickTraceMethodOptionsWC.h"

#include "CanFileManager/LineObjects.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

void BuildTraceOptionsPage(AppKit::LayoutContext& ctx)
{
    QCAExpressOptionsLayout::Build(ctx, {{"Thread Color...", "onThreadColorPressed:"},
                                         {"Stitch Options...", "onOptionsPressed:"}});
}

// The stitch length of the running-stitch lines, or null for any other object.
uint32_t* StitchLengthOf(ShapeListObjects::MyObject& object)
{
    if (auto* line = dynamic_cast<ShapeListObjects::SRunningStitch*>(&object))
        return &line->stitchLength;
    if (auto* line = dynamic_cast<ShapeListObjects::SDoubleStitch*>(&object))
        return &line->stitchLength;
    if (auto* line = dynamic_cast<ShapeListObjects::STripleStitch*>(&object))
        return &line->stitchLength;
    return nullptr;
}

} // namespace

QCATraceOptionsPage::QCATraceOptionsPage(std::shared_ptr<QCAModel> model) : QCAExpressOptionsPage(std::move(model))
{
    // Layout registration is shared by all pages, so it runs for the first one constructed and is
    // skipped for later ones.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kKey, BuildTraceOptionsPage}}); });
}

QCATraceOptionsPage::~QCATraceOptionsPage() = default;

std::string QCATraceOptionsPage::title() const { return ProgramLocalizedString("Express Trace Options"); }

void QCATraceOptionsPage::onOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_model || !m_model->stitchParameters())
        return;
    if (m_model->traceMethod() == kSatinLineMethod) {
        showObjectEditor();
        return;
    }
    auto window = pageWindow();
    const auto object = m_model->stitchParameters();
    const uint32_t* length = StitchLengthOf(*object);
    // With no length to edit, or with a sheet, thread selector or object editor already open, the
    // press is ignored.
    if (!window || !length || sheetIsOpen() || threadSelector() || objectEditor())
        return;
    m_stitchLengthWC = Foundation::Make<QCAQuickTraceMethodOptionsWC>();
    // The sheet takes a signed length, so larger stored values are capped first: 3000000000 is
    // shown as 2147483647 instead of turning negative.
    m_stitchLengthWC->setStitchLength(int32_t(std::min<uint32_t>(*length, INT32_MAX)));
    setSheetOpen(true);
    std::weak_ptr<QCATraceOptionsPage> weak = std::static_pointer_cast<QCATraceOptionsPage>(shared_from_this());
    // The page is held weakly, so an open sheet does not keep it alive. The parameters object is
    // held strongly, so the new length goes to the object the sheet was opened for.
    window->BeginSheet(m_stitchLengthWC->GetWindow(), [weak, object](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->setSheetOpen(false);
        // Moving the controller out makes stitchLengthSheet() null again, while the local pointer
        // keeps the sheet alive to the end of this handler.
        const auto sheet = std::move(self->m_stitchLengthWC);
        if (sheet && sheet->IsWindowLoaded()) {
            // However the sheet was ended, its bindings go with it.
            sheet->unbinder()->UnbindAll();
            sheet->GetWindow()->OrderOut();
        }
        uint32_t* length = StitchLengthOf(*object);
        // The sign is tested before the cast, since -1 would become 4294967295. An unchanged
        // length returns here too, which spares the output design a needless reset.
        if (code != QCAQuickTraceMethodOptionsWC::kOK || !sheet || !length || !self->m_model ||
            sheet->stitchLength() < 0 || uint32_t(sheet->stitchLength()) == *length)
            return;
        *length = uint32_t(sheet->stitchLength());
        object->SetDirty(true);
        self->m_model->resetOutputDesign();
        self->onRefreshPreview(nullptr);
    });
}
