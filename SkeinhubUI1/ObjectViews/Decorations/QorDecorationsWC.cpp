/*
 * Runs the window in which a bead and its size, colour, spacing and rotation are chosen.
 * BuildDecorations makes the controls and binds them to the controller; WindowDidLoad then fills
 * the bead list, starts observing its selection and selects the remembered bead. A new selection
 * or colour leads to updateUI, which redraws the previews and rebuilds the sizes, and a size that
 * has to change also resets the spacing. The settings object is restored from the user defaults at
 * construction and written back at destruction.
 */
#include "SkeinhubUI1/ObjectViews/Decorations/QorDecorationsWC.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <optional>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
namespace QorResources = QorSoftware::QorResources;

namespace {

// Used for both the grid's item size and the cell's own view, which have to agree.
constexpr double kItemEdge = 56;
constexpr double kPreviewSide = 96;
// Angles are whole degrees of a turn.
constexpr double kMaxAngle = 359;

// One cell of the bead list: the bead's thumbnail, and its tool tip over the cell.
class BeadGridItem : public AppKit::CollectionViewItem {
    QOR_OBJECT(BeadGridItem, AppKit::CollectionViewItem)
public:
    static std::shared_ptr<AppKit::CollectionViewItem> Make()
    {
        auto item = Foundation::Make<BeadGridItem>();
        auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, kItemEdge, kItemEdge));
        auto picture = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(4, 4, kItemEdge - 8, kItemEdge - 8));
        picture->SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
        view->AddSubview(picture);
        item->SetView(view);
        item->m_picture = picture;
        // The item owns the observation and the observation owns this block, so a strong pointer
        // here would keep the item alive for good.
        std::weak_ptr<BeadGridItem> weak = item;
        // The initial notification runs Show at once, and each later change of the represented
        // bead runs it again.
        item->m_represented = Foundation::Observe(item, "representedObject", Foundation::kObserveNew | Foundation::kObserveInitial,
                                                  [weak](const Foundation::ObservedChange&) {
                                                      if (auto self = weak.lock())
                                                          self->Show();
                                                  });
        return item;
    }

private:
    // Without a bead both picture and tool tip are cleared, so a cell does not keep those of the
    // bead it showed before.
    void Show()
    {
        const auto bead = RepresentedObject().As<Bead>();
        if (auto picture = m_picture.lock())
            picture->SetImage(bead ? bead->image() : nullptr);
        if (auto view = GetView())
            view->SetToolTip(bead ? bead->tooltip() : std::string());
    }

    // The cell's view owns the picture; the item only refers to it.
    std::weak_ptr<AppKit::ImageView> m_picture;
    Foundation::ObservationToken m_represented;
};

