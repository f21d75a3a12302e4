// The super-design gallery over collections made here: "All" and each collection, a
// search and a search of spaces, the thumbnails of restricted shapes in every style, the
// style pop-up and the stitch-type pop-up of a glyph without objects.
#include "SkeinhubUI1/DesignAssistants/SuperDesigns/QorSuperDesignViewController.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <clocale>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

class SuperDesignGallery : public Headless::HeadlessTest {
protected:
    SuperDesignGallery()
    {
        QorTest::InstallSettings({{"SysSuperDesignsRootFolder", dir.wpath("super")}});
        Design("Garden", "a", "Garden Set", "flowers", ",\"styleCount\":\"2\"\n,\"styleNames\":{\"en\":{\"1\":\"Classic\",\"2\":\"Bold\"}}\n");
        Design("Peaks", "b", "Alpine", "mountain");
        Design("Garden", "c", "Border Set", "edges");
    }
    ~SuperDesignGallery() override { QorTest::InstallSettings({}); }

    // The design file is no font database: no pictures and no stitch objects.
    void Design(const std::string& collection, const std::string& name, const std::string& setName,
                const std::string& tags, const std::string& extra = {})
    {
        const std::string body = ",\"setName\":{\"en\":\"" + setName + "\"}\n,\"setTags\":{\"en\":\"" + tags + "\"}\n" + extra;
        dir.write("super/" + collection + "/" + name + ".efnt", "x");
        dir.write("super/" + collection + "/" + name + ".qorres",
                  QorTest::Descriptor("superDesign", "uuid-" + name, name, {{"superDesignFile", name + ".efnt"}}, body));
    }
    std::shared_ptr<QorSuperDesignViewController> Load()
    {
        auto vc = Foundation::Make<QorSuperDesignViewController>();
        window = Foundation::Make<Window>(Foundation::MakeRect(40, 40, 300, 520));
        window->ContentView()->AddSubview(vc->GetView());
        window->MakeKeyAndOrderFront();
        return vc;
    }
    static std::vector<std::string> SectionNames(QorSuperDesignViewController& vc)
    {
        std::vector<std::string> names;
        for (const auto& s : vc.ctrlSuperDesignsGallery.lock()->Sections())
            names.push_back(s->Name());
        return names;
    }
    static std::vector<std::pair<long, uint32_t>> Thumbnails(QorSuperDesignViewController& vc)
    {
        std::vector<std::pair<long, uint32_t>> shapes;
        QorGalleryIterateItems(
            vc.ctrlSuperDesignsGallery.lock()->Sections(),
            [&](uint32_t, uint32_t, const QorGalleryItem& v) {
                auto item = v.As<SuperDesignItemModel>();
                shapes.emplace_back(item->shapeIndex, item->styleIndex());
                return true;
            },
            EQorGalleryIterateFilter::AllContent);
        return shapes;
    }

    QorTest::ScratchFolder dir;
    std::shared_ptr<Window> window;
};

TEST_F(SuperDesignGallery, CollectionsAllAndSearches)
{
    auto vc = Load();
    auto selector = vc->collectionSelector.lock();
    ASSERT_EQ(selector->NumberOfItems(), 3u);
    EXPECT_EQ(selector->ItemAtIndex(0)->Title(), "All");
    EXPECT_EQ(selector->TitleOfSelectedItem(), "Garden");
    EXPECT_EQ(SectionNames(*vc), (std::vector<std::string>{"Border Set (Garden)", "Garden Set (Garden)"}));
    EXPECT_EQ(Thumbnails(*vc).size(), 18u); // nine shapes each, the style chosen in the pop-up

    // "All": sorted by category, then name, each design in its own section.
    selector->SelectItemAtIndex(0);
    vc->collectionChanged(selector);
    EXPECT_EQ(SectionNames(*vc),
              (std::vector<std::string>{"Border Set (Garden)", "Garden Set (Garden)", "Alpine (Peaks)"}));

    vc->setSearchString("  mount ");
    vc->onSearchStringChanged(nullptr);
    EXPECT_EQ(SectionNames(*vc), (std::vector<std::string>{"Search Results"}));
    EXPECT_EQ(Thumbnails(*vc).size(), 9u);
    // Only spaces: the selected collection again.
    vc->setSearchString(" \t ");
    vc->onSearchStringChanged(nullptr);
    EXPECT_EQ(SectionNames(*vc).size(), 3u);
}

