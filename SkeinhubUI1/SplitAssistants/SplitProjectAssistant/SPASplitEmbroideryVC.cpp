/*
 * Lets the user set how an embroidery is split into hoopings and shows the result as a preview.
 * The layout builder makes the controls and ties them to page properties by name, so edits arrive
 * through setters and actions. Overlap, method and hoop go to the model at once and redraw the
 * preview, while alignment, compensation and connection stay on the page until nextPagePressed
 * stores them. The model counts lengths in tenths of the page's millimetres. initializePage has to
 * run before the controls show model values, and pageWillBeDeleted undoes its bindings and stops
 * the pending preview.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASplitEmbroideryVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPagePreview.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kSplitPageWidth = 760, kSplitPageHeight = 500;
// Whole millimetres, or inches.
constexpr int32_t kSplitMetricType = 0, kSplitInchType = 2;

// Builds a one-column radio group whose selection is bound to the owner's property named by
// tagKey. The frame should be 20 high per title, because that is the fixed cell height: three
// titles take 60.
std::shared_ptr<AppKit::Matrix> SplitPageRadios(AppKit::LayoutContext& ctx, AppKit::View& view, const char* id,
                                                const std::vector<const char*>& titles, Foundation::Rect frame,
                                                const char* tagKey)
{
    auto m = ctx.Make<AppKit::Matrix>(frame, AppKit::MatrixMode::Radio);
    m->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    // One row per title has to exist before the loop below indexes the cells.
    m->RenewRows(int64_t(titles.size()), 1);
    m->SetCellSize({frame.size.width, 20});
    for (size_t i = 0; i < titles.size(); ++i) {
        // Tags start at 1, so a selected button never has tag 0. The model numbers the same
        // choices from 0, and the page converts in the constructor, nextPagePressed and
        // onSplitMethodChanged.
        m->Cells()[i]->SetTag(int64_t(i + 1));
        m->Cells()[i]->SetTitle(ProgramLocalizedString(titles[i]));
    }
    m->SetIdentifier(id);
    view.AddSubview(m);
    ctx.Bind(m, "selectedTag", ctx.Owner(), tagKey);
    return m;
}

// Lays out the preview on the left and a column of settings on the right. The origin is at the
// bottom left, so y starts near the top at 460 and is lowered after each row by the height that
// row needs. A control added in between must lower y too, or the rows below will overlap it.
void BuildSplitPage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kSplitPageWidth, kSplitPageHeight));
    AddSplitPagePreview(ctx, *view, Foundation::MakeRect(16, 50, 440, kSplitPageHeight - 66));
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Zoom:"), Foundation::MakeRect(16, 16, 50, 20)));
    auto zoom = ctx.Make<AppKit::TextField>(Foundation::MakeRect(70, 14, 70, 24));
    zoom->SetIdentifier("zoomPercentageTF");
    view->AddSubview(zoom);
    ctx.Connect("zoomPercentageTF", zoom);

    const double x = 472;
    double y = kSplitPageHeight - 40;
    auto label = [&](const char* text, double atY, double width = 110) {
        auto l = AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(x, atY + 3, width, 20));
        view->AddSubview(l);
        return l;
    };
    // Each id is both the control's identifier and the outlet name, so it must match a name given
    // in Describe.
    for (const char* id : {"hoopInfoTF", "hoopSizeTF", "hoopsCountTF"}) {
        auto l = label("", y, 272);
        l->SetIdentifier(id);
        ctx.Connect(id, l);
        y -= 22;
    }
    auto hoopPicture = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(x, y - 40, 60, 60));
    hoopPicture->SetIdentifier("hoopPreviewImV");
    view->AddSubview(hoopPicture);
    ctx.Connect("hoopPreviewImV", hoopPicture);
    auto change = ctx.Make<AppKit::Button>(Foundation::MakeRect(x + 70, y - 20, 150, 28));
    change->SetTitle(ProgramLocalizedString("Change Hoop…"));
    change->SetIdentifier("changeHoopBtn");
    view->AddSubview(change);
    ctx.SetAction(change, "onChangeHoopPressed:", owner);
    // The picture reaches 40 below y, so 76 leaves a gap of 36 before the overlap row.
    y -= 76;

    label("Overlap:", y);
    auto overlap = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 114, y, 80, 22));
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 198, y, 15, 22));
    overlap->SetIdentifier("overlapTF");
    stepper->SetIdentifier("overlapST");
    view->AddSubview(overlap);
    view->AddSubview(stepper);
    ctx.Connect("overlapTF", overlap);
    ctx.Connect("overlapST", stepper);
    y -= 30;

    label("Method:", y);
    auto method = SplitPageRadios(ctx, *view, "splitMethodMatrix", {"Intelligent", "Straight Line"},
                                  Foundation::MakeRect(x + 114, y - 20, 150, 40), "splitMethodTag");
    // The action carries no value of its own: onSplitMethodChanged reads the tag that the binding
    // made in SplitPageRadios has stored.
    ctx.SetAction(method, "onSplitMethodChanged:", owner);
    y -= 56;

    label("Alignment:", y);
    auto alignment = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(x + 114, y, 150, 24));
    alignment->SetIdentifier("alignmentPopUp");
    // Unlike the radio groups, these tags start at 0 and reach the model unchanged: None is 0,
    // Corner 1 and Baste 2.
    int64_t tag = 0;
    for (const char* title : {"None", "Corner", "Baste"})
        alignment->AddItemWithTitle(ProgramLocalizedString(title))->SetTag(tag++);
    view->AddSubview(alignment);
    ctx.Bind(alignment, "selectedTag", owner, "alignStitchStyleTag");
    y -= 34;

    label("Compensation:", y);
    auto compensation = SplitPageRadios(ctx, *view, "compensationMatrix", {"None", "Low", "High"},
                                        Foundation::MakeRect(x + 114, y - 40, 150, 60), "compensationTag");
    // Compensation can be chosen only while the straight line method is selected. The property is
    // observed, so the group follows each change of method.
    ctx.Bind(compensation, "enabled", owner, "isStraightLineMethodSelected");
    y -= 76;

    label("Connection:", y);
    SplitPageRadios(ctx, *view, "connectionMatrix", {"Trim", "Running Stitch"},
                    Foundation::MakeRect(x + 114, y - 20, 150, 40), "connectionTag");
    ctx.Connect("view", view);
}

} // namespace

// Filter for the hoop picker: accepts a hoop unless its type is in the list of multi-position
// types. The type is widened character by character, without decoding, to compare it with that
// list.
bool SplitPageAcceptsHoop(const QorSoftware::Hoops::Hoop& hoop)
{
    const auto& types = QorSoftware::SplitAssistants::MultiPositionHoopTypes();
    const std::wstring type(hoop.type.begin(), hoop.type.end());
    return std::find(types.begin(), types.end(), type) == types.end();
}

// Makes the layout available under the page's key. The constructor calls this for every page, and
// call_once keeps it to a single registration, even across threads.
void RegisterSPASplitEmbroideryVCLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{SPASplitEmbroideryVC::kKey, BuildSplitPage}}); });
}

// Publishes the names that the layout and the change notifications use. They are plain strings, so
// a renamed property must also be changed in BuildSplitPage, in the SetObserved and KeyValueChange
// calls and in initializePage; the compiler won't catch a mismatch.
void SPASplitEmbroideryVC::Describe(Foundation::ClassBuilder<SPASplitEmbroideryVC>& c)
{
    c.Property("overlap", &SPASplitEmbroideryVC::overlap, &SPASplitEmbroideryVC::setOverlap)
        .Property("minOverlap", &SPASplitEmbroideryVC::minOverlap, &SPASplitEmbroideryVC::setMinOverlap)
        .Property("maxOverlap", &SPASplitEmbroideryVC::maxOverlap, &SPASplitEmbroideryVC::setMaxOverlap)
        .Property("zoomPercentage", &SPASplitEmbroideryVC::zoomPercentage, &SPASplitEmbroideryVC::setZoomPercentage)
        .Property("splitMethodTag", &SPASplitEmbroideryVC::splitMethodTag, &SPASplitEmbroideryVC::setSplitMethodTag)
        .Property("compensationTag", &SPASplitEmbroideryVC::compensationTag, &SPASplitEmbroideryVC::setCompensationTag)
        .Property("connectionTag", &SPASplitEmbroideryVC::connectionTag, &SPASplitEmbroideryVC::setConnectionTag)
        .Property("alignStitchStyleTag", &SPASplitEmbroideryVC::alignStitchStyleTag,
                  &SPASplitEmbroideryVC::setAlignStitchStyleTag)
        .Property("isStraightLineMethodSelected",
                  [](const SPASplitEmbroideryVC& p) { return p.isStraightLineMethodSelected(); })
        .Outlet("overlapTF", &SPASplitEmbroideryVC::overlapTF)
        .Outlet("overlapST", &SPASplitEmbroideryVC::overlapST)
        .Outlet("previewV", &SPASplitEmbroideryVC::previewV)
        .Outlet("zoomPercentageTF", &SPASplitEmbroideryVC::zoomPercentageTF)
        .Outlet("hoopInfoTF", &SPASplitEmbroideryVC::hoopInfoTF)
        .Outlet("hoopSizeTF", &SPASplitEmbroideryVC::hoopSizeTF)
        .Outlet("hoopsCountTF", &SPASplitEmbroideryVC::hoopsCountTF)
        .Outlet("hoopPreviewImV", &SPASplitEmbroideryVC::hoopPreviewImV)
        .Action("onSplitMethodChanged:", &SPASplitEmbroideryVC::onSplitMethodChanged)
        .Action("onChangeHoopPressed:", &SPASplitEmbroideryVC::onChangeHoopPressed);
}

// A page without a model is allowed, which is why the methods below test m_model before using it.
SPASplitEmbroideryVC::SPASplitEmbroideryVC() : SPASplitEmbroideryVC(nullptr) {}

// Takes the starting choices from the model and turns its numbering into control tags: method 1
// becomes tag 2, Straight Line, and any other method becomes tag 1, Intelligent.
SPASplitEmbroideryVC::SPASplitEmbroideryVC(std::shared_ptr<SPAModel> model)
    : m_model(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterSPASplitEmbroideryVCLayout();
    if (!m_model)
        return;
    SetStraightLine(m_model->method() == 1);
    m_splitMethodTag = m_model->method() == 1 ? 2 : 1;
    m_alignStitchStyleTag = m_model->alignment();
    // Model values 0 to 2 become tags 1 to 3. A value outside that range leaves the tag at its
    // initial value.
    if (m_model->compensation() >= 0 && m_model->compensation() <= 2)
        m_compensationTag = m_model->compensation() + 1;
    m_connectionTag = m_model->connection() == 1 ? 2 : 1;
}

SPASplitEmbroideryVC::~SPASplitEmbroideryVC()
{
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
}

std::string SPASplitEmbroideryVC::title() const { return ProgramLocalizedString("Split Embroidery"); }

void SPASplitEmbroideryVC::SetStraightLine(bool on)
{
    Foundation::SetObserved(*this, "isStraightLineMethodSelected", m_isStraightLineMethodSelected, on);
}

void SPASplitEmbroideryVC::initializePage(const ObjectPtr& assistant)
{
    // The view comes first because the outlets used below are weak pointers, which lock to null
    // until the layout has connected them.
    GetView();
    QorAssistantPage::initializePage(assistant);
    if (!m_model)
        return;
    {
        // m_lock guards m_overlap, which overlap() and setOverlap also reach under it. A model
        // value of 30 becomes 3 millimetres.
        std::lock_guard guard(m_lock);
        m_overlap = m_model->overlap() / 10;
    }
    m_minOverlap = m_model->minOverlapSize() / 10;
    m_maxOverlap = m_model->maxOverlapSize() / 10;
    auto self = shared_from_this();
    // Value and limits are set above so that they are ready when the field and stepper are tied to
    // them by name. The bindings are recorded in m_unbinder for pageWillBeDeleted to remove.
    QorMeasurementEditHelper::SetFormatterByType(m_model->isMetric() ? kSplitMetricType : kSplitInchType, self,
                                                 overlapTF.lock(), overlapST.lock(), "overlap", "minOverlap",
                                                 "maxOverlap", m_unbinder, true);
    SetUpSplitPagePreview(previewV.lock(), self);
    reloadHoopInfo();
}

void SPASplitEmbroideryVC::activatePage() { refreshPreview(true); }

// Stores the three choices that don't affect the page while it is open, and always lets the
// assistant go on. Overlap, method and hoop are already in the model by now.
bool SPASplitEmbroideryVC::nextPagePressed()
{
    if (!m_model)
        return true;
    m_model->setAlignment(int(m_alignStitchStyleTag));
    // A tag outside the controls (none chosen) leaves the model's choice.
    if (m_compensationTag >= 1 && m_compensationTag <= 3)
        m_model->setCompensation(int(m_compensationTag - 1));
    // Trim, tag 1, is stored as 0 and Running Stitch, tag 2, as 1.
    if (m_connectionTag == 1 || m_connectionTag == 2)
        m_model->setDivivirion(int(m_connectionTag - 1));
    return true;
}

// Releases what initializePage bound, since those bindings were given this page as their target,
// and cancels a waiting preview so that none is made for a closing page.
void SPASplitEmbroideryVC::pageWillBeDeleted()
{
    m_unbinder->UnbindAll();
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
    m_refreshPreviewTimer.reset();
}

double SPASplitEmbroideryVC::overlap() const
{
    std::lock_guard guard(m_lock);
    return m_overlap;
}

// Takes millimetres from the field or stepper and passes tenths to the model, so 3 becomes 30. NaN
// and infinity are ignored and leave the old value in place.
void SPASplitEmbroideryVC::setOverlap(double mm)
{
    if (!std::isfinite(mm))
        return;
    {
        // Declared before the guard so that it is destroyed after it: the lock is already free
        // when the change is announced, and an observer can call overlap() from there.
        Foundation::KeyValueChange change(*this, "overlap");
        std::lock_guard guard(m_lock);
        m_overlap = mm;
    }
    if (m_model)
        m_model->setOverlap(mm * 10);
    // The hoop counts and the overlap limits are read again after the new overlap. The preview
    // waits, because a held stepper sends many values in a row.
    reloadHoopInfo();
    refreshPreview(false);
}

void SPASplitEmbroideryVC::setMinOverlap(double mm) { Foundation::SetObserved(*this, "minOverlap", m_minOverlap, mm); }
void SPASplitEmbroideryVC::setMaxOverlap(double mm) { Foundation::SetObserved(*this, "maxOverlap", m_maxOverlap, mm); }

// Draws now or after kPreviewDelay. Each call cancels the one still waiting, so five quick steps
// of the overlap give one preview, timed from the last step.
void SPASplitEmbroideryVC::refreshPreview(bool immediately)
{
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
    m_refreshPreviewTimer.reset();
    if (immediately) {
        MakePreview();
        return;
    }
    // The timer holds the page weakly, so a waiting preview doesn't keep a closed page alive.
    std::weak_ptr<SPASplitEmbroideryVC> weak = std::static_pointer_cast<SPASplitEmbroideryVC>(shared_from_this());
    m_refreshPreviewTimer = Foundation::Timer::Scheduled(kPreviewDelay, false, [weak](Foundation::Timer&) {
        if (auto self = weak.lock()) {
            self->m_refreshPreviewTimer.reset();
            self->MakePreview();
        }
    });
}

// Keeps the image and counts it even when there is no preview view. With a view, the new image
// goes in first and is then fitted, which replaces the zoom the user had set.
void SPASplitEmbroideryVC::MakePreview()
{
    if (!m_model)
        return;
    m_previewImage = m_model->designPreviewImage();
    ++m_previewCount;
    if (auto v = previewV.lock()) {
        v->setPhotoInput(m_previewImage);
        v->ZoomFitOrRealScale();
    }
}

void SPASplitEmbroideryVC::onSplitMethodChanged(const ObjectPtr&)
{
    const bool straight = m_splitMethodTag == 2;
    SetStraightLine(straight);
    if (m_model)
        m_model->setMethod(straight ? 1 : 0);
    refreshPreview(true);
}

// Opens the hoop picker as a sheet on the page's window. A non-null m_hoopPicker means a sheet is
// already open, so a second press does nothing.
void SPASplitEmbroideryVC::onChangeHoopPressed(const ObjectPtr&)
{
    auto window = GetView() ? GetView()->GetWindow() : nullptr;
    if (!m_model || !window || m_hoopPicker)
        return;
    m_hoopPicker = Foundation::Make<HoopPicker>();
    m_hoopPicker->setIsMetric(m_model->isMetric());
    const auto db = m_model->hoopDatabase();
    m_hoopPicker->setHoopDb(db.get());
    m_hoopPicker->setHoopId(m_model->hoopId(), true);
    m_hoopPicker->setHoopFilterBlock(SplitPageAcceptsHoop);
    std::weak_ptr<SPASplitEmbroideryVC> weak = std::static_pointer_cast<SPASplitEmbroideryVC>(shared_from_this());
    window->BeginSheet(m_hoopPicker->GetWindow(), [weak](long code) {
        if (auto self = weak.lock())
            self->hoopPickerDidEnd(code);
    });
}

void SPASplitEmbroideryVC::hoopPickerDidEnd(long code)
{
    // Moving the picker out clears the member, so the button works again after a cancel as well,
    // while the local pointer keeps the picker alive until its hoop has been read.
    auto picker = std::move(m_hoopPicker);
    if (picker && picker->GetWindow())
        picker->GetWindow()->OrderOut();
    // Only code 1 takes the chosen hoop; any other code leaves the model as it was.
    auto hoop = picker && code == 1 ? picker->currentHoop() : nullptr;
    if (!hoop || !m_model)
        return;
    m_model->setHoopId(hoop);
    {
        Foundation::KeyValueChange change(*this, "overlap");
        std::lock_guard guard(m_lock);
        // The overlap is read back after the hoop change. It is set directly, since setOverlap
        // would write it to the model again and schedule a second, delayed preview.
        m_overlap = m_model->overlap() / 10;
    }
    reloadHoopInfo();
    refreshPreview(true);
}

// Refreshes the hoop texts, picture and overlap limits from the model. Without a hoop the texts
// and picture keep their last content, but the limits are still updated.
void SPASplitEmbroideryVC::reloadHoopInfo()
{
    if (!m_model)
        return;
    if (const auto hoop = m_model->hoopId()) {
        const signed char metric = m_model->isMetric() ? 1 : 0;
        using Foundation::LocalizedStringWithFormat;
        using Foundation::Value;
        if (auto tf = hoopsCountTF.lock())
            tf->SetStringValue(LocalizedStringWithFormat(ProgramLocalizedString("Hoops Across: %d  Hoops Down: %d"),
                                                         {Value(int64_t(m_model->hoopCountX())),
                                                          Value(int64_t(m_model->hoopCountY()))}));
        if (auto tf = hoopInfoTF.lock())
            tf->SetStringValue(LocalizedStringWithFormat(ProgramLocalizedString("Hoop: %@"),
                                                         {Value(QorSoftware::Hoops::MakeHoopName(hoop.get(), metric))}));
        if (auto tf = hoopSizeTF.lock())
            tf->SetStringValue(LocalizedStringWithFormat(
                ProgramLocalizedString("Size: %@ Orientation: Intelligent"),
                {Value(QorSoftware::Hoops::MakeHoopInfo(hoop.get(), metric, 0))}));
        if (auto image = hoopPreviewImV.lock())
            image->SetImage(QorSoftware::Hoops::MakeHoopPreviewImage(hoop.get()));
    }
    setMinOverlap(m_model->minOverlapSize() / 10);
    setMaxOverlap(m_model->maxOverlapSize() / 10);
}

// Zooms the preview first and stores the percentage only if that succeeded, so a refused value
// leaves the old one. The text drops the fraction: 66.7 shows as 66 %.
void SPASplitEmbroideryVC::setZoomPercentage(double percent)
{
    if (!ZoomSplitPagePreview(previewV.lock(), percent))
        return;
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percent);
    if (auto tf = zoomPercentageTF.lock())
        tf->SetStringValue(Foundation::LocalizedStringWithFormat("%d %%", {Foundation::Value(int64_t(percent))}));
}

// Follows zooming done in the preview itself. The scale passed in is unused; the percentage comes
// from the view, and nothing happens if no changed value is returned. It doesn't go through
// setZoomPercentage, which would zoom the view again in answer to its own report.
void SPASplitEmbroideryVC::setZoomPercentageFromViewScale(float)
{
    if (const auto current = ChangedSplitPageZoom(previewV.lock(), m_zoomPercentage)) {
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, *current);
        if (auto tf = zoomPercentageTF.lock())
            tf->SetStringValue(Foundation::LocalizedStringWithFormat("%d %%", {Foundation::Value(int64_t(*current))}));
    }
}
