/*
 * Fills the shape and colour-theme galleries from the controller's lists and carries the choice
 * between them and the parameter model. Items bear their position in the controller's list, and
 * that index is both what openPopover selects and what popoverDidClose writes back. A click on an
 * item merely closes the popover; the writing happens in popoverDidClose, so a popover dismissed
 * in another way applies its selection too. Galleries and model are held weakly and locked on use.
 * The viewDidLoad methods return early without a gallery, so makePopovers or the setters have to
 * come first.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptGalleries.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ScrollView.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeCVI.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeItem.h"
#include "WordSculpt/ShapePreview.h"

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueArray;
namespace WS = QorSoftware::WordSculpt;

namespace {

// A prototype without a view measures as zero by zero instead of failing.
AppKit::Size MeasuredItemSize(const std::shared_ptr<AppKit::CollectionViewItem>& prototype)
{
    auto view = prototype->GetView();
    return view ? view->Frame().size : AppKit::Size{0, 0};
}

// Null stands for no choice, and popoverDidClose then leaves the model as it is.
std::shared_ptr<WordSculptShapeItem> SelectedItemOf(const std::shared_ptr<QorGalleryView>& gallery)
{
    return gallery ? gallery->SelectedItem().As<WordSculptShapeItem>() : nullptr;
}

} // namespace

void WordSculptGalleries::Describe(Foundation::ClassBuilder<WordSculptGalleries>& c)
{
    // The names have to match the selectors makePopovers gives its galleries, "shapeWasClicked:"
    // and "colorThemeWasClicked:", or a click would find no method.
    c.Action("clickShape:", &WordSculptGalleries::clickShape)
        .Action("colorThemeClicked:", &WordSculptGalleries::colorThemeClicked)
        .Action("shapeWasClicked:", &WordSculptGalleries::shapeWasClicked)
        .Action("shapePopoverItemClicked:", &WordSculptGalleries::shapePopoverItemClicked)
        .Action("colorThemeWasClicked:", &WordSculptGalleries::colorThemeWasClicked);
}

AppKit::Size WordSculptGalleries::ShapeItemSize()
{
    // The static is initialised on the first call, so the prototype item is made then and dropped
    // once its size is taken.
    static const AppKit::Size size = MeasuredItemSize(Foundation::Make<WordSculptShapeCVI>());
    return size;
}

AppKit::Size WordSculptGalleries::ColorThemeItemSize()
{
    static const AppKit::Size size = MeasuredItemSize(Foundation::Make<WordSculptColorThemeCVI>());
    return size;
}

// Categories A, A, B, A give three sections of 2, 1 and 1 items, whose indexes are 0 and 1, then
// 2, then 3.
QorGallerySections WordSculptGalleries::ShapeSections(const std::vector<WS::Shape>& shapes)
{
    QorGallerySections sections;
    std::size_t start = 0;
    while (start < shapes.size()) {
        // A run of consecutive shapes of one category; a category met again later starts
        // a section of its own.
        std::size_t end = start + 1;
        while (end < shapes.size() && shapes[end].category == shapes[start].category)
            ++end;
        ValueArray items;
        items.reserve(end - start);
        for (std::size_t k = start; k < end; ++k) {
            auto item = Foundation::Make<WordSculptShapeItem>();
            item->setImage(WS::MakeImageOfShape(shapes[k], kShapeImageEdge, kShapeImageEdge));
            item->setName(shapes[k].name);
            // The index counts through the whole list and does not restart in each section,
            // because it goes back to the controller as a shape number.
            item->setIndex(int(k));
            items.push_back(Value(item));
        }
        const auto& category = shapes[start].categoryName;
        sections.push_back(QorGallerySectionModel::WithItems(category && !category->empty() ? *category : "???",
                                                             std::move(items)));
        start = end;
    }
    return sections;
}

QorGallerySections WordSculptGalleries::ColorThemeSections(const std::vector<WS::ColorTheme>& themes)
{
    // No themes means no section at all, so no heading stands over an empty list.
    if (themes.empty())
        return {};
    ValueArray items;
    items.reserve(themes.size());
    for (std::size_t k = 0; k < themes.size(); ++k) {
        // Themes use the same item class as shapes, which lets SelectedItemOf and the match in
        // openPopover serve both galleries.
        auto item = Foundation::Make<WordSculptShapeItem>();
        item->setImage(MakeColorThemeImage(themes[k]));
        item->setName(themes[k].name);
        item->setIndex(int(k));
        items.push_back(Value(item));
    }
    return {QorGallerySectionModel::WithItems(QorSoftware::Localization::ProgramLocalizedString("Color Themes"),
                                              std::move(items))};
}

void WordSculptGalleries::viewDidLoad_galleryViewShapes()
{
    auto gallery = galleryViewShapes();
    auto params = wordSculptParams();
    if (!gallery || !params)
        return;
    gallery->SetSizeForItem(ShapeItemSize());
    gallery->SetClassForItem([] { return Foundation::Make<WordSculptShapeCVI>(); });
    gallery->AdjustFlowLayout(&WordSculptColorThemeCVI::adjustFlowLayout);
    gallery->SetSections(ShapeSections(params->getWordSculptController()->GetShapes()));
    gallery->ReloadData();
}

void WordSculptGalleries::viewDidLoad_colorThemes()
{
    auto gallery = galleryViewColorThemes();
    auto params = wordSculptParams();
    if (!gallery || !params)
        return;
    gallery->SetSizeForItem(ColorThemeItemSize());
    gallery->SetClassForItem([] { return Foundation::Make<WordSculptColorThemeCVI>(); });
    gallery->SetSections(ColorThemeSections(params->getWordSculptController()->GetColorThemes()));
    gallery->ReloadData();
}

void WordSculptGalleries::makePopovers()
{
    // shared_from_this needs the object to be owned by a shared_ptr already, so this cannot be
    // called from a constructor.
    auto self = std::static_pointer_cast<WordSculptGalleries>(shared_from_this());
    auto make = [&](AppKit::Size size, const char* identifier, const char* action) {
        auto content = Foundation::Make<AppKit::ViewController>();
        auto root = Foundation::Make<AppKit::View>(AppKit::Rect{{0, 0}, size});
        auto scroll = Foundation::Make<AppKit::ScrollView>(AppKit::Rect{{0, 0}, size});
        auto gallery = Foundation::Make<QorGalleryView>(AppKit::Rect{{0, 0}, size});
        gallery->SetIdentifier(identifier);
        gallery->AwakeFromLayout();
        gallery->SetTarget(self);
        gallery->SetAction(Foundation::Sel(action));
        scroll->SetDocumentView(gallery);
        scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
        root->AddSubview(scroll);
        content->SetView(root);
        auto popover = Foundation::Make<AppKit::Popover>();
        popover->SetContentViewController(content);
        popover->SetContentSize(size);
        popover->SetBehavior(AppKit::PopoverBehavior::Transient);
        // The gallery member is a weak pointer, so the gallery lives through the view tree under
        // this content controller. Without this entry the tree could go as soon as the lambda
        // returns.
        m_popoverContents.push_back(content);
        return std::make_pair(popover, gallery);
    };
    // A popover that is already set keeps its gallery, so a second call makes nothing new.
    if (!m_popoverShapes) {
        auto [popover, gallery] = make(kShapesPopoverSize, "galleryViewShapes", "shapeWasClicked:");
        m_popoverShapes = popover;
        m_galleryViewShapes = gallery;
    }
    if (!m_popoverColorThemes) {
        auto [popover, gallery] = make(kColorThemesPopoverSize, "galleryViewColorThemes", "colorThemeWasClicked:");
        m_popoverColorThemes = popover;
        m_galleryViewColorThemes = gallery;
    }
}

void WordSculptGalleries::openPopover(const std::shared_ptr<AppKit::Popover>& popover,
                                      const std::shared_ptr<QorGalleryView>& gallery, int index, const Sender& sender)
{
    // The selection is set before the popover shows, so it opens at the current choice. Items are
    // matched by their index, not by their place in a section.
    if (gallery)
        gallery->SelectAndScrollToMatchingItem([index](const Value& value) {
            auto item = value.As<WordSculptShapeItem>();
            return item && item->index() == index;
        });
    // A null sender, or one that is not a view, gives no anchor; the popover then stays shut
    // although the selection has been set.
    auto anchor = std::dynamic_pointer_cast<AppKit::View>(sender);
    if (!popover || !anchor)
        return;
    popover->ShowRelativeToRect(anchor->Bounds(), anchor, AppKit::RectEdge::MaxX);
    // The delegate is set at each opening, so a popover connected from outside reports its closing
    // to popoverDidClose as well.
    popover->SetDelegate(std::static_pointer_cast<WordSculptGalleries>(shared_from_this()));
}

void WordSculptGalleries::clickShape(const Sender& sender)
{
    // Without a model the first shape, index 0, is selected.
    auto params = wordSculptParams();
    openPopover(m_popoverShapes, galleryViewShapes(), params ? params->selectedShapeIndex() : 0, sender);
}

void WordSculptGalleries::colorThemeClicked(const Sender& sender)
{
    auto params = wordSculptParams();
    openPopover(m_popoverColorThemes, galleryViewColorThemes(), params ? params->selectedColorThemeIndex() : 0, sender);
}

void WordSculptGalleries::shapeWasClicked(const Sender&)
{
    if (m_popoverShapes)
        m_popoverShapes->PerformClose();
}

void WordSculptGalleries::shapePopoverItemClicked(const Sender& sender) { shapeWasClicked(sender); }

void WordSculptGalleries::colorThemeWasClicked(const Sender&)
{
    if (m_popoverColorThemes)
        m_popoverColorThemes->PerformClose();
}

void WordSculptGalleries::popoverDidClose(AppKit::Popover& popover)
{
    auto params = wordSculptParams();
    if (!params)
        return;
    // Popovers are told apart by address; a popover that is neither of the two changes nothing.
    if (&popover == m_popoverShapes.get()) {
        if (auto item = SelectedItemOf(galleryViewShapes())) {
            // A changed index makes the setter queue a new image on the main queue. Handing over
            // the item's own image shows the choice without waiting for that.
            params->setSelectedShapeIndex(item->index());
            params->setImageForShape(item->image());
        }
    } else if (&popover == m_popoverColorThemes.get()) {
        if (auto item = SelectedItemOf(galleryViewColorThemes())) {
            // The title goes along with the image because the theme button's tool tip is bound to
            // it.
            params->setSelectedColorThemeIndex(item->index());
            params->setImageForColorTheme(item->image());
            params->setTitleForColorTheme(item->name());
        }
    }
}
