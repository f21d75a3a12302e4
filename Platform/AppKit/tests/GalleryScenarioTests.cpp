/*
 * Drives a collection view as a picture gallery: an array controller holds the pictures, a search
 * field filters them, and a data source splits what remains into sections by kind. Typing changes
 * the field's predicate, the binding passes it to the controller's filterPredicate, and an
 * observer of arrangedObjects reloads the collection and repairs the selection. File drops go
 * through the Gallery delegate, which accepts one item at a time. A second scenario asks the
 * collection directly which item and position a point would drop on.
 */
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/SearchField.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexPath;

namespace {

// Pictures in three sections by kind, from an array controller the search field filters.
class Gallery : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // The position in this list is the section number, so its length must agree with
    // NumberOfSections.
    static constexpr const char* kKinds[] = {"flowers", "animals", "letters"};
    explicit Gallery(std::shared_ptr<ArrayController> c) : controller(std::move(c)) {}
    // Worked out afresh from the arranged objects on each call, so counts and items follow the
    // filter with no cache to go stale. Order within a section is the controller's order, and a
    // picture whose kind is not in the list appears nowhere.
    ValueArray InSection(uint64_t s) const
    {
        ValueArray out;
        for (const Value& v : controller->ArrangedObjects())
            if (Foundation::ValueAtKeyPath(v, "kind") == Value(kKinds[s]))
                out.push_back(v);
        return out;
    }
    uint64_t NumberOfSections(CollectionView&) override { return 3; }
    uint64_t NumberOfItemsInSection(CollectionView&, uint64_t s) override { return InSection(s).size(); }
    std::shared_ptr<CollectionViewItem> ItemForRepresentedObjectAt(CollectionView& view, const IndexPath& p) override
    {
        // The identifier must already be registered on the view, as both tests do before they load
        // any data.
        auto item = view.MakeItemWithIdentifier("picture", p);
        // The path's item number counts within the section, so it indexes the filtered list and
        // not the controller's whole array. Only the name is handed to the item.
        item->SetRepresentedObject(Foundation::ValueAtKeyPath(InSection(p.Section()).at(p.Item()), "name"));
        return item;
    }
    std::shared_ptr<View> HeaderViewForSection(CollectionView&, uint64_t) override { return Make<View>(); }
    // The path and operation come in by reference and are left alone, so the proposed drop
    // position stands.
    unsigned ValidateDrop(CollectionView&, DraggingInfo& info, IndexPath&, DropOperation&) override
    {
        // One picture at a time.
        return info.DraggingPasteboard()->Items().size() == 1 ? kDragOperationCopy : kDragOperationNone;
    }
    bool AcceptDrop(CollectionView&, DraggingInfo&, const IndexPath& p, DropOperation op) override
    {
        // Recorded so that a test can tell an accepted drop from one refused at validation, which
        // never gets here.
        dropped.emplace_back(p, op);
        return true;
    }
    std::shared_ptr<ArrayController> controller;
    std::vector<std::pair<IndexPath, DropOperation>> dropped;
};

// The keys matter: the search predicate reads name and InSection reads kind.
Value Picture(const char* name, const char* kind)
{
    return Value(Foundation::ValueDictionary{{"name", Value(name)}, {"kind", Value(kind)}});
}

class GalleryScenario : public Headless::HeadlessTest {};

