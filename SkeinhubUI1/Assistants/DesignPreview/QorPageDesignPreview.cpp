/*
 * Shows a preview of embroidery designs with their stitch count, colour count and size. The layout
 * is built in code and registered by name when a page is constructed; its labels are bound to the
 * page's properties by key. Each activation asks the model for the designs, publishes counts and
 * size strings through those keys, then hands a rendered 3D picture to the preview control. The
 * four size strings are read and written under one lock.
 */
#include "SkeinhubUI1/Assistants/DesignPreview/QorPageDesignPreview.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::EmbroideryEditing::MmFormatterType;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The preview takes y from 72 to 400, so it is 328 high; the text rows at y 12 and 40, each 20
// high, end at 60 and stay clear of it.
constexpr double kPageWidth = 560, kPageHeight = 400, kInfoHeight = 72;
// Millimetres with one decimal, inches with three.
constexpr auto kMillimetres = MmFormatterType(QorSoftware::EmbroideryEditing::MmFormatterHiPrecision);
constexpr auto kInches = MmFormatterType(QorSoftware::EmbroideryEditing::MmFormatterHiPrecision |
                                         QorSoftware::EmbroideryEditing::MmFormatterInches);

// The names used here as binding keys and for the preview outlet must match those registered in
// Describe, since they are joined only by string.
void BuildDesignPreviewPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, kInfoHeight, kPageWidth, kPageHeight - kInfoHeight));
    preview->SetIdentifier("ctrlPreview");
    preview->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(preview);
    ctx.Connect("ctrlPreview", preview);
    // (label, key shown, key of the tool tip), in two columns of two rows.
    const struct {
        const char* label;
        const char* key;
        const char* tip;
        double x, y;
    } rows[] = {
        {"Stitches:", "stitchCount", nullptr, 16, 40},
        {"Colors:", "colorCount", nullptr, 16, 12},
        {"Width:", "widthStr", "widthTooltipStr", 290, 40},
        {"Height:", "heightStr", "heightTooltipStr", 290, 12},
    };
    // A value field starts 94 after its label, which is 90 wide, leaving a gap of 4. In the second
    // column it runs from 384 to 534, inside the page width of 560.
    for (const auto& r : rows) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(r.label), Foundation::MakeRect(r.x, r.y, 90, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(r.x + 94, r.y, 150, 20));
        value->SetIdentifier(r.key);
        view->AddSubview(value);
        ctx.Bind(value, "value", ctx.Owner(), r.key);
        // The two counts have a null tip and so get no tool tip binding.
        if (r.tip)
            ctx.Bind(value, "toolTip", ctx.Owner(), r.tip);
    }
    ctx.Connect("view", view);
}

void RegisterDesignPreviewLayout()
{
    // Every page constructed comes through here, but the layout is added once per process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorPageDesignPreview::kLayoutName, BuildDesignPreviewPage}}); });
}

} // namespace

void QorPageDesignPreview::Describe(Foundation::ClassBuilder<QorPageDesignPreview>& c)
{
    using P = QorPageDesignPreview;
    // These strings are also the keys that setStrings and activatePage announce changes under, so
    // renaming one means changing all its uses.
    c.Property("stitchCount", &P::stitchCount)
        .Property("colorCount", &P::colorCount)
        .Property("widthStr", &P::widthStr)
        .Property("widthTooltipStr", &P::widthTooltipStr)
        .Property("heightStr", &P::heightStr)
        .Property("heightTooltipStr", &P::heightTooltipStr)
        .Outlet("ctrlPreview", &P::m_ctrlPreview);
}

QorPageDesignPreview::QorPageDesignPreview(std::shared_ptr<QorDesignPreviewModel> model) : m_model(std::move(model))
{
    RegisterDesignPreviewLayout();
}

std::string QorPageDesignPreview::title() const { return ProgramLocalizedString("Design Preview"); }

// The getters return a copy made under the lock, so a caller never holds a reference to a string
// that setStrings is replacing.
std::string QorPageDesignPreview::widthStr() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_widthStr;
}
std::string QorPageDesignPreview::widthTooltipStr() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_widthTooltipStr;
}
std::string QorPageDesignPreview::heightStr() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_heightStr;
}
std::string QorPageDesignPreview::heightTooltipStr() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_heightTooltipStr;
}

void QorPageDesignPreview::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    if (auto preview = ctrlPreview()) {
        preview->hasStitch = true;
        preview->isPreview = true;
    }
}

