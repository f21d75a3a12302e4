/*
 * Builds and runs the panel in which a motif is picked by group, category and thumbnail, given a
 * width and height, or deleted if it is a user motif. Choices flow downwards: setting the group
 * refills the category pop-up, setting the category refills the grid, and the grid's selection,
 * watched by an observer, writes the motif id, size and limits back to the controller. Key names
 * tie the controls to the controller, so the strings in the layout must agree with those in
 * Describe. Motif data is read under a CMultiMotifDbLock in short scopes that close before
 * observers are told of a change.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"

#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/CachedImageGridItem.h"

#include "Databases/MotifDatabase.h"
#include "Localization/ProgramStrings.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/ConfirmOKCancel.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueArray;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kThumbnailX = 5, kThumbnailY = 5, kThumbnailW = 65, kThumbnailH = 45;

// Lays out the window by hand and wires it to its owner by key, action and outlet name. It fills
// in no motif data: the pop-ups, the grid and the formatters of the size fields are set up later
// by WindowDidLoad.
void BuildMotifPicker(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<NSPanelWithKey>(Foundation::MakeRect(0, 0, 560, 470));
    window->SetTitle(ProgramLocalizedString("Motif"));
    auto& content = *window->ContentView();
    const auto owner = ctx.Owner();
    // Null when the owner is some other class; the grid is then built without its two bindings,
    // while the bindings by owner and key are still made.
    const auto picker = std::dynamic_pointer_cast<MotifPickerWC>(owner);

    auto label = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, 436, 528, 20));
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    ctx.Bind(label, "value", owner, "sheetLabel");
    content.AddSubview(label);

    const auto addLabel = [&](const char* text, double x, double y, double w) {
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(x, y, w, 20)));
    };
    addLabel("Group:", 16, 404, 70);
    auto group = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(90, 400, 180, 26));
    group->SetIdentifier("puGroup");
    ctx.SetAction(group, "groupChanged:", owner);
    addLabel("Category:", 290, 404, 80);
    auto category = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(370, 400, 174, 26));
    category->SetIdentifier("puCategory");
    ctx.SetAction(category, "categoryChanged:", owner);

    auto grid = ctx.Make<AppKit::CollectionView>(Foundation::MakeRect(0, 0, 512, 240));
    grid->SetIdentifier("collectionView");
    grid->SetAllowsMultipleSelection(false);
    AppKit::FlowLayout flow;
    flow.itemSize = {MotifPickerWC::kItemEdge, MotifPickerWC::kItemEdge};
    flow.minimumInteritemSpacing = 8;
    flow.minimumLineSpacing = 8;
    grid->SetCollectionViewLayout(flow);
    const auto thumbnail = Foundation::MakeRect(kThumbnailX, kThumbnailY, kThumbnailW, kThumbnailH);
    // The rectangle is captured by value because the grid calls this whenever it needs an item,
    // after this function has returned.
    grid->SetItemPrototype([thumbnail] { return CachedImageGridItem::Make(thumbnail, MotifPickerWC::kItemEdge, MotifPickerWC::kThumbnailTag); });
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 146, 528, 244));
    scroll->SetDocumentView(grid);
    if (picker) {
        // The grid shows what acMotifs arranges, and the selection is shared both ways through the
        // same controller. A click therefore reaches selectionChanged through acMotifs, not
        // through an action of the grid.
        ctx.Bind(grid, "content", picker->acMotifs, "arrangedObjects");
        ctx.Bind(grid, "selectionIndexes", picker->acMotifs, "selectionIndexes");
    }

    // The grid item's prototype view: the thumbnails take its tag-1000 subview's size.
    auto proto = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, MotifPickerWC::kItemEdge, MotifPickerWC::kItemEdge));
    auto protoPicture = ctx.Make<AppKit::ImageView>(thumbnail);
    protoPicture->SetTag(MotifPickerWC::kThumbnailTag);
    proto->AddSubview(protoPicture);

    addLabel("Width:", 16, 112, 60);
    // No value is bound here for either size field or its stepper. initMmControls attaches them
    // with their range keys, since that depends on the unit setting, and the unbinder takes them
    // off again before the sheet ends.
    auto width = ctx.Make<AppKit::TextField>(Foundation::MakeRect(80, 110, 90, 22));
    width->SetIdentifier("motifWidthTF");
    auto widthStep = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(174, 110, 15, 22));
    addLabel("Height:", 16, 82, 60);
    auto height = ctx.Make<AppKit::TextField>(Foundation::MakeRect(80, 80, 90, 22));
    height->SetIdentifier("motifHeightTF");
    auto heightStep = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(174, 80, 15, 22));
    // The field and its stepper share one key, so they go on and off together. The key needs both
    // the caller's permission and a width that can change.
    ctx.Bind(width, "enabled", owner, "canEditWidth");
    ctx.Bind(widthStep, "enabled", owner, "canEditWidth");
    ctx.Bind(height, "enabled", owner, "canEditHeight");
    ctx.Bind(heightStep, "enabled", owner, "canEditHeight");

    auto lock = ctx.Make<AppKit::Button>(Foundation::MakeRect(198, 92, 28, 28), AppKit::ButtonType::PushOnPushOff);
    lock->SetIdentifier("proportionLock");
    // The button shows only a padlock picture, which setIsProportionLocked and WindowDidLoad put
    // on it through the outlet.
    lock->SetTitle("");
    ctx.Bind(lock, "value", owner, "isProportionLocked");
    ctx.Connect("proportionLockButton", lock);
    ctx.Bind(lock, "enabled", owner, "userCanEditWidthHeight");

    auto mirror = ctx.Make<AppKit::Button>(Foundation::MakeRect(260, 110, 160, 22), AppKit::ButtonType::Switch);
    mirror->SetTitle(ProgramLocalizedString("Mirror"));
    mirror->SetIdentifier("mirrorCB");
    ctx.Bind(mirror, "value", owner, "mirror");
    auto reverse = ctx.Make<AppKit::Button>(Foundation::MakeRect(260, 80, 160, 22), AppKit::ButtonType::Switch);
    reverse->SetTitle(ProgramLocalizedString("Reverse"));
    reverse->SetIdentifier("reverseCB");
    ctx.Bind(reverse, "value", owner, "reverse");

    auto remove = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 120, 28));
    remove->SetTitle(ProgramLocalizedString("Delete Motif"));
    remove->SetIdentifier("deleteButton");
    ctx.SetAction(remove, "clickDeleteMotif:", owner);
    ctx.Bind(remove, "enabled", owner, "canDeleteMotif");
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(354, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    ctx.SetAction(cancel, "clickCancel:", owner);
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(452, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    ctx.SetAction(ok, "clickOK:", owner);

    for (const auto& view : std::initializer_list<std::shared_ptr<AppKit::View>>{
             group, category, scroll, width, widthStep, height, heightStep, lock, mirror, reverse, remove, cancel, ok})
        content.AddSubview(view);
    // Each name here must match an Outlet declared in Describe. A control left unconnected is
    // mostly skipped in silence by the methods that look it up, so a misspelt name shows as a
    // pop-up that stays empty rather than as an error.
    ctx.Connect("puGroup", group);
    ctx.Connect("puCategory", category);
    ctx.Connect("collectionView", grid);
    ctx.Connect("cvScrollView", scroll);
    // The prototype is never added to the window's content. This outlet is how
    // fillMotifsForCategory finds it, to measure the picture subview by its tag.
    ctx.Connect("collectionViewProto", proto);
    ctx.Connect("motifWidthTF", width);
    ctx.Connect("motifWidthST", widthStep);
    ctx.Connect("motifHeightTF", height);
    ctx.Connect("motifHeightST", heightStep);
    ctx.Connect("deleteButton", remove);
    ctx.Connect("window", window);
}

// Halves go up, towards positive infinity: 2.5 gives 3, and -2.5 gives -2, where std::round would
// give -3.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }

} // namespace

// Can be called any number of times, as the constructor does for every picker; the builder is
// added under its layout name on the first call alone.
void RegisterMotifPickerLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{MotifPickerWC::kLayoutName, BuildMotifPicker}}); });
}

// Publishes the keys, outlets and actions that the layout and SetValueForKey use by name. Renaming
// one means changing its string in the bindings, the dependent key lists and the calls that
// announce a change. canDeleteMotif has no dependent keys, so the code that changes the motif, the
// category or the collection announces it by hand.
void MotifPickerWC::Describe(Foundation::ClassBuilder<MotifPickerWC>& c)
{
    c.Property("motifId", &MotifPickerWC::motifId, &MotifPickerWC::setMotifId)
        .Property("motifWidth", &MotifPickerWC::motifWidth, &MotifPickerWC::setMotifWidth)
        .Property("motifHeight", &MotifPickerWC::motifHeight, &MotifPickerWC::setMotifHeight)
        .Property("motifWidthMin", &MotifPickerWC::motifWidthMin, &MotifPickerWC::setMotifWidthMin)
        .Property("motifWidthMax", &MotifPickerWC::motifWidthMax, &MotifPickerWC::setMotifWidthMax)
        .Property("motifHeightMin", &MotifPickerWC::motifHeightMin, &MotifPickerWC::setMotifHeightMin)
        .Property("motifHeightMax", &MotifPickerWC::motifHeightMax, &MotifPickerWC::setMotifHeightMax)
        .Property("isProportionLocked", &MotifPickerWC::isProportionLocked, &MotifPickerWC::setIsProportionLocked)
        .Property("proportionLockImage",
                  [](const MotifPickerWC& p) { return Value(Foundation::Make<AppKit::ImageValue>(p.proportionLockImage())); })
        .Property("canChangeWidth", &MotifPickerWC::canChangeWidth)
        .Property("canChangeHeight", &MotifPickerWC::canChangeHeight)
        .Property("canEditWidth", [](const MotifPickerWC& p) { return p.m_userCanEdit && p.canChangeWidth(); })
        .Property("canEditHeight", [](const MotifPickerWC& p) { return p.m_userCanEdit && p.canChangeHeight(); })
        .Property("canDeleteMotif", &MotifPickerWC::canDeleteMotif)
        .Property("isMetric", &MotifPickerWC::isMetric, &MotifPickerWC::setIsMetric)
        .Property("userCanEditWidthHeight", &MotifPickerWC::userCanEditWidthHeight,
                  &MotifPickerWC::setUserCanEditWidthHeight)
        .Property("mirror", &MotifPickerWC::mirror, &MotifPickerWC::setMirror)
        .Property("reverse", &MotifPickerWC::reverse, &MotifPickerWC::setReverse)
        .Property("selectedMotifDefaultRunLength", &MotifPickerWC::selectedMotifDefaultRunLength)
        .Property("sheetLabel", &MotifPickerWC::sheetLabel, &MotifPickerWC::setSheetLabel)
        .Property("group", &MotifPickerWC::group, &MotifPickerWC::setGroup)
        .Property("category", &MotifPickerWC::category, &MotifPickerWC::setCategory)
        .DependentKeys("proportionLockImage", {"isProportionLocked"})
        .DependentKeys("canChangeWidth", {"motifWidthMin", "motifWidthMax"})
        .DependentKeys("canChangeHeight", {"motifHeightMin", "motifHeightMax"})
        .DependentKeys("canEditWidth", {"motifWidthMin", "motifWidthMax", "userCanEditWidthHeight"})
        .DependentKeys("canEditHeight", {"motifHeightMin", "motifHeightMax", "userCanEditWidthHeight"})
        .Outlet("collectionView", &MotifPickerWC::collectionView)
        .Outlet("puGroup", &MotifPickerWC::puGroup)
        .Outlet("puCategory", &MotifPickerWC::puCategory)
        .Outlet("cvScrollView", &MotifPickerWC::cvScrollView)
        .Outlet("motifWidthTF", &MotifPickerWC::motifWidthTF)
        .Outlet("motifHeightTF", &MotifPickerWC::motifHeightTF)
        .Outlet("motifWidthST", &MotifPickerWC::motifWidthST)
        .Outlet("motifHeightST", &MotifPickerWC::motifHeightST)
        .Outlet("deleteButton", &MotifPickerWC::deleteButton)
        .Outlet("collectionViewProto", &MotifPickerWC::collectionViewProto)
        .Outlet("proportionLockButton", &MotifPickerWC::proportionLockButton)
        .Action("clickOK:", &MotifPickerWC::clickOK)
        .Action("clickCancel:", &MotifPickerWC::clickCancel)
        .Action("clickDeleteMotif:", &MotifPickerWC::clickDeleteMotif)
        .Action("groupChanged:", &MotifPickerWC::groupChanged)
        .Action("categoryChanged:", &MotifPickerWC::categoryChanged);
}

MotifPickerWC::MotifPickerWC()
    : WindowController(kLayoutName), acMotifs(Foundation::Make<AppKit::ArrayController>()),
      acCategoryInfo(Foundation::Make<AppKit::ArrayController>()),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    // A function-local static runs its initialiser once, even if two pickers are made at the same
    // time, so the transformer is registered a single time under its name.
    static const bool once = [] {
        Foundation::ValueTransformer::SetValueTransformerForName(std::make_shared<TextColorForSelected>(),
                                                                 TextColorForSelected::kName);
        // Made once and dropped, as the class is first used.
        (void)Foundation::Make<NSPanelWithKey>();
        return true;
    }();
    (void)once;
    RegisterMotifPickerLayouts();
    // Lets the controller hold no selection at all. selectionChanged deals with that state itself,
    // by selecting the last motif if there is one.
    acMotifs->SetAvoidsEmptySelection(false);
    m_size.ratio = 1.0f;
    readDefaultRunLength();
}

// The observer goes first, so that nothing below can call back into a picker being torn down. The
// items may outlive it through other shared owners, so they are told to make no more thumbnails.
MotifPickerWC::~MotifPickerWC()
{
    m_selectionObserver.Cancel();
    for (const auto& item : m_collection)
        item->setIsDoneWith();
}

// Gives -1 for a negative id, a database that can't be had, a motif it doesn't know, or a category
// that is negative or too large for an int. Callers take -1 as "no category" and fall back to the
// first entry.
int MotifPickerWC::categoryForMotifId(int motifId)
{
    if (motifId < 0)
        return -1;
    MotifRun::CMultiMotifDbLock lock;
    auto* db = lock.get();
    QorSoftware::Data::Motifs::Record record;
    unsigned position = 0;
    if (!db || !db->GetMotifStatsByID(unsigned(motifId), record, position))
        return -1;
    return record.CategoryID >= 0 && record.CategoryID <= INT32_MAX ? int(record.CategoryID) : -1;
}

// Starts from the present value, so a motif that isn't found, or whose run length doesn't fit an
// int, leaves the last good one in place. The database lock closes with the if block, before
// observers hear of the new value.
void MotifPickerWC::readDefaultRunLength()
{
    int runLength = m_defaultRunLength;
    if (m_motifId >= 0) {
        MotifRun::CMultiMotifDbLock lock;
        QorSoftware::Data::Motifs::Record record;
        unsigned position = 0;
        if (auto* db = lock.get(); db && db->GetMotifStatsByID(unsigned(m_motifId), record, position) &&
                                   record.DefaultRunLength >= 0 && record.DefaultRunLength <= INT32_MAX)
            runLength = int(record.DefaultRunLength);
    }
    Foundation::SetObserved(*this, "selectedMotifDefaultRunLength", m_defaultRunLength, runLength);
}

// For choosing a motif from outside the grid. Once the window is loaded it also moves the group,
// category and grid to where the motif is, which can end in selectionChanged loading that motif's
// default size.
void MotifPickerWC::setMotifId(int motifId)
{
    {
        // canDeleteMotif is worked out from m_motifId, so its change has to enclose the
        // assignment. The inner scope closes it before the lists are refilled.
        Foundation::KeyValueChange deletable(*this, "canDeleteMotif");
        Foundation::SetObserved(*this, "motifId", m_motifId, motifId);
    }
    readDefaultRunLength();
    if (IsWindowLoaded())
        selectBestGroup();
}

float MotifPickerWC::motifWidth() const
{
    std::lock_guard lock(m_sizeLock);
    return m_size.width;
}

float MotifPickerWC::motifHeight() const
{
    std::lock_guard lock(m_sizeLock);
    return m_size.height;
}

// Both keys are announced whichever one is set. The lock is declared after the two changes and so
// is released before they end; an observer that then reads motifWidth or motifHeight takes the
// same lock and must find it free.
void MotifPickerWC::setSizeCoupled(float mm, bool isWidth)
{
    // Either dimension may follow the other through the lock.
    Foundation::KeyValueChange w(*this, "motifWidth"), h(*this, "motifHeight");
    std::lock_guard lock(m_sizeLock);
    if (isWidth)
        m_size.SetWidth(mm);
    else
        m_size.SetHeight(mm);
}

void MotifPickerWC::setMotifWidth(float mm) { setSizeCoupled(mm, true); }
void MotifPickerWC::setMotifHeight(float mm) { setSizeCoupled(mm, false); }
void MotifPickerWC::setMotifWidthMin(float mm) { Foundation::SetObserved(*this, "motifWidthMin", m_size.widthMin, mm); }
void MotifPickerWC::setMotifWidthMax(float mm) { Foundation::SetObserved(*this, "motifWidthMax", m_size.widthMax, mm); }
void MotifPickerWC::setMotifHeightMin(float mm) { Foundation::SetObserved(*this, "motifHeightMin", m_size.heightMin, mm); }
void MotifPickerWC::setMotifHeightMax(float mm) { Foundation::SetObserved(*this, "motifHeightMax", m_size.heightMax, mm); }

// Sets the proportion alone and leaves width and height as they are. It has to come before a new
// motif's size is set, or a locked pair would be coupled by the proportion of the motif before it.
void MotifPickerWC::setWidthHeightPortionWithWidth(float width, float height)
{
    std::lock_guard lock(m_sizeLock);
    m_size.SetRatioFrom(width, height);
}

// Before the window is loaded there is no button to update; WindowDidLoad gives it the right
// picture then.
void MotifPickerWC::setIsProportionLocked(bool on)
{
    Foundation::SetObserved(*this, "isProportionLocked", m_size.locked, on);
    if (auto button = proportionLockButton.lock())
        button->SetImage(proportionLockImage());
}

std::shared_ptr<Graphics::Image> MotifPickerWC::proportionLockImage() const
{
    // The two pictures are made on the first call and shared by every picker from then on.
    static const auto locked = QorHelpers::MakePadlockImage(true), unlocked = QorHelpers::MakePadlockImage(false);
    return m_size.locked ? locked : unlocked;
}

void MotifPickerWC::setUserCanEditWidthHeight(bool on)
{
    Foundation::SetObserved(*this, "userCanEditWidthHeight", m_userCanEdit, on);
}

// All three must hold: the user's own category is shown, it has motifs, and the chosen id lies
// above the system range. The last test also keeps clickDeleteMotif from taking the id base off a
// system motif's number.
bool MotifPickerWC::canDeleteMotif() const
{
    return m_category == kMyMotifsGroupName && !m_collection.empty() && m_motifId > MotifRun::kLastSystemMotif;
}

// The group goes out as a range starting at its base id, the same form as the represented objects
// in the group pop-up, so a value can pass between the two unchanged. No group gives nil.
Value MotifPickerWC::group() const
{
    if (!m_group)
        return {};
    return Value(Foundation::Range{uint64_t(m_group->baseId), uint64_t(kMotifGroupRangeLength)});
}

// Looks the group up in the table by the range's start; the length isn't compared. Anything that
// is not a range, or that starts at no known base, clears the group, and
// fillCategoryControlForGroup then returns without touching the categories or the grid.
void MotifPickerWC::setGroup(const Value& range)
{
    {
        Foundation::KeyValueChange change(*this, "group");
        m_group.reset();
        if (const auto* r = range.Get<Foundation::Range>())
            for (const auto& g : MotifGroupTable())
                if (uint64_t(g.baseId) == r->location)
                    m_group = g;
    }
    fillCategoryControlForGroup();
}

// The name is kept for canDeleteMotif and observers, but the refill goes by the item selected in
// the category pop-up. Code that calls this directly must therefore select the item first. The
// grid is refilled even when the name is the same, which matters when two groups are switched.
void MotifPickerWC::setCategory(const std::string& name)
{
    {
        Foundation::KeyValueChange deletable(*this, "canDeleteMotif");
        Foundation::SetObserved(*this, "category", m_category, name);
    }
    fillMotifsForCategory();
}

// The order matters here: the caller's size is saved, the motif checked, the groups listed, the
// observer set, and only then are the categories and grid filled. Filling selects a motif, which
// overwrites the size with its defaults, so the saved size is put back last.
void MotifPickerWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    if (auto proto = collectionViewProto)
        proto->SetFrame(Foundation::MakeRect(0, 0, kItemEdge, kItemEdge));
    // The caller's size, kept while the opened motif stays chosen.
    QorSoftware::optional<float> ratio;
    float width, height;
    {
        std::lock_guard lock(m_sizeLock);
        ratio = m_size.ratio;
        width = m_size.width;
        height = m_size.height;
    }
    bool known = false;
    {
        MotifRun::CMultiMotifDbLock lock;
        auto* db = lock.get();
        known = db && db->MakeMotifByID(MotifRun::MotifIdentifier(true, m_motifId), false) != nullptr;
    }
    // A motif the database can't make is replaced by the default one, so the fills below have
    // something to look for.
    if (!known)
        setMotifId(kDefaultMotifId);
    // Taken after any fallback to the default. Comparing with it at the end shows whether the
    // fills left the choice alone or moved it to another motif.
    const int openedId = m_motifId;
    fillGroupControl();
    std::string label = ProgramLocalizedString("Motif");
    if (m_manage)
        label = ProgramLocalizedString("Manage My Motifs");
    // Tested last, so inserting wins over managing when both flags are set.
    if (m_insert)
        label = ProgramLocalizedString("Insert Motif");
    setSheetLabel(label);
    m_categoryInfo.clear();
    // The picker owns the observer, so a strong pointer in the callback would keep the picker
    // alive for ever.
    std::weak_ptr<MotifPickerWC> weak = std::static_pointer_cast<MotifPickerWC>(shared_from_this());
    // Set before the first fill, so that the selection made by that fill already runs
    // selectionChanged.
    m_selectionObserver = Foundation::Observe(acMotifs, "selectionIndexes", Foundation::kObserveNew,
                                              [weak](const Foundation::ObservedChange&) {
                                                  if (auto self = weak.lock())
                                                      self->selectionChanged();
                                              });
    // On a first load there is normally no group yet, so this only stores the categories;
    // selectBestGroup then sets the group, and that fills the pop-up and the grid from them.
    readMotifCategoryData();
    selectBestGroup();
    initMmControls();
    if (auto button = proportionLockButton.lock())
        button->SetImage(proportionLockImage());
    // Applies only if the caller gave a real size and the grid still has the motif the sheet
    // opened with. The ratio goes back before the sizes, since setting either one may carry the
    // other along through it. Example: opened at 20 by 10 mm, a motif with defaults of 12 by 6 is
    // shown at 20 by 10 again.
    if (width > 0 && height > 0 && m_motifId == openedId) {
        const bool locked = m_size.locked;
        {
            std::lock_guard lock(m_sizeLock);
            m_size.ratio = ratio;
        }
        setMotifWidth(width);
        setMotifHeight(height);
        setIsProportionLocked(locked);
    }
}

void MotifPickerWC::fillGroupControl()
{
    // The category ids are copied while the lock is held, so the cache's own array isn't read
    // after the lock is gone. An id that doesn't fit an int is passed on as -1.
    std::vector<int> ids;
    {
        MotifRun::CMultiMotifDbLock lock;
        const MotifRun::CMultiMotifCachedDb::MotifCategory* categories = nullptr;
        const int count = lock.get() ? lock.get()->GetMotifCategories(&categories) : 0;
        for (int i = 0; i < count && categories; ++i)
            ids.push_back(categories[i].categoryId >= INT32_MIN && categories[i].categoryId <= INT32_MAX
                              ? int(categories[i].categoryId)
                              : -1);
    }
    m_groups = MotifGroupsToList(m_manage, ids);
    if (auto popUp = puGroup.lock()) {
        popUp->RemoveAllItems();
        // One pop-up item per group, in the order of m_groups. selectBestGroup relies on this, as
        // it uses an index into m_groups as an index into the pop-up.
        for (const auto& g : m_groups) {
            auto item = popUp->AddItemWithTitle(g.title);
            item->SetRepresentedObject(Value(Foundation::Range{uint64_t(g.baseId), uint64_t(kMotifGroupRangeLength)}));
        }
    }
}

// Copies the names and ids into items of our own under the lock, then gives them to the controller
// that sorts and filters them by group.
void MotifPickerWC::readMotifCategoryData()
{
    std::vector<std::shared_ptr<CategoryItem>> items;
    {
        MotifRun::CMultiMotifDbLock lock;
        const MotifRun::CMultiMotifCachedDb::MotifCategory* categories = nullptr;
        const int count = lock.get() ? lock.get()->GetMotifCategories(&categories) : 0;
        for (int i = 0; i < count && categories; ++i)
            items.push_back(Foundation::Make<CategoryItem>(categories[i].name, categories[i].categoryId));
    }
    m_categoryInfo = items;
    ValueArray content;
    for (const auto& item : items)
        content.push_back(Value(item));
    acCategoryInfo->SetContent(Value(std::move(content)));
    fillCategoryControlForGroup();
}

// Narrows the categories to the group, then selects the one that holds the current motif, or the
// first if the group hasn't got it. It ends in setCategory, so every call also refills the grid.
void MotifPickerWC::fillCategoryControlForGroup()
{
    if (!m_group)
        return;
    const int c = m_motifId < 0 ? -1 : categoryForMotifId(m_motifId);
    acCategoryInfo->SetSortDescriptors({Foundation::SortDescriptor{"categoryName", true}});
    // Copied into the predicate, which the controller keeps and may run again after m_group has
    // changed or been cleared.
    const MotifGroup group = *m_group;
    acCategoryInfo->SetFilterPredicate(Foundation::Predicate::WithBlock([group](const Value& v) {
        auto item = v.As<CategoryItem>();
        return !item || (item->categoryID >= INT32_MIN && item->categoryID <= INT32_MAX &&
                         MotifGroupHolds(group, int(item->categoryID)));
    }));
    const auto& arranged = acCategoryInfo->ArrangedObjects();
    long select = 0;
    for (std::size_t i = 0; i < arranged.size(); ++i)
        if (auto item = arranged[i].As<CategoryItem>(); item && item->categoryID == c) {
            select = long(i);
            break;
        }
    auto popUp = puCategory.lock();
    if (popUp) {
        popUp->RemoveAllItems();
        for (const auto& v : arranged) {
            auto item = v.As<CategoryItem>();
            popUp->AddItemWithTitle(item ? item->categoryName : v.AsString())->SetRepresentedObject(v);
        }
        // With no categories nothing is selected, the name below stays empty, and setCategory goes
        // on to empty the grid.
        popUp->SelectItemAtIndex(arranged.empty() ? -1 : select);
    }
    std::string name;
    if (popUp && popUp->SelectedItem())
        if (auto item = popUp->SelectedItem()->RepresentedObject().As<CategoryItem>())
            name = item->categoryName;
    setCategory(name);
}

// Finds the group for the current motif's category. With no motif or no known category it takes
// index 0, the first group in the pop-up.
void MotifPickerWC::selectBestGroup()
{
    auto popUp = puGroup.lock();
    if (!popUp)
        return;
    const int c = m_motifId >= 0 ? categoryForMotifId(m_motifId) : -1;
    selectBestGroupByIndex(long(c >= 0 ? BestMotifGroupIndex(m_groups, c) : 0));
}

void MotifPickerWC::selectBestGroupByIndex(long index)
{
    auto popUp = puGroup.lock();
    // The sign is tested before the cast, as a negative long would turn into a huge index. A bad
    // index changes nothing, except that an empty pop-up also clears the group.
    if (!popUp || index < 0 || std::size_t(index) >= popUp->NumberOfItems()) {
        if (popUp && popUp->NumberOfItems() == 0)
            SetValueForKey(Value(), "group");
        return;
    }
    popUp->SelectItemAtIndex(index);
    // Going through the key reaches setGroup, which refills the categories and through them the
    // grid.
    SetValueForKey(popUp->ItemAtIndex(std::size_t(index))->RepresentedObject(), "group");
}

void MotifPickerWC::groupChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (auto popUp = puGroup.lock(); popUp && popUp->IndexOfSelectedItem() >= 0)
        selectBestGroupByIndex(popUp->IndexOfSelectedItem());
}

// Runs after the pop-up has moved to the new item, which is what fillMotifsForCategory reads. With
// no item chosen the name is empty and the grid is cleared.
void MotifPickerWC::categoryChanged(const std::shared_ptr<Foundation::Object>&)
{
    auto popUp = puCategory.lock();
    auto item = popUp && popUp->SelectedItem() ? popUp->SelectedItem()->RepresentedObject().As<CategoryItem>() : nullptr;
    SetValueForKey(Value(item ? item->categoryName : std::string()), "category");
}

// Rebuilds the grid for the category selected in the pop-up. kNoCategory and kEmptyCategory both
// leave it empty and m_motifId as it was; kFilled means there are motifs and one is selected.
// clickDeleteMotif uses the result to see whether the category still has anything to show.
int MotifPickerWC::fillMotifsForCategory()
{
    // Lasts for the whole function, because canDeleteMotif depends on whether m_collection is
    // empty and there are several ways out.
    Foundation::KeyValueChange deletable(*this, "canDeleteMotif");
    // The controller's content still shares these items until it is replaced below, so dropping
    // our pointers alone wouldn't stop thumbnails from being made for them.
    for (const auto& item : m_collection)
        item->setIsDoneWith();
    m_collection.clear();
    acMotifs->SetContent(Value(ValueArray()));

    std::shared_ptr<CategoryItem> category;
    auto popUp = puCategory.lock();
    auto chosen = popUp && popUp->SelectedItem() ? popUp->SelectedItem()->RepresentedObject().As<CategoryItem>() : nullptr;
    if (chosen)
        for (const auto& v : acCategoryInfo->ArrangedObjects())
            if (auto item = v.As<CategoryItem>(); item && item->categoryName == chosen->categoryName) {
                category = item;
                break;
            }
    if (!category)
        return kNoCategory;

    // The thumbnails take the size of the prototype's picture, rounded and never below the
    // minimum. Without the prototype or its tagged subview the minimum itself is used.
    Foundation::Size thumbnail{kMinThumbnailWidth, kMinThumbnailHeight};
    if (auto proto = collectionViewProto)
        if (auto sub = proto->ViewWithTag(kThumbnailTag)) {
            const auto size = sub->Frame().size;
            thumbnail = {std::max(kMinThumbnailWidth, double(RoundHalfUp(size.width))),
                         std::max(kMinThumbnailHeight, double(RoundHalfUp(size.height)))};
        }
    std::vector<std::pair<int, int64_t>> motifs;
    if (category->categoryID >= INT32_MIN && category->categoryID <= INT32_MAX) {
        MotifRun::CMultiMotifDbLock lock;
        if (auto* db = lock.get()) {
            const int* numbers = nullptr;
            const int count = db->GetMotifsForCategory(&numbers, int(category->categoryID));
            for (int i = 0; i < count && numbers; ++i) {
                QorSoftware::Data::Motifs::Record record;
                unsigned position = 0;
                const bool found = numbers[i] >= 0 && db->GetMotifStatsByID(unsigned(numbers[i]), record, position);
                // A motif whose record can't be read still gets its place in the grid, with a run
                // length of 0.
                motifs.emplace_back(numbers[i], found ? record.DefaultRunLength : 0);
            }
        }
    }
    ValueArray content;
    // Stays 0, the first motif, when the current one isn't in this category. Selecting it then
    // makes it the current motif through selectionChanged. With ids 7, 9 and 12 and a current
    // motif of 9, the selection is 1, while that item's own index is 2, as those count from 1.
    uint64_t selection = 0;
    for (std::size_t i = 0; i < motifs.size(); ++i) {
        auto item = MotifItem::motifItemWithIndex(int(i) + 1, motifs[i].first, thumbnail);
        item->defaultRunLength = motifs[i].second;
        item->devicePixelScale = 1;
        item->logicalPixelScale = 0;
        if (motifs[i].first == m_motifId)
            selection = i;
        m_collection.push_back(item);
        content.push_back(Value(item));
    }
    if (m_collection.empty())
        return kEmptyCategory;
    acMotifs->SetContent(Value(std::move(content)));
    // The index was settled before the content was set, so a selection change set off by the new
    // content can't alter which motif ends up chosen.
    acMotifs->SetSelectionIndex(selection);
    if (auto grid = collectionView.lock()) {
        grid->SetSelectionIndexes(std::make_shared<Foundation::IndexSet>(selection));
        grid->ScrollToItems({AppKit::IndexPath::ForItem(selection, 0)}, AppKit::ScrollPosition::None);
    }
    return kFilled;
}

// Takes the size, limits and run length of the newly selected motif. An empty selection over a
// filled grid is turned into the last motif, which brings a fresh call; an empty grid, several
// selected items or a negative id change nothing.
void MotifPickerWC::selectionChanged()
{
    if (m_inSelectionChange)
        return;
    const auto selected = acMotifs->SelectedObjects();
    if (selected.empty()) {
        const auto count = acMotifs->ArrangedObjects().size();
        if (count > 0)
            acMotifs->SetSelectionIndex(count - 1);
        return;
    }
    if (selected.size() != 1)
        return;
    auto item = selected.front().As<MotifItem>();
    if (!item || item->motifID() < 0)
        return;
    // Setting the keys below can run observers and bindings; the flag turns away any call that
    // comes back here before all the values are in.
    m_inSelectionChange = true;
    {
        Foundation::KeyValueChange deletable(*this, "canDeleteMotif");
        QorSoftware::Data::Motifs::Record record;
        unsigned position = 0;
        bool found = false;
        {
            MotifRun::CMultiMotifDbLock lock;
            found = lock.get() && lock.get()->GetMotifStatsByID(unsigned(item->motifID()), record, position);
        }
        if (found) {
            // The new proportion comes first, so that setting the width and height below couples
            // them by this motif's shape and not the last one's.
            setWidthHeightPortionWithWidth(float(record.DefaultWidth), float(record.DefaultHeight));
            // Written directly and not through setMotifId, which would choose the group again and
            // refill the grid in the middle of its own selection change.
            Foundation::SetObserved(*this, "motifId", m_motifId, item->motifID());
            readDefaultRunLength();
            // The record counts in tenths of a millimetre and the controller in millimetres: 125
            // becomes 12.5. The keys are set by name, so that the size goes through the coupled
            // setters and the fields follow.
            SetValueForKey(Value(float(record.DefaultWidth) * 0.1f), "motifWidth");
            SetValueForKey(Value(float(record.MinWidth) * 0.1f), "motifWidthMin");
            SetValueForKey(Value(float(record.MaxWidth) * 0.1f), "motifWidthMax");
            SetValueForKey(Value(float(record.DefaultHeight) * 0.1f), "motifHeight");
            SetValueForKey(Value(float(record.MinHeight) * 0.1f), "motifHeightMin");
            SetValueForKey(Value(float(record.MaxHeight) * 0.1f), "motifHeightMax");
        }
    }
    m_inSelectionChange = false;
}

// Ties each field and its stepper to a size and its two limits, with the formatter type picked by
// the unit setting. Both go on the same unbinder, so one UnbindAll lets go of the pair.
void MotifPickerWC::initMmControls()
{
    const int32_t type = m_isMetric ? 1 : 3;
    auto self = shared_from_this();
    QorMeasurementEditHelper::SetFormatterByType(type, self, motifWidthTF.lock(), motifWidthST.lock(), "motifWidth",
                                                 "motifWidthMin", "motifWidthMax", m_unbinder);
    QorMeasurementEditHelper::SetFormatterByType(type, self, motifHeightTF.lock(), motifHeightST.lock(), "motifHeight",
                                                 "motifHeightMin", "motifHeightMax", m_unbinder);
}

// Deletes the current motif from the user database after asking. The conditions run in order, so
// the question is only put once the database has opened, and nothing is deleted unless it is
// answered with OK.
void MotifPickerWC::clickDeleteMotif(const std::shared_ptr<Foundation::Object>&)
{
    if (!canDeleteMotif())
        return;
    CMotifDBEx* db = MTFDb_CreateDBs();
    if (!db)
        return;
    // Only an OK deletes, and only a delete of exactly that one row changes the sheet.
    if (MTFDb_OpenUserDb(db) &&
        QorSoftware::ConfirmOKCancel(ProgramLocalizedString("Are you sure you want to delete this motif?")) &&
        MTFDb_DeleteMotif(db, 0, uint32_t(m_motifId - MotifRun::kUserMotifBase))) {
        {
            MotifRun::CMultiMotifDbLock lock;
            if (auto* cached = lock.get())
                cached->ForceRefresh();
        }
        // If motifs are left, the fill has already selected one, the first when the deleted id is
        // no longer found. Otherwise the category has nothing to show, so the groups are listed
        // again and a group is chosen anew.
        if (fillMotifsForCategory() != kFilled) {
            fillGroupControl();
            selectBestGroup();
        }
    }
    // Reached whether the delete was done, refused or failed, so the databases made above are
    // released each time.
    MTFDb_FreeDBs(db);
}

void MotifPickerWC::EndWith(long code)
{
    AppKit::EndSheetOrOrderOut(GetWindow(), code);
}

void MotifPickerWC::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Taking the focus makes a field being edited hand over its text. If it refuses, the sheet
    // stays open with its bindings intact, which is why this comes before the unbinding.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    m_unbinder->UnbindAll();
    EndWith(1);
}

// Ends with 0 where clickOK ends with 1. The motif and sizes chosen so far are not put back, so
// the caller has to go by the code before reading them.
void MotifPickerWC::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    m_unbinder->UnbindAll();
    EndWith(0);
}