TEST_F(GalleryScenario, SectionsFilteredBySearchKeepASelectionAndTakeOneDroppedFile)
{
    auto controller = Make<ArrayController>();
    controller->SetContent(Value(ValueArray{Picture("Rose", "flowers"), Picture("Tulip", "flowers"), Picture("Fox", "animals"),
                                            Picture("Rosebud", "animals"), Picture("R", "letters"), Picture("Q", "letters")}));
    auto window = Make<Window>(Foundation::MakeRect(100, 100, 320, 400));
    auto search = Make<SearchField>(Foundation::MakeRect(10, 370, 200, 22));
    auto scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 320, 360));
    auto collection = Make<CollectionView>(Foundation::MakeRect(0, 0, 320, 360));
    collection->RegisterItem("picture", [] {
        auto item = Make<CollectionViewItem>();
        item->SetView(Make<View>());
        return item;
    });
    scroll->SetDocumentView(collection);
    window->ContentView()->AddSubview(search);
    window->ContentView()->AddSubview(scroll);
    window->MakeKeyAndOrderFront();
    auto gallery = std::make_shared<Gallery>(controller);
    collection->SetDataSource(gallery);
    collection->SetDelegate(gallery);
    // This covers clicks that would clear the selection. The observer below handles the other way
    // to lose it, when the selected picture is filtered out.
    collection->SetAllowsEmptySelection(false);
    FlowLayout layout;
    layout.itemSize = {64, 64};
    layout.headerReferenceSize = {0, 20};
    layout.sectionInset = {4, 8, 4, 8};
    collection->SetCollectionViewLayout(layout);
    RegisterForDraggedTypes(*collection, {kPasteboardTypeFileURL});
    // The typed text stands in for $value, and [cd] ignores case and diacritics, so "ro" matches
    // Rose and Rosebud but not R.
    search->SetPredicateFormat("name beginswith[cd] $value");
    Bind(search, "predicate", controller, "filterPredicate");
    // Reloading comes first, so that the selection and the counts tested next belong to the new
    // arrangement. The lambda holds collection by reference, so the observation must not outlive
    // this test.
    auto reload = Foundation::Observe(controller, "arrangedObjects", Foundation::kObserveNew, [&](const auto&) {
        collection->ReloadData();
        if (collection->SelectionIndexPaths().empty())
            for (uint64_t s = 0; s < 3; ++s)
                if (collection->NumberOfItemsInSection(s) > 0) {
                    // Picks the first item of the first section that has any. If the filter leaves
                    // nothing, the loop ends with no selection.
                    collection->SetSelectionIndexPaths({IndexPath::ForItem(0, s)});
                    break;
                }
    });
    // The content was set before the observer existed, so the first load has to be asked for.
    collection->ReloadData();
    // Selects Tulip, which the search below removes, to force the fallback selection.
    collection->SetSelectionIndexPaths({IndexPath::ForItem(1, 0)});
    // The layout gives headers a width of 0 and a height of 20, yet the frame must not be empty: a
    // zero width is not taken literally.
    EXPECT_FALSE(Foundation::IsEmpty(collection->FrameForHeaderInSection(2)));

    harness.Click(search);
    harness.Type("ro");
    EXPECT_EQ(collection->NumberOfItemsInSection(0), 1u); // Rose
    EXPECT_EQ(collection->NumberOfItemsInSection(1), 1u); // Rosebud
    EXPECT_EQ(collection->NumberOfItemsInSection(2), 0u);
    EXPECT_EQ(collection->SelectionIndexPaths(), (IndexPathSet{IndexPath::ForItem(0, 0)})); // Tulip went; never empty
    // A click on empty space keeps the one selected picture.
    harness.ClickAt(collection, {300, 5});
    EXPECT_EQ(collection->SelectionIndexPaths().size(), 1u);

    EXPECT_EQ(harness.DragFiles({"/tmp/one.png"}, collection), unsigned(kDragOperationCopy));
    ASSERT_EQ(gallery->dropped.size(), 1u);
    // Two files make two pasteboard items, so validation answers none and the count of accepted
    // drops stays at one.
    EXPECT_EQ(harness.DragFiles({"/tmp/one.png", "/tmp/two.png"}, collection), unsigned(kDragOperationNone));
    EXPECT_EQ(gallery->dropped.size(), 1u);
}

TEST_F(GalleryScenario, DropTargetsOnAndBefore)
{
    auto collection = Make<CollectionView>(Foundation::MakeRect(0, 0, 300, 300));
    auto gallery = std::make_shared<Gallery>(Make<ArrayController>());
    // All three pictures are flowers, so they share section 0 and fill a single row: 3 * 80 + 2 *
    // 10 = 260 of the 300 points.
    gallery->controller->SetContent(Value(ValueArray{Picture("a", "flowers"), Picture("b", "flowers"), Picture("c", "flowers")}));
    collection->RegisterItem("picture", [] {
        auto item = Make<CollectionViewItem>();
        item->SetView(Make<View>());
        return item;
    });
    collection->SetDataSource(gallery);
    FlowLayout layout;
    layout.itemSize = {80, 50};
    layout.minimumInteritemSpacing = 10;
    collection->SetCollectionViewLayout(layout);
    collection->ReloadData();
    struct Case {
        Point p;
        IndexPath path;
        DropOperation op;
    };
    // Items at x 0, 90 and 180, 50 high; the other two sections are empty, so the
    // space below is the end of the last one.
    const Case cases[] = {
        {{10, 10}, IndexPath::ForItem(0, 0), DropOperation::On},     {{85, 10}, IndexPath::ForItem(1, 0), DropOperation::Before},
        {{175, 10}, IndexPath::ForItem(2, 0), DropOperation::Before}, {{280, 10}, IndexPath::ForItem(3, 0), DropOperation::Before},
        {{100, 10}, IndexPath::ForItem(1, 0), DropOperation::On},     {{10, 290}, IndexPath::ForItem(0, 2), DropOperation::Before},
    };
    // A point inside an item gives On: x 100 falls in the second item, which spans 90 to 170. A
    // point in a gap gives Before the item that follows, so x 85 gives item 1. Past the last item,
    // x 280 gives item 3, equal to the item count, which means the end of the section.
    for (const Case& c : cases) {
        const auto [path, op] = collection->DropTargetAt(c.p);
        EXPECT_EQ(path, c.path) << c.p.x << "," << c.p.y;
        EXPECT_EQ(op, c.op) << c.p.x << "," << c.p.y;
    }
}

} // namespace