// Fields and values are paired by index, so both arrays must keep the same order.
void QorPageDesignPreview::setStrings(std::string width, std::string widthTip, std::string height,
                                      std::string heightTip)
{
    const std::pair<const char*, std::string*> fields[] = {{"widthStr", &m_widthStr},
                                                           {"widthTooltipStr", &m_widthTooltipStr},
                                                           {"heightStr", &m_heightStr},
                                                           {"heightTooltipStr", &m_heightTooltipStr}};
    std::string* values[] = {&width, &widthTip, &height, &heightTip};
    for (size_t i = 0; i < 4; ++i) {
        // Declared before the lock, the change object is destroyed after it. Neither its
        // constructor nor its destructor runs with m_textLock held, so an observer reading a
        // getter at that moment does not block on the non-recursive mutex.
        Foundation::KeyValueChange change(*this, fields[i].first);
        std::lock_guard<std::mutex> hold(m_textLock);
        *fields[i].second = std::move(*values[i]);
    }
}

void QorPageDesignPreview::activatePage()
{
    QorAssistantPage::activatePage();
    // The list is shared with the block, which captures the pointer and its own reference to the
    // model instead of the page. The code after the block reads the list at once, so it relies on
    // the block having finished.
    auto designs = std::make_shared<std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>>();
    const auto model = m_model;
    const auto collect = [designs, model](const std::shared_ptr<QorProgressWindow>&) {
        if (model)
            *designs = model->designsForPreview();
    };
    if (auto assistant = parentAssistant())
        assistant->startProcessingBlock(collect, ProgramLocalizedString("Generating preview..."));
    else
        collect(nullptr);
    // A model may hand back empty slots; they count as no design.
    std::erase(*designs, nullptr);
    auto preview = ctrlPreview();
    // With no designs, the counts, strings and picture are all reset, so nothing from an earlier
    // activation stays on the page. The return keeps an empty list from the bounds and drawing
    // calls.
    if (designs->empty()) {
        Foundation::SetObserved(*this, "stitchCount", m_stitchCount, 0);
        Foundation::SetObserved(*this, "colorCount", m_colorCount, 0);
        setStrings({}, {}, {}, {});
        if (preview)
            preview->setPhotoInput(nullptr);
        return;
    }
    // The size is taken over the stitches of the whole list, unlike the counts below.
    const QorSoftware::CommonTypes::RectI bounds = QorSoftware::Qh4::GetBounds(*designs, QorSoftware::Qh4::EGetBounds::Stitches);
    // Several sub-designs: the counts of the last one, as the assistants pass one result.
    int32_t stitches = 0, colours = 0;
    for (const auto& design : *designs) {
        stitches = int32_t(design->GetStitchCount());
        colours = int32_t(design->GetColourCount());
    }
    Foundation::SetObserved(*this, "stitchCount", m_stitchCount, stitches);
    Foundation::SetObserved(*this, "colorCount", m_colorCount, colours);
    // Bounds are in tenths of a millimetre: left -127 and right 127 give 254, so a width of 25.4
    // mm.
    const float w = float(bounds.right - bounds.left) / 10.0f, h = float(bounds.bottom - bounds.top) / 10.0f;
    const bool metric = m_model && m_model->isMetric();
    // The label uses the model's unit and the tool tip the other one: 25.4 mm on a metric page has
    // one inch as its tip.
    const MmFormatterType shown = metric ? kMillimetres : kInches, other = metric ? kInches : kMillimetres;
    using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;
    setStrings(QorMeasurementGetValueString(w, shown, false), QorMeasurementGetValueString(w, other, false),
               QorMeasurementGetValueString(h, shown, false), QorMeasurementGetValueString(h, other, false));

    const auto params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D({}, -1.0f, {}, {});
    // The set and the drawing parameters are locals passed by address, so they must outlive the
    // drawing call.
    const QorSoftware::Qh4::COneOrManyDesigns set(*designs);
    Make3DBitmapScaleAndMaxDim scale;
    scale.scale = 1.0f;
    scale.maxDimension = Make3DBitmapScaleAndMaxDim::defaultMax();
    auto picture = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &set, &params, nullptr);
    if (!preview)
        return;
    // The picture goes in before ZoomFit, so that the fit applies to the new picture.
    preview->setPhotoInput(picture);
    preview->ZoomFit();
    // When the model has no fabric texture, the preview's texture is not touched.
    if (m_model)
        if (auto texture = m_model->fabricTexture())
            preview->setTextureImage(std::move(texture));
}
