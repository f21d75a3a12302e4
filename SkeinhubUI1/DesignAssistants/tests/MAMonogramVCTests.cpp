// The monogram type and envelope page: the type tags, the gallery of the type's
// envelopes with the model's envelope selected, and the one-character letter fields.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAMonogramVC.h"

#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAEnvelopePictures.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/tests/MonogramFixture.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <gtest/gtest.h>

using namespace MonogramTests;
using namespace QorPlatform;

namespace {

// Puts the page into a key window over a model with default settings and plays the user on it. A
// type change takes two steps here: the tag is set by key, then the change handler is called,
// after which the model has the new type and the gallery its envelopes. GalleryEnvelopes reads
// back what the gallery holds, so the tests can compare it with the model; the other direction is
// checked by choosing an item. SetUp creates the view before the page is initialized and
// activated.
class MonogramPage : public MonogramFixture {
protected:
    void SetUp() override
    {
        MonogramFixture::SetUp();
        model = MAModel::init();
        page = Foundation::Make<MAMonogramVC>(model);
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(50, 50, 760, 480));
        window->SetContentView(page->GetView());
        window->MakeKeyAndOrderFront();
        page->initializePage(nullptr);
        page->activatePage();
    }
    // Every envelope the gallery holds, as (category, name).
    std::vector<std::pair<std::string, std::string>> GalleryEnvelopes() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        QorGalleryIterateItems(
            page->ctrlEnvelopesGallery()->Sections(),
            [&](uint32_t, uint32_t, const QorGalleryItem& item) {
                auto e = item.As<MAEnvelopeItemModel>();
                out.emplace_back(e->category, e->name);
                return true;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
        return out;
    }
    std::shared_ptr<MAModel> model;
    std::shared_ptr<MAMonogramVC> page;
    std::shared_ptr<AppKit::Window> window;
};

TEST_F(MonogramPage, TypeTagsSetTheModelsTypeAndTheGalleryHoldsOnlyThatTypesEnvelopes)
{
    EXPECT_EQ(page->monogramTypeTag(), 9u); // the defaults' type 84
    // Tags and type flags are different numbers, and tags 4 and 11 share the flags 4, so the tag
    // cannot be worked out from the model's type alone.
    const struct {
        uint32_t tag;
        int32_t flags;
    } cases[] = {{0, 1}, {9, 84}, {4, 4}, {10, 100}, {2, 18}, {11, 4}};
    for (const auto& c : cases) {
        page->SetValueForKey(Foundation::Value(int64_t(c.tag)), "monogramTypeTag");
        page->onMonogramTypeChanged(page->ctrlMonogramType());
        EXPECT_EQ(model->monogramType(), c.flags) << c.tag;
        const auto envelopes = GalleryEnvelopes();
        ASSERT_FALSE(envelopes.empty()) << c.tag;
        for (const auto& [category, name] : envelopes) {
            // The model's list for the category follows the current type, so an item left over
            // from another type's round is found out.
            const auto ofType = model->envelopesByCategory(category);
            EXPECT_NE(std::find(ofType.begin(), ofType.end(), name), ofType.end()) << category << "/" << name;
        }
        auto selected = page->ctrlEnvelopesGallery()->SelectedItem().As<MAEnvelopeItemModel>();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->name, model->envelopeName());
        EXPECT_EQ(selected->category, model->envelopeCategory());
    }
    page->selectTypeByFlag(7); // not a type of the table: the tag stays
    EXPECT_EQ(page->monogramTypeTag(), 11u);
}