void BuildDecorations(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    // Needed only for the bead list, whose array controller is reached as a member; the other
    // bindings name their keys on the owner.
    const auto wc = std::dynamic_pointer_cast<QorDecorationsWC>(owner);
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 600, 430));
    window->SetTitle(ProgramLocalizedString("Decorations"));
    auto& content = *window->ContentView();
    const auto label = [&](const char* text, double x, double y, double w) {
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(x, y, w, 20)));
    };

    auto grid = ctx.Make<AppKit::CollectionView>(Foundation::MakeRect(0, 0, 300, 300));
    grid->SetIdentifier("beadList");
    // With neither several nor no beads selectable by the user, updateUI can take the first
    // selected object as the one being edited.
    grid->SetAllowsMultipleSelection(false);
    grid->SetAllowsEmptySelection(false);
    AppKit::FlowLayout flow;
    flow.itemSize = {kItemEdge, kItemEdge};
    flow.minimumInteritemSpacing = 4;
    flow.minimumLineSpacing = 4;
    grid->SetCollectionViewLayout(flow);
    grid->SetItemPrototype([] { return BeadGridItem::Make(); });
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 110, 300, 300));
    scroll->SetDocumentView(grid);
    content.AddSubview(scroll);
    ctx.Connect("collectionView", grid);
    // A click in the grid moves the array controller's selection, and that is what WindowDidLoad
    // observes.
    if (wc) {
        ctx.Bind(grid, "content", wc->arrCtrlCollection, "arrangedObjects");
        ctx.Bind(grid, "selectionIndexes", wc->arrCtrlCollection, "selectionIndexes");
    }

    auto top = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(340, 314, kPreviewSide, kPreviewSide));
    top->SetIdentifier("previewTopDown");
    top->SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
    content.AddSubview(top);
    ctx.Connect("previewTopDownView", top);
    auto perspective = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(466, 314, kPreviewSide, kPreviewSide));
    perspective->SetIdentifier("previewPerspective");
    perspective->SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
    content.AddSubview(perspective);
    ctx.Connect("previewPerspectiveView", perspective);

    label("Size:", 340, 277, 70);
    auto size = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(420, 272, 160, 26));
    size->SetIdentifier("sizePopUp");
    content.AddSubview(size);
    // The pop-up has no binding: ShowSizes fills it, and a choice comes back through this action.
    ctx.SetAction(size, "changedSize:", owner);
    ctx.Connect("sizePopUp", size);

    label("Colour:", 340, 241, 70);
    auto well = ctx.Make<AppKit::ColorWell>(Foundation::MakeRect(420, 236, 60, 26));
    well->SetIdentifier("colourWell");
    content.AddSubview(well);
    ctx.Bind(well, "value", owner, "beadInfoUI.colour");
    // changedColour takes the colour from the settings and not from the well, so it relies on the
    // binding above having stored it.
    ctx.SetAction(well, "changedColour:", owner);
    ctx.Connect("colourWell", well);

    // A field with its stepper on the row at y, both outlets filled.
    const auto fieldRow = [&](const char* title, double y, const char* fieldOutlet, const char* stepperOutlet) {
        label(title, 340, y + 3, 70);
        auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(420, y, 80, 22));
        field->SetIdentifier(fieldOutlet);
        content.AddSubview(field);
        ctx.Connect(fieldOutlet, field);
        auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(504, y - 2, 19, 27));
        content.AddSubview(stepper);
        ctx.Connect(stepperOutlet, stepper);
        return std::make_pair(field, stepper);
    };
    // Only the enabled state is bound here. WindowDidLoad attaches the spacing value, with its
    // formatter and limits, through the two outlets.
    const auto [spacing, spacingStep] = fieldRow("Spacing:", 202, "spacingTF", "spacingST");
    ctx.Bind(spacing, "enabled", owner, "enabledLineOfDeco");
    ctx.Bind(spacingStep, "enabled", owner, "enabledLineOfDeco");

    const auto [angle, angleStep] = fieldRow("Angle:", 166, "angleTF", "angleST");
    // The angle is stored as a whole number, so the field shows no decimals.
    auto whole = Foundation::Make<AppKit::NumberFormatter>();
    whole->SetMaximumFractionDigits(0);
    angle->SetFormatter(whole);
    angleStep->SetMinValue(0);
    angleStep->SetMaxValue(kMaxAngle);
    ctx.Bind(angle, "value", owner, "beadInfoUI.angle");
    ctx.Bind(angleStep, "value", owner, "beadInfoUI.angle");

    label("Rotation:", 340, 133, 70);
    auto rotation = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(420, 128, 160, 26));
    rotation->SetIdentifier("rotationPopUp");
    // The index of the item is the stored rotationMode, and the export treats 0 as following the
    // line, so the order of these titles must not change.
    rotation->AddItemsWithTitles({ProgramLocalizedString("Along the line"), ProgramLocalizedString("Fixed angle")});
    content.AddSubview(rotation);
    ctx.Bind(rotation, "selectedIndex", owner, "beadInfoUI.rotationMode");
    // The controls have different classes; casting each to the common base gives the braced list a
    // single element type.
    for (const auto& control : {std::static_pointer_cast<Foundation::Object>(angle),
                                std::static_pointer_cast<Foundation::Object>(angleStep),
                                std::static_pointer_cast<Foundation::Object>(rotation)})
        ctx.Bind(control, "enabled", owner, "enabledRotation");

    const struct {
        const char* title;
        const char* action;
        double x;
    } buttons[] = {{"Apply", "clickedApply:", 290}, {"Cancel", "clickedCancel:", 390}, {"OK", "clickedOK:", 490}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, 90, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        // The identifier is the untranslated title, and the test for Apply below also uses that
        // text, so both work in any language.
        button->SetIdentifier(b.title);
        content.AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        if (std::string(b.title) == "Apply")
            ctx.Bind(button, "enabled", owner, "canApply");
    }
    ctx.Connect("window", window);
}

