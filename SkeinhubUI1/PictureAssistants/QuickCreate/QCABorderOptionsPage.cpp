/*
 * Adds to the express options page the sheets a border needs: stitch options, appliqué fabric and
 * appliqué options. The three sheet handlers share one pattern: check that nothing else is open,
 * fill a sheet from the model, mark it open and show it. When it ends, the callback clears the
 * mark and takes the sheet out of its member, and only code 1 writes the choices to the model and
 * refreshes the preview. The mark is shared by all of them, so one sheet at a time can be up.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCABorderOptionsPage.h"

#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "CanFileManager/MyObject.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliquePropertiesWC.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

void BuildBorderOptionsPage(AppKit::LayoutContext& ctx)
{
    QCAExpressOptionsLayout::Build(ctx, {{"Thread Color...", "onThreadColorPressed:"},
                                         {"Stitch Options...", "onOptionsPressed:"},
                                         {"Appliqu\xC3\xA9 Fabric...", "chooseAppliqueFabric:"},
                                         {"Appliqu\xC3\xA9 Options...", "appliqueOptions:"}});
}

bool IsAppliqueMethod(int64_t method)
{
    // Both ends belong to the range. It is checked on the way into the options view and again on
    // the way back to the model.
    return method >= AppliqueOptions::kFirstMethod && method <= AppliqueOptions::kLastMethod;
}

} // namespace

void QCABorderOptionsPage::Describe(Foundation::ClassBuilder<QCABorderOptionsPage>& c)
{
    // Just the two actions new in this class are registered; onOptionsPressed is an override of a
    // method of the base page.
    c.Action("chooseAppliqueFabric:", &QCABorderOptionsPage::chooseAppliqueFabric)
        .Action("appliqueOptions:", &QCABorderOptionsPage::appliqueOptions);
}

QCABorderOptionsPage::QCABorderOptionsPage(std::shared_ptr<QCAModel> model) : QCAExpressOptionsPage(std::move(model))
{
    static std::once_flag once;
    // The layout is registered under the page's key, once however many pages are made.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kKey, BuildBorderOptionsPage}}); });
}

QCABorderOptionsPage::~QCABorderOptionsPage() = default;

std::string QCABorderOptionsPage::title() const { return ProgramLocalizedString("Express Border Options"); }

bool QCABorderOptionsPage::previousPagePressed()
{
    auto assistant = parentAssistant();
    const char* back = m_model && m_model->mode() == QCAModel::kModeGivenPicture ? "QCASelectMethodPage"
                                                                                  : "QCAMonochromeTresholdPage";
    // The result is inverted: a successful activation returns false, telling the caller that the
    // step back is already done. Without an assistant, or when the page cannot be activated, it
    // returns true. Without a model the threshold page is the target.
    return !(assistant && assistant->activatePageByKey(back));
}

void QCABorderOptionsPage::onOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_model || !m_model->stitchParameters())
        return;
    // Held for the whole method, because the applique pointer taken from it below is a plain
    // pointer that owns nothing.
    const auto object = m_model->stitchParameters();
    // Parameters that are a shape object go to the object editor. Only those reporting NoObject
    // can go on to the appliqué sheet, and then just when they really are a CAppliqueProperty.
    if (ShapeListObjects::ObjectType(*object, ShapeListObjects::EObjectType::TypeId) !=
        ShapeListObjects::ObjectTypes::NoObject) {
        showObjectEditor();
        return;
    }
    auto window = pageWindow();
    const auto* applique = dynamic_cast<const AppliqueProperties::CAppliqueProperty*>(object.get());
    if (!window || !applique || sheetIsOpen() || threadSelector() || objectEditor())
        return;
    m_propertiesWC = Foundation::Make<AppliquePropertiesWC>(applique);
    m_propertiesWC->SetIsMetric(m_model->isMetric());
    setSheetOpen(true);
    // The callback holds the page weakly, so a sheet that is still up does not keep a closed page
    // alive; if the page is gone, the callback does nothing.
    std::weak_ptr<QCABorderOptionsPage> weak = std::static_pointer_cast<QCABorderOptionsPage>(shared_from_this());
    window->BeginSheet(m_propertiesWC->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // The mark is cleared and the member emptied before the code is looked at, so a cancelled
        // sheet also leaves the page ready to open another. The local pointer keeps the sheet
        // alive until its result has been read.
        self->setSheetOpen(false);
        const auto sheet = std::move(self->m_propertiesWC);
        if (code != 1 || !sheet || !sheet->AppliqueProperty() || !self->m_model)
            return;
        self->m_model->setStitchParameters(sheet->AppliqueProperty());
        self->onRefreshPreview(nullptr);
    });
}

void QCABorderOptionsPage::chooseAppliqueFabric(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    if (!window || !m_model || sheetIsOpen() || threadSelector() || objectEditor())
        return;
    m_fabricWC = Foundation::Make<AppliqueSelectionWC>(m_model->borderAppliqueData());
    setSheetOpen(true);
    std::weak_ptr<QCABorderOptionsPage> weak = std::static_pointer_cast<QCABorderOptionsPage>(shared_from_this());
    window->BeginSheet(m_fabricWC->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->setSheetOpen(false);
        const auto sheet = std::move(self->m_fabricWC);
        if (code != 1 || !sheet || !self->m_model)
            return;
        // The model's fabric is set only after OK; a cancelled sheet returns above, without a new
        // preview.
        self->m_model->setBorderAppliqueData(sheet->GetAppliqueData());
        self->onRefreshPreview(nullptr);
    });
}

void QCABorderOptionsPage::appliqueOptions(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    if (!window || !m_model || sheetIsOpen() || threadSelector() || objectEditor())
        return;
    m_appliqueOptions = Foundation::Make<AppliqueOptions>(false);
    // The stored method is unsigned. Casting 2^63 directly would give a negative number, so it is
    // first limited to INT64_MAX and then tested as the large value it is. A method outside the
    // range is not passed on, and the view keeps the one it starts with.
    if (IsAppliqueMethod(int64_t(std::min<uint64_t>(m_model->borderAppliqueMethod(), INT64_MAX))))
        m_appliqueOptions->SetMethod(int64_t(m_model->borderAppliqueMethod()));
    m_appliqueOptions->SetPieceMargin(m_model->borderAppliquePieceMargin());
    m_appliqueOptions->SetMatchPlacementLine(m_model->borderAppliqueMatchPlacementLine());
    auto content = m_appliqueOptions->GetView();
    // The options come as a view and not as a window controller, so a window of the view's size is
    // made around it. Both are kept in members until the sheet ends.
    m_appliqueOptionsWindow = Foundation::Make<AppKit::Window>(content->Frame());
    m_appliqueOptionsWindow->SetContentView(content);
    setSheetOpen(true);
    std::weak_ptr<QCABorderOptionsPage> weak = std::static_pointer_cast<QCABorderOptionsPage>(shared_from_this());
    window->BeginSheet(m_appliqueOptionsWindow, [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->setSheetOpen(false);
        // The window and its view go whichever way the sheet ended.
        const auto view = std::move(self->m_appliqueOptions);
        if (const auto sheet = std::move(self->m_appliqueOptionsWindow))
            sheet->OrderOut();
        if (code != 1 || !view || !self->m_model)
            return;
        // A method outside the range leaves the model's method alone, while the margin and the
        // placement line are taken over all the same.
        if (IsAppliqueMethod(view->Method()))
            self->m_model->setBorderAppliqueMethod(uint64_t(view->Method()));
        self->m_model->setBorderAppliquePieceMargin(view->PieceMargin());
        self->m_model->setBorderAppliqueMatchPlacementLine(view->MatchPlacementLine());
        self->onRefreshPreview(nullptr);
    });
}