TEST_F(MonogramPage, ChoosingAnEnvelopeInTheGalleryWritesItIntoTheModel)
{
    page->SetValueForKey(Foundation::Value(int64_t(4)), "monogramTypeTag");
    page->onMonogramTypeChanged(nullptr);
    const auto envelopes = GalleryEnvelopes();
    // The second item is chosen below; the first could be the one already selected, and choosing
    // it would show nothing.
    ASSERT_GE(envelopes.size(), 2u);
    const auto& [category, name] = envelopes[1];
    QorGalleryItem second;
    QorGalleryIterateItems(page->ctrlEnvelopesGallery()->Sections(), [&](uint32_t, uint32_t, const QorGalleryItem& i) {
        auto e = i.As<MAEnvelopeItemModel>();
        if (e->name == name && e->category == category)
            second = i;
        // Ends the walk as soon as the item is found, since a false result stops it.
        return second.IsNil();
    }, EQorGalleryIterateFilter::ArrangedObjects);
    page->ctrlEnvelopesGallery()->SetSelectedItemNow(second, true);
    page->onEnvelopeChanged(page->ctrlEnvelopesGallery());
    EXPECT_EQ(model->envelopeName(), name);
    EXPECT_EQ(model->envelopeCategory(), category);
    // Coming back with the same type keeps the chosen envelope.
    page->deactivatePage();
    page->activatePage();
    EXPECT_EQ(model->envelopeName(), name);
}

TEST_F(MonogramPage, GalleryItemsShowTheirEnvelopesPictures)
{
    for (const uint32_t tag : {9u, 0u, 4u}) {
        page->SetValueForKey(Foundation::Value(int64_t(tag)), "monogramTypeTag");
        page->onMonogramTypeChanged(nullptr);
        size_t items = 0;
        QorGalleryIterateItems(
            page->ctrlEnvelopesGallery()->Sections(),
            [&](uint32_t, uint32_t, const QorGalleryItem& i) {
                auto e = i.As<MAEnvelopeItemModel>();
                ++items;
                // EXPECT with the check below it, so a run names each envelope without a picture
                // instead of stopping at the first.
                EXPECT_NE(e->image, nullptr) << e->name;
                if (e->image) {
                    EXPECT_EQ(e->image->Size().width, MAEnvelopePictures::kWidth) << e->name;
                    EXPECT_EQ(e->image->Size().height, MAEnvelopePictures::kHeight) << e->name;
                }
                return true;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
        EXPECT_GT(items, 0u) << tag;
    }
    // The item view shows the picture of the envelope it stands for.
    harness.RunUntilIdle();
    auto collection = page->ctrlEnvelopesGallery()->GetCollectionView();
    ASSERT_NE(collection, nullptr);
    // Tiling lays the items out, so that there is a view to ask for at the first position.
    collection->Tile();
    auto cell = std::dynamic_pointer_cast<MAMonogramCVI>(collection->ItemAt(AppKit::IndexPath::ForItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    auto shown = cell->RepresentedObject().As<MAEnvelopeItemModel>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(cell->imageView(), nullptr);
    // Same pointer: the view shows the item's own image. Two null pointers would match too, which
    // the next line rules out.
    EXPECT_EQ(cell->imageView()->Image(), shown->image);
    EXPECT_NE(shown->image, nullptr);
}

TEST_F(MonogramPage, LetterFieldsKeepOneCharacter)
{
    auto field = std::dynamic_pointer_cast<MASingleCharTextField>(harness.ViewWithIdentifier(*window, "firstLetterTF"));
    ASSERT_NE(field, nullptr);
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"KL", "K"}, {"\xC3\xA9x", "\xC3\xA9"}, {"M", "M"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(window->MakeFirstResponder(field));
        // Selects the text of the round before, so typing replaces it; otherwise the old letter
        // would stay first and the new one be dropped.
        harness.PressKey(0, AppKit::kCommandKeyMask, "a");
        harness.Type(c.typed);
        // Read while the field is still being edited: the extra character is dropped and the model
        // is up to date without leaving the field.
        EXPECT_EQ(field->CurrentEditor()->Text(), c.kept) << c.typed;
        EXPECT_EQ(model->firstLetter(), c.kept) << c.typed;
    }
    // The last round left M with the cursor behind it, so one delete empties the field. An empty
    // letter is allowed and goes to the model as it is.
    harness.PressKey(51); // delete
    EXPECT_EQ(field->CurrentEditor()->Text(), "");
    EXPECT_EQ(model->firstLetter(), "");
}

} // namespace