TEST_F(SuperDesignGallery, StylePopUpFollowsTheSelectedDesign)
{
    auto vc = Load();
    auto gallery = vc->ctrlSuperDesignsGallery.lock();
    // A thumbnail of the two-style design.
    gallery->SelectAndScrollToMatchingItem([](const QorGalleryItem& v) {
        auto item = v.As<SuperDesignItemModel>();
        return item && item->info->Name() == "Garden Set" && item->shapeIndex == 2;
    });
    vc->onShapeChanged(gallery);
    auto styles = vc->ctrlStyles.lock();
    ASSERT_EQ(styles->NumberOfItems(), 2u);
    EXPECT_EQ(styles->ItemAtIndex(1)->Title(), "Bold");
    styles->SelectItemAtIndex(1);
    vc->onStyleChanged(styles);
    EXPECT_EQ(vc->selectedStyleIndex(), 1u);
    EXPECT_EQ(vc->selectedItem()->glyph(), uint32_t(65 + 2 + 9));
    EXPECT_NE(vc->selectedItem()->name().find("\nBold"), std::string::npos) << vc->selectedItem()->name();
    // Another shape of the same design keeps the style.
    gallery->SelectAndScrollToMatchingItem([](const QorGalleryItem& v) {
        auto item = v.As<SuperDesignItemModel>();
        return item && item->info->Name() == "Garden Set" && item->shapeIndex == 5;
    });
    vc->onShapeChanged(gallery);
    EXPECT_EQ(vc->selectedStyleIndex(), 1u);
    // No stitch objects in the glyph: the stitch-type pop-up is disabled.
    EXPECT_FALSE(vc->stitchType.lock()->IsEnabled());
    EXPECT_TRUE(vc->getInternalShapeList().empty());
}

TEST_F(SuperDesignGallery, RestrictedShapesShowEveryStyleAndNoStylePopUp)
{
    auto vc = Load();
    QorSuperDesignInfo::EnumSuperDesignInfo record;
    record.category = L"Garden";
    record.nameOfSet = L"Found";
    record.name = L"Found";
    record.path = L"/nowhere.efnt";
    record.restrictedItems = {1, 4};
    record.variations = {L"One", L"Two", L"Three"};
    vc->setupSuperDesignsGallery({Foundation::Make<QorSuperDesignInfo>(record)}, true);
    EXPECT_EQ(Thumbnails(*vc), (std::vector<std::pair<long, uint32_t>>{{1, 0}, {1, 1}, {1, 2}, {4, 0}, {4, 1}, {4, 2}}));
    EXPECT_EQ(vc->ctrlStyles.lock()->NumberOfItems(), 0u);
    EXPECT_EQ(vc->selectedItem()->shapeIndex, 1);
    EXPECT_FALSE(vc->stitchType.lock()->IsEnabled());

    // Nothing at all: no selection, nothing enabled.
    vc->setupSuperDesignsGallery({}, false);
    EXPECT_FALSE(vc->selectedItem());
    EXPECT_TRUE(SectionNames(*vc).empty());
}

TEST(SuperDesignItemModel, ShapesOutsideTheNineAreEmpty)
{
    QorSuperDesignInfo::EnumSuperDesignInfo record;
    record.name = L"Set";
    record.path = L"/nowhere.efnt";
    auto info = Foundation::Make<QorSuperDesignInfo>(record);
    for (long shape : {-1L, 9L, 100L}) {
        auto item = Foundation::Make<SuperDesignItemModel>();
        item->info = info;
        item->shapeIndex = shape;
        EXPECT_FALSE(item->image()) << shape;
        EXPECT_EQ(item->defaultSize(), 0u) << shape;
        EXPECT_EQ(item->name(), std::to_string(shape + 1) + "\nSet") << shape;
    }
    auto none = Foundation::Make<SuperDesignItemModel>();
    EXPECT_FALSE(none->image());
    EXPECT_EQ(none->defaultSize(), 0u);
}

TEST_F(SuperDesignGallery, Snapshot)
{
    auto vc = Load();
    harness.RunUntilIdle();
    const std::string png = ::testing::TempDir() + "/SuperDesignGallery.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
}

} // namespace