// The controller's constructor calls this each time; the flag keeps the layout from being added
// again for a second window.
void RegisterDecorationsLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorDecorationsWC::kLayoutName, BuildDecorations}}); });
}

// Null when there is no application object; the settings are then neither restored nor kept.
Foundation::UserDefaults* Defaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// Gives null when the bead throws, has no picture or the picture cannot be converted. Callers pass
// the null on, so one bad bead leaves an empty image and does not stop the list from loading. The
// colour is packed with red in the lowest byte, as colorref() returns it.
std::shared_ptr<Graphics::Image> ImageOf(const QorResources::IBeadInfo& bead, uint32_t size, uint32_t colour, bool topDown)
{
    std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> picture;
    try {
        picture = bead.GetColorizedThumbnail_ABGR(size, colour, topDown);
    } catch (const std::exception&) {
        picture = nullptr; // a bead whose picture fails is shown without one
    }
    if (!picture)
        return nullptr;
    auto image = std::make_shared<Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromCM32(*image, *picture, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

// The sort key of an item: its "displayOrder", none when it has none or it is no number.
std::optional<int> DisplayOrder(const QorResources::IItem& item)
{
    const auto node = item.GetJsonNode().TryGetNodeForKey("displayOrder");
    if (node.empty())
        return std::nullopt;
    try {
        return node.asInt();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// BuildDecorations refers to these properties, outlets and actions by the same strings, so a name
// has to be changed in both places. canApply has no setter; setApplyCallback announces its
// changes.
void QorDecorationsWC::Describe(Foundation::ClassBuilder<QorDecorationsWC>& c)
{
    c.Property("beadInfoUI", [](const QorDecorationsWC& w) { return Value(w.beadInfoUI()); })
        .Property("enabledRotation", &QorDecorationsWC::enabledRotation, &QorDecorationsWC::setEnabledRotation)
        .Property("enabledLineOfDeco", &QorDecorationsWC::enabledLineOfDeco, &QorDecorationsWC::setEnabledLineOfDeco)
        .Property("canApply", &QorDecorationsWC::canApply)
        .Outlet("spacingTF", &QorDecorationsWC::spacingTF)
        .Outlet("spacingST", &QorDecorationsWC::spacingST)
        .Outlet("angleTF", &QorDecorationsWC::angleTF)
        .Outlet("angleST", &QorDecorationsWC::angleST)
        .Outlet("collectionView", &QorDecorationsWC::collectionView)
        .Outlet("sizePopUp", &QorDecorationsWC::sizePopUp)
        .Outlet("colourWell", &QorDecorationsWC::colourWell)
        .Outlet("previewTopDownView", &QorDecorationsWC::previewTopDownView)
        .Outlet("previewPerspectiveView", &QorDecorationsWC::previewPerspectiveView)
        .Action("changedColour:", &QorDecorationsWC::changedColour)
        .Action("changedSize:", &QorDecorationsWC::changedSize)
        .Action("clickedOK:", &QorDecorationsWC::clickedOK)
        .Action("clickedCancel:", &QorDecorationsWC::clickedCancel)
        .Action("clickedApply:", &QorDecorationsWC::clickedApply);
}

// Fresh settings are made in the initialiser list, so m_beadInfoUI is set even when nothing is
// stored or the stored bytes cannot be read.
QorDecorationsWC::QorDecorationsWC()
    : WindowController(kLayoutName), arrCtrlCollection(Foundation::Make<AppKit::ArrayController>()),
      m_beadInfoUI(Foundation::Make<BeadInfoUI>()), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterDecorationsLayout();
    auto* defaults = Defaults();
    const Value stored = defaults ? defaults->ObjectForKey(kDefaultsKey) : Value();
    if (const auto* bytes = stored.Bytes()) {
        std::string error;
        // Settings that cannot be read are dropped: the window starts from fresh ones.
        if (auto remembered = Foundation::UnarchivedObjectOfClass<BeadInfoUI>(*bytes, &error))
            m_beadInfoUI = std::move(remembered);
        else
            Foundation::Log("QorDecorationsWC - stored settings dropped: %s\n", error.c_str());
    }
}

// The settings are stored however the window ended, Cancel included. The observation is cancelled
// first, so no selection change can alter them while they are being archived.
QorDecorationsWC::~QorDecorationsWC()
{
    m_selection.Cancel();
    auto* defaults = Defaults();
    if (!defaults || !m_beadInfoUI)
        return;
    std::string error;
    if (auto bytes = Foundation::KeyedArchiver::ArchivedData(Value(m_beadInfoUI), &error))
        defaults->SetObject(kDefaultsKey, Value(std::move(*bytes)));
    else
        Foundation::Log("QorDecorationsWC - settings not kept: %s\n", error.c_str());
}

// Announced under its key, so the angle field, its stepper and the rotation pop-up, all bound to
// it, follow.
void QorDecorationsWC::setEnabledRotation(bool on) { Foundation::SetObserved(*this, "enabledRotation", m_enabledRotation, on); }

void QorDecorationsWC::setEnabledLineOfDeco(bool on)
{
    Foundation::SetObserved(*this, "enabledLineOfDeco", m_enabledLineOfDeco, on);
}

// Returns a copy made under the lock, so the caller can run it with the lock released.
QorDecorationsWC::ApplyCallback QorDecorationsWC::applyCallback() const
{
    std::lock_guard lock(m_applyLock);
    return m_apply;
}

void QorDecorationsWC::setApplyCallback(ApplyCallback callback)
{
    // Declared before the lock and therefore destroyed after it: the lock is already free when the
    // change ends. An observer that then reads canApply takes the same lock, which the opposite
    // order would still be holding.
    Foundation::KeyValueChange change(*this, "canApply");
    std::lock_guard lock(m_applyLock);
    m_apply = std::move(callback);
}

bool QorDecorationsWC::canApply() const { return bool(applyCallback()); }

void QorDecorationsWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // shared_from_this requires that the controller is already owned by a shared pointer.
    const auto self = std::static_pointer_cast<QorDecorationsWC>(shared_from_this());
    // This field keeps millimetres whatever the inch setting.
    QorMeasurementEditHelper::SetFormatterByType(QorSoftware::EmbroideryEditing::MmFormatterHiPrecision, self, spacingTF.lock(), spacingST.lock(),
                                                 "beadInfoUI.spacing", kMinSpacing, kMaxSpacing, m_unbinder);
    // The list is filled before the observation starts, so filling it does not run updateUI.
    const int index = loadDecorations();
    // The controller owns the observation, so the block holds it weakly to avoid a cycle.
    std::weak_ptr<QorDecorationsWC> weak = self;
    m_selection = Foundation::Observe(arrCtrlCollection, "selectedObjects", Foundation::kObserveNew,
                                      [weak](const Foundation::ObservedChange&) {
                                          if (auto wc = weak.lock())
                                              wc->updateUI();
                                      });
    // Comes after the observation so that this change reaches updateUI, which fills the previews
    // and sizes for the first bead shown.
    arrCtrlCollection->SetSelectionIndex(uint64_t(index));
}

// Each order is read once, before sorting, since reading it means a look into the item's JSON.
// Items without an order come first and equal ones keep their sequence: orders 2, none, 1 become
// none, 1, 2.
void QorDecorationsWC::SortByDisplayOrder(QorResources::ItemList& items)
{
    std::vector<std::pair<std::optional<int>, std::unique_ptr<QorResources::IItem>>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        auto order = DisplayOrder(*item);
        keyed.emplace_back(order, std::move(item));
    }
    // An empty optional compares smaller than every order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        items[i] = std::move(keyed[i].second);
}

// Fills the list and returns the index of the bead whose id the settings hold, or 0 if it is not
// there.
int QorDecorationsWC::loadDecorations()
{
    std::string folder;
    {
        // The settings lock is held only for the path lookup and is released before the folder is
        // searched. Without a provider or a path the folder stays empty, and so does the list.
        QorSoftware::SettingsProvider::Singleton::Lock lock;
        if (auto* provider = lock.get())
            if (const wchar_t* path = provider->GetSystemFilePathW("BeadsSystemRootFolder"))
                folder = QorSoftware::Utf16ToUtf8(path);
    }
    auto items = folder.empty() ? QorResources::ItemList()
                                : QorResources::EnumerateItemsByKnownTypes(folder, {QorResources::KnownTypes::Bead}, true, true);
    SortByDisplayOrder(items);

    const std::string current = m_beadInfoUI->uuid();
    int result = 0;
    Foundation::ValueArray beads;
    for (const auto& item : items) {
        std::unique_ptr<QorResources::IBeadInfo> info;
        try {
            info = QorResources::ExtractBeadInfo(*item, kLanguage);
        } catch (const std::exception&) {
            info = nullptr; // a description that does not read is left out
        }
        if (!info)
            continue;
        // The index counts the beads kept so far, not the items, because skipped items take no
        // place in the list. If the first of three items is unreadable and the third is the
        // remembered one, the result is 1.
        if (info->GetUUID() == current)
            result = int(beads.size());
        auto bead = Foundation::Make<Bead>();
        bead->setLabel(item->GetDisplayName(kLanguage));
        bead->setTooltip(info->GetTooltip());
        // The list shows each bead in its own default colour, while the previews use the chosen
        // one. A negative default size is taken as 0 before the unsigned conversion.
        bead->setImage(ImageOf(*info, uint32_t(std::max(0, info->GetDefaultSize())), info->GetDefaultRGB(), true));
        // Ownership passes to the bead last, because the lines above still read from the
        // description.
        bead->setBeadInfo(std::move(info));
        beads.push_back(Value(bead));
    }
    arrCtrlCollection->SetContent(Value(std::move(beads)));
    return result;
}

void QorDecorationsWC::updateUI()
{
    const auto selected = arrCtrlCollection->SelectedObjects();
    const auto bead = selected.empty() ? nullptr : selected.front().As<Bead>();
    // With nothing selected, as in an empty list, the settings stay as they were.
    if (!bead || !bead->beadInfo())
        return;
    const auto& info = *bead->beadInfo();
    m_beadInfoUI->setUuid(info.GetUUID());
    // Previews are drawn at the bead's default size, whatever size is selected, so a change of
    // size needs no redraw.
    const auto size = uint32_t(std::max(0, info.GetDefaultSize()));
    m_beadInfoUI->setPreviewTopDown(ImageOf(info, size, m_beadInfoUI->colorref(), true));
    m_beadInfoUI->setPreviewPerspective(ImageOf(info, size, m_beadInfoUI->colorref(), false));
    // The image views are not bound to the settings and have to be given the new pictures here.
    if (auto view = previewTopDownView.lock())
        view->SetImage(m_beadInfoUI->previewTopDown());
    if (auto view = previewPerspectiveView.lock())
        view->SetImage(m_beadInfoUI->previewPerspective());
    updateSizePopUp(info);
}

void QorDecorationsWC::updateSizePopUp(const QorResources::IBeadInfo& bead)
{
    const int64_t d = bead.GetDefaultSize();
    const bool hasSelection = !m_beadInfoUI->selectedSize().IsNil();
    const int64_t c = hasSelection ? int64_t(m_beadInfoUI->size()) : d;
    std::vector<int64_t> available;
    for (uint32_t s : bead.GetSortedAvailableSizes())
        available.push_back(s);
    // A bead that lists no sizes still has its default one.
    if (available.empty())
        available.push_back(d);
    Foundation::ValueArray entries;
    // w is the index of the current size, -1 if it is not offered; v is that of the default size,
    // which falls back to the first entry when the default is not listed.
    long w = -1, v = 0;
    for (size_t i = 0; i < available.size(); ++i) {
        const int64_t s = available[i];
        // Sizes are in tenths of a millimetre, so 35 is shown as 3.5.
        std::string text = QorMeasurementGetValueString(float(s) / 10.0f, QorSoftware::EmbroideryEditing::MmFormatterHiPrecision, false);
        const std::string extension = s >= 0 ? bead.GetSizeExtString(uint32_t(s)) : std::string();
        if (!extension.empty())
            text += ", " + extension;
        entries.push_back(BeadInfoUI::SizeEntry(text, s));
        if (s == c)
            w = long(i);
        if (s == d)
            v = long(i);
    }
    // Stored before ShowSizes, which reads the list from the settings.
    m_beadInfoUI->setSizes(Value(entries));
    // Without a selection the current size was set to the default and may well be found.
    // hasSelection sends that case to the other branch all the same, as the spacing has yet to be
    // set.
    if (w >= 0 && hasSelection) {
        m_beadInfoUI->setSelectedSize(entries[size_t(w)]);
        ShowSizes();
    } else {
        m_beadInfoUI->setSelectedSize(entries[size_t(v)]);
        ShowSizes();
        // A null sender skips reading the pop-up, so only the spacing is recomputed.
        changedSize(nullptr);
    }
}

// The pop-up shows the sizes with the selected one chosen.
void QorDecorationsWC::ShowSizes()
{
    const auto popup = sizePopUp.lock();
    if (!popup)
        return;
    popup->RemoveAllItems();
    long chosen = -1;
    if (const auto* sizes = m_beadInfoUI->sizes().Array())
        for (size_t i = 0; i < sizes->size(); ++i) {
            std::string text;
            if (const auto* entry = (*sizes)[i].Dictionary())
                if (const auto it = entry->find(BeadInfoUI::kDescriptionKey); it != entry->end())
                    text = it->second.AsString();
            // An entry without a readable text still adds an item, because changedSize uses the
            // pop-up's index as an index into the sizes.
            popup->AddItemWithTitle(text);
            // Whole entries are compared, text and value, which is why the selected entry is
            // always taken from this same list before the pop-up is filled.
            if ((*sizes)[i] == m_beadInfoUI->selectedSize())
                chosen = long(i);
        }
    popup->SelectItemAtIndex(chosen);
}

// The preview pictures contain the colour and must be made anew. The size list is rebuilt along
// the way, keeping the selected size while the bead offers it.
void QorDecorationsWC::changedColour(const ObjectPtr&) { updateUI(); }

void QorDecorationsWC::changedSize(const ObjectPtr& sender)
{
    // A choice in the pop-up selects its entry first, as the selection binding would.
    if (const auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender))
        if (const auto* sizes = m_beadInfoUI->sizes().Array())
            if (const long i = popup->IndexOfSelectedItem(); i >= 0 && size_t(i) < sizes->size())
                m_beadInfoUI->setSelectedSize((*sizes)[size_t(i)]);
    // The spacing is the size plus half a millimetre: size 100 gives (100 + 5) * 0.1 = 10.5 mm.
    // This replaces a spacing entered earlier.
    m_beadInfoUI->setSpacing(float((double(m_beadInfoUI->size()) + 5.0) * 0.1));
}

// The spacing controls are unbound before the window is looked up, so this happens even without a
// window. The code, 1 for OK and 0 for Cancel, goes to the parent showing the sheet.
void QorDecorationsWC::EndWith(long code)
{
    m_unbinder->UnbindAll();
    const auto window = GetWindow();
    if (!window)
        return;
    if (const auto parent = window->SheetParent())
        parent->EndSheet(window, code);
}

void QorDecorationsWC::clickedOK(const ObjectPtr&)
{
    const auto window = GetWindow();
    // Taking the first responder ends editing in a field and so commits its text. If the field
    // refuses, for instance over invalid input, the window stays open.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    EndWith(1);
}

// Commits no pending edit and restores nothing: values already written through the bindings stay
// in the settings, and only the code 0 tells the caller to disregard them.
void QorDecorationsWC::clickedCancel(const ObjectPtr&) { EndWith(0); }

void QorDecorationsWC::clickedApply(const ObjectPtr&)
{
    // Works on a copy taken under the lock, so the callback may itself set another one. It gets
    // the controller and can read the current settings from it; the window stays open.
    if (const auto callback = applyCallback())
        callback(*this);
}
