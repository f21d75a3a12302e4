// The bead decorations sheet over bead resources written here: the settings and the
// design model's bead element, the remembered settings (and stored bytes that cannot be
// read), the bead list's order and selection, the size choices, Apply while the sheet
// stays open, and a user's way through the sheet and back into it.
#include "SkeinhubUI1/ObjectViews/Decorations/QorDecorationsWC.h"
#include "SkeinhubUI1/ObjectViews/tests/BeadResourceFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;
using BeadsElement = BeadInfoUI::BeadsElement;

// Builds an element in the units of the design model: size and spacing in tenths of a millimetre,
// rotation in tenths of a degree. The fields not named here keep the defaults of a new element.
BeadsElement Element(uint16_t size, uint16_t spacing, uint8_t r, uint8_t g, uint8_t b, uint16_t rotation, bool follow,
                     std::string uuid)
{
    BeadsElement e;
    e.Size = size;
    e.Spacing = spacing;
    e.Colour = {r, g, b};
    e.Rotation = rotation;
    e.FollowLine = follow;
    e.BeadType = std::move(uuid);
    return e;
}

TEST(BeadInfoUISettings, NewSettingsAreTheDefaultElement)
{
    const auto s = Foundation::Make<BeadInfoUI>();
    // 100 tenths are a 10 mm bead, and the spacing of 10.5 mm is that size plus a gap of half a
    // millimetre.
    EXPECT_EQ(s->size(), 100u);
    EXPECT_FLOAT_EQ(s->spacing(), 10.5f);
    EXPECT_EQ(s->angle(), 0);
    EXPECT_EQ(s->rotationMode(), 0);
    EXPECT_EQ(s->uuid(), "");
    // Red sits in the lowest byte and blue in the highest, so this is red 0xC0 with green and blue
    // at 0x20.
    EXPECT_EQ(s->colorref(), 0x2020C0u);
    const auto e = s->qh4BeadsElement();
    EXPECT_EQ(e, BeadInfoUI::DefaultBeadsElement());
    EXPECT_EQ(e.ElemType, 0);
    EXPECT_TRUE(e.points.empty());
}

TEST(BeadInfoUISettings, ElementConversions)
{
    // Left are the settings as the sheet holds them, in millimetres, whole degrees and colour
    // components from 0 to 1; right is the element. 10.46 mm is 104.6 tenths and becomes 105, 45
    // degrees become 450, and a component of 0.5 is 127.5 and becomes 128. Rotation mode 0 follows
    // the line, mode 1 does not.
    const struct {
        const char* what;
        float spacing;
        int32_t angle;
        Foundation::Colour colour;
        int32_t rotationMode;
        uint16_t spacingOut, rotationOut;
        uint8_t r, g, b;
        bool follow;
    } cases[] = {
        {"spacing rounds to tenths", 10.46f, 0, {0, 0, 0, 1}, 0, 105, 0, 0, 0, 0, true},
        {"a full component packs as 255", 1.0f, 45, {1.0, 0.5, 0.0, 1}, 1, 10, 450, 255, 128, 0, false},
        {"components outside 0 to 1 are limited", 0.04f, 359, {1.7, -0.3, 0.999, 1}, 0, 0, 3590, 255, 0, 255, true},
        {"a spacing too large for the field is limited", 1e9f, 0, {0, 0, 0, 1}, 0, 65535, 0, 0, 0, 0, true},
        {"a negative spacing is none", -3.0f, 0, {0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, true},
        {"a spacing that is no number is none", std::numeric_limits<float>::quiet_NaN(), 0, {0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Foundation::Make<BeadInfoUI>();
        s->setSpacing(c.spacing);
        s->setAngle(c.angle);
        s->setColour(c.colour);
        s->setRotationMode(c.rotationMode);
        const auto e = s->qh4BeadsElement();
        EXPECT_EQ(e.Spacing, c.spacingOut);
        EXPECT_EQ(e.Rotation, c.rotationOut);
        EXPECT_EQ(int(e.Colour.r), int(c.r));
        EXPECT_EQ(int(e.Colour.g), int(c.g));
        EXPECT_EQ(int(e.Colour.b), int(c.b));
        EXPECT_EQ(e.FollowLine, c.follow);
        // None of the setters above touches the size, so the default stays.
        EXPECT_EQ(e.Size, 100);
    }
}

TEST(BeadInfoUISettings, AnElementComesBackAsItWasRead)
{
    // The rows reach both ends of the 16-bit fields, 0 and 65535, where a detour through
    // millimetres could lose or overflow a value.
    const BeadsElement elements[] = {
        Element(35, 40, 1, 2, 3, 455, true, "bead-a"),
        Element(0, 0, 255, 255, 255, 0, false, ""),
        Element(65535, 65535, 0, 128, 254, 3590, true, "b"),
    };
    for (const auto& in : elements) {
        auto s = Foundation::Make<BeadInfoUI>();
        s->setFromBeadsElement(in);
        const auto out = s->qh4BeadsElement();
        EXPECT_EQ(out.Size, in.Size);
        EXPECT_EQ(out.Spacing, in.Spacing);
        EXPECT_EQ(out.Colour, in.Colour);
        EXPECT_EQ(out.BeadType, in.BeadType);
        EXPECT_EQ(out.FollowLine, in.FollowLine);
        // Whole degrees: the tenths go.
        EXPECT_EQ(out.Rotation, in.Rotation / 10 * 10);
    }
    auto s = Foundation::Make<BeadInfoUI>();
    s->setFromBeadsElement(Element(35, 40, 1, 2, 3, 455, false, "bead-a"));
    EXPECT_EQ(s->angle(), 45);
    EXPECT_EQ(s->rotationMode(), 1);
    EXPECT_FLOAT_EQ(s->spacing(), 4.0f);
    // The element carries only the number, so the entry made from it has an empty title until a
    // bead supplies its list of sizes.
    EXPECT_EQ(s->selectedSize(), BeadInfoUI::SizeEntry("", 35));
}

TEST(BeadInfoUISettings, ArchiveKeepsTheSixValuesOnly)
{
    auto s = Foundation::Make<BeadInfoUI>();
    s->setFromBeadsElement(Element(35, 40, 10, 20, 30, 120, false, "bead-a"));
    // The size list and the preview are set only to show that they are not stored; both belong to
    // the bead and are worked out again when the sheet opens.
    s->setSizes(Value(Foundation::ValueArray{BeadInfoUI::SizeEntry("3.5", 35)}));
    s->setPreviewTopDown(std::make_shared<Graphics::Image>(Graphics::SizeF{4, 4}));
    const auto bytes = Foundation::KeyedArchiver::ArchivedData(Value(s));
    ASSERT_TRUE(bytes);
    const auto back = Foundation::UnarchivedObjectOfClass<BeadInfoUI>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->qh4BeadsElement(), s->qh4BeadsElement());
    EXPECT_TRUE(back->sizes().IsNil());
    EXPECT_FALSE(back->previewTopDown());

    // A stored size that is no size entry is dropped; the rest is kept.
    for (const Value& odd : {Value("35"), Value(Foundation::ValueDictionary{{"value", Value("big")}}),
                             Value(Foundation::ValueArray{Value(35)})}) {
        // Only the selected size changes from pass to pass, so the other values must still be
        // there after reading: a bad size must not cost the user the rest of the settings.
        s->setSelectedSize(odd);
        const auto oddBytes = Foundation::KeyedArchiver::ArchivedData(Value(s));
        ASSERT_TRUE(oddBytes);
        const auto read = Foundation::UnarchivedObjectOfClass<BeadInfoUI>(*oddBytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->selectedSize().IsNil());
        // With no selected size there is nothing to read a number from, and the size is 0.
        EXPECT_EQ(read->size(), 0u);
        EXPECT_EQ(read->uuid(), "bead-a");
    }
}

// ---- the sheet ----------------------------------------------------------------------

constexpr const char* kRound = "bead-round";
constexpr const char* kStone = "bead-stone";
constexpr const char* kPearl = "bead-pearl";

// Sets up a folder with three beads, points the sheet at it and opens a parent window. Each test
// then starts a sheet with Begin and reads how it ended from code.
class DecorationsSheet : public Headless::HeadlessTest {
protected:
    DecorationsSheet()
    {
        // Copied into a string, because the text setlocale points to may be overwritten by the
        // next call.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The tests compare texts such as "5.5 mm" and type "7.2", which need a decimal point
        // whatever the machine's own locale is.
        std::setlocale(LC_NUMERIC, "C");
        // A domain of its own keeps the tests away from the user's real preferences.
        Application::Shared()->SetDefaultsDomain("com.skeinhub.decorations-test");
        // The sheet remembers its settings, so what an earlier test left behind would change which
        // bead is chosen here.
        Application::Shared()->Defaults()->RemoveValue(QorDecorationsWC::kDefaultsKey);
        EXPECT_TRUE(QorTest::WriteBeadPictures(folder, "beads"));
        // Written in the order 2, 0, 1.
        WriteBead("a.qorres", kStone, "Stone", ",\"displayOrder\":\"2\"", {20, 30}, 30, "");
        // The hot-fix tag is what gives this bead the stone size names checked in SizeChoices.
        WriteBead("b.qorres", kRound, "Round", ",\"displayOrder\":\"0\"", {15, 35, 50}, 50, ",\"tags\":{\"en\":\"round;hot-fix\"}");
        WriteBead("c.qorres", kPearl, "Pearl", ",\"displayOrder\":\"1\"", {40}, 40, "");
        QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});
        parent = Foundation::Make<Window>(Foundation::MakeRect(50, 50, 800, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~DecorationsSheet() override
    {
        // The settings and the locale are shared by the whole process, so both are put back for
        // the tests that follow.
        QorTest::InstallSettings({});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }

    // The order and extra arguments are ready pieces of JSON with their leading comma; an empty
    // one leaves the key out. Sizes are in tenths of a millimetre.
    void WriteBead(const std::string& file, const std::string& uuid, const std::string& name, const std::string& order,
                   std::vector<int> sizes, int defaultSize, const std::string& extra)
    {
        QorTest::WriteBeadDescriptor(folder, "beads/" + file, uuid, name, order, sizes, defaultSize, extra);
    }

    // Opens the sheet on the parent window. The prepare function runs before the sheet begins, so
    // settings made there stand in for remembered ones when the sheet chooses its bead and size.
    std::shared_ptr<QorDecorationsWC> Begin(const std::function<void(QorDecorationsWC&)>& prepare = {})
    {
        auto wc = Foundation::Make<QorDecorationsWC>();
        if (prepare)
            prepare(*wc);
        // The end code arrives here when the sheet closes: 1 for OK and 0 for Cancel.
        parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
        harness.RunUntilIdle();
        return wc;
    }
    // Reads the arranged objects, so the labels come in the order the user sees.
    static std::vector<std::string> Labels(QorDecorationsWC& wc)
    {
        std::vector<std::string> out;
        for (const auto& v : wc.arrCtrlCollection->ArrangedObjects())
            out.push_back(v.As<Bead>()->label());
        return out;
    }
    // Gives an empty list when the pop-up is gone or has no items.
    static std::vector<std::string> SizeTitles(QorDecorationsWC& wc)
    {
        std::vector<std::string> out;
        const auto popup = wc.sizePopUp.lock();
        for (size_t i = 0; popup && i < popup->NumberOfItems(); ++i)
            out.push_back(popup->ItemAtIndex(i)->Title());
        return out;
    }
    std::shared_ptr<Control> Button(QorDecorationsWC& wc, const std::string& title)
    {
        return harness.ControlWithTitle(*wc.GetWindow(), title);
    }

    QorTest::ScratchFolder folder;
    std::string m_locale;
    std::shared_ptr<Window> parent;
    // Neither OK nor Cancel gives -1, so finding it means the sheet has not ended yet.
    long code = -1;
};

TEST_F(DecorationsSheet, ListsTheBeadsByDisplayOrderWithThumbnails)
{
    auto wc = Begin();
    // The files were written as Stone, Round, Pearl with the orders 2, 0 and 1, so neither the
    // order of writing nor the file names can produce this list.
    EXPECT_EQ(Labels(*wc), (std::vector<std::string>{"Round", "Pearl", "Stone"}));
    for (const auto& v : wc->arrCtrlCollection->ArrangedObjects()) {
        const auto bead = v.As<Bead>();
        ASSERT_TRUE(bead->beadInfo());
        ASSERT_TRUE(bead->image()) << bead->label();
        EXPECT_EQ(bead->tooltip(), bead->label() + " tip");
    }
    // The new settings name no bead: the first is chosen, and its default size.
    EXPECT_EQ(wc->arrCtrlCollection->SelectionIndex(), 0u);
    EXPECT_EQ(wc->beadInfoUI()->uuid(), kRound);
    EXPECT_EQ(wc->beadInfoUI()->size(), 50u) << "100 is no size of the round bead";
    // The spacing follows the chosen size: 50 tenths are 5 mm, plus 0.5 mm.
    EXPECT_FLOAT_EQ(wc->beadInfoUI()->spacing(), 5.5f);
    ASSERT_TRUE(wc->beadInfoUI()->previewTopDown());
    ASSERT_TRUE(wc->beadInfoUI()->previewPerspective());
    // The view shows the very image held by the settings, not a copy of it.
    EXPECT_EQ(wc->previewTopDownView.lock()->Image(), wc->beadInfoUI()->previewTopDown());
    // The grid's selection has to follow the array controller's, as nobody has clicked here.
    EXPECT_TRUE(wc->collectionView.lock()->SelectionIndexes()->Contains(uint64_t(0)));
    wc->clickedCancel(nullptr);
    EXPECT_EQ(code, 0);
}

TEST_F(DecorationsSheet, ItemsWithoutAnOrderComeFirst)
{
    // The order key is written as text in the descriptor. One row has none, and another holds a
    // word in place of a number.
    const struct {
        const char* file;
        const char* order;
    } written[] = {{"two", ",\"displayOrder\":\"2\"\n"}, {"none", ""}, {"one", ",\"displayOrder\":\"1\"\n"},
                   {"text", ",\"displayOrder\":\"first\"\n"}, {"minus", ",\"displayOrder\":\"-4\"\n"}};
    QorSoftware::QorResources::ItemList items;
    for (const auto& w : written) {
        // The file name doubles as the UUID, so the sorted items can be told apart below.
        folder.write(std::string("order/") + w.file + ".qorres", QorTest::Descriptor("bead", w.file, w.file, {}, w.order));
        items.push_back(QorSoftware::QorResources::MakeItemFromPath(folder.wpath(std::string("order/") + w.file + ".qorres")));
    }
    // Sorts the list in place. Items without a usable order come before even -4, so a missing
    // order is not the same as 0. Between themselves, "none" and "text" keep the order they were
    // written in.
    QorDecorationsWC::SortByDisplayOrder(items);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->GetUUID());
    // An order that is no number counts as none.
    EXPECT_EQ(names, (std::vector<std::string>{"none", "text", "minus", "one", "two"}));
}

TEST_F(DecorationsSheet, BadResourcesAreLeftOutOrShownWithoutPicture)
{
    // The closing braces are missing, so this is not valid JSON.
    folder.write("beads/broken.qorres", "{\"qorres\":{\"UUID\":\"x\",\"type\":\"bead\"");
    // Without "defaultRGB" the description does not read.
    folder.write("beads/norgb.qorres", QorTest::Descriptor("bead", "no-rgb", "NoRgb", {}, ",\"defaultSize\":\"1\"\n"));
    // No picture exists for this UUID; the bead must still be listed, just without an image.
    WriteBead("d.qorres", "bead-nopic", "NoPicture", ",\"displayOrder\":\"5\"", {}, 0, "");
    // Takes the UUID of Pearl again with a higher order, so two entries match the remembered bead.
    WriteBead("e.qorres", kPearl, "PearlAgain", ",\"displayOrder\":\"7\"", {70}, 70, "");
    auto wc = Begin([](QorDecorationsWC& w) { w.beadInfoUI()->setUuid(kPearl); });
    const auto labels = Labels(*wc);
    // Three beads from the fixture and two from here. The broken file and the one without a colour
    // are left out without stopping the rest from loading.
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels, (std::vector<std::string>{"Round", "Pearl", "Stone", "NoPicture", "PearlAgain"}));
    // Of two beads with the remembered UUID the later one is chosen.
    EXPECT_EQ(wc->arrCtrlCollection->SelectionIndex(), 4u);
    for (const auto& v : wc->arrCtrlCollection->ArrangedObjects()) {
        if (v.As<Bead>()->label() == "NoPicture") {
            EXPECT_FALSE(v.As<Bead>()->image());
        }
    }
    wc->clickedCancel(nullptr);
}

TEST_F(DecorationsSheet, SizeChoices)
{
    // Round lists 15, 35 and 50, so a remembered 35 stays and keeps its spacing of 8 mm. Stone
    // lists 20 and 30, so 35 gives way to its default of 30 with 3 + 0.5 = 3.5 mm. In the last row
    // 70 is not one of Round's sizes, and its default of 50 is taken with 5.5 mm.
    const struct {
        const char* what;
        std::string uuid;
        BeadsElement element;
        uint32_t size;
        float spacing;
    } cases[] = {
        {"a remembered size of the bead stays, with its spacing", kRound, Element(35, 80, 0, 0, 0, 0, true, kRound), 35, 8.0f},
        {"otherwise the default size, spaced by size + 0.5 mm", kStone, Element(35, 80, 0, 0, 0, 0, true, kStone), 30, 3.5f},
        {"a default the bead does not list gives the first size", kRound, Element(70, 80, 0, 0, 0, 0, true, kRound), 50, 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto wc = Begin([&](QorDecorationsWC& w) { w.beadInfoUI()->setFromBeadsElement(c.element); });
        EXPECT_EQ(wc->beadInfoUI()->uuid(), c.uuid);
        EXPECT_EQ(wc->beadInfoUI()->size(), c.size);
        EXPECT_FLOAT_EQ(wc->beadInfoUI()->spacing(), c.spacing);
        wc->clickedCancel(nullptr);
        // Lets the closed sheet finish before the next one begins on the same parent window.
        harness.RunUntilIdle();
    }
    // The round hot-fix bead names its stone sizes after the millimetres.
    auto wc = Begin();
    EXPECT_EQ(SizeTitles(*wc), (std::vector<std::string>{"1.5 mm, SS 3-4, PP 7-10", "3.5 mm, SS 13-14, PP 25-28", "5 mm, SS 18-22"}));
    // The third entry is the 5 mm one, the bead's default size.
    EXPECT_EQ(wc->sizePopUp.lock()->IndexOfSelectedItem(), 2);
    wc->clickedCancel(nullptr);
}

TEST_F(DecorationsSheet, ABeadWithoutSizesOffersItsDefaultSize)
{
    // No list of sizes, only a default of 25. Without an entry made from it the pop-up would be
    // empty and the user could not see which size applies.
    WriteBead("d.qorres", "bead-plain", "Plain", ",\"displayOrder\":\"0\"", {}, 25, "");
    auto wc = Begin([](QorDecorationsWC& w) { w.beadInfoUI()->setUuid("bead-plain"); });
    ASSERT_EQ(wc->beadInfoUI()->uuid(), "bead-plain");
    const auto* sizes = wc->beadInfoUI()->sizes().Array();
    ASSERT_TRUE(sizes);
    // Asserted, so that a list of another length ends the test before the checks that build on it.
    ASSERT_EQ(sizes->size(), 1u);
    EXPECT_EQ(wc->beadInfoUI()->size(), 25u);
    EXPECT_EQ(SizeTitles(*wc), std::vector<std::string>{"2.5 mm"});
    EXPECT_EQ(wc->sizePopUp.lock()->IndexOfSelectedItem(), 0);
    wc->clickedCancel(nullptr);
}

TEST_F(DecorationsSheet, ExtremeSizesStayWithinTheElementsFields)
{
    // The two ends of a 16-bit size. The larger asks for a spacing of 6553.5 + 0.5 = 6554 mm,
    // which is 65540 tenths and more than the field can hold.
    WriteBead("d.qorres", "bead-huge", "Huge", ",\"displayOrder\":\"0\"", {0, 65535}, 65535, "");
    auto wc = Begin([](QorDecorationsWC& w) { w.beadInfoUI()->setUuid("bead-huge"); });
    ASSERT_EQ(wc->beadInfoUI()->uuid(), "bead-huge");
    EXPECT_EQ(wc->beadInfoUI()->size(), 65535u);
    const auto e = wc->beadInfoUI()->qh4BeadsElement();
    EXPECT_EQ(e.Size, 65535);
    EXPECT_EQ(e.Spacing, 65535) << "6554 mm does not fit: limited";
    const auto popup = wc->sizePopUp.lock();
    ASSERT_TRUE(popup->SelectItemAtIndex(0));
    // Selecting an item from code does not send the pop-up's action, so it is sent here as a
    // user's choice would do.
    popup->SendAction();
    EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement().Size, 0);
    // A size of 0 still gets the gap of half a millimetre, which is 5 tenths.
    EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement().Spacing, 5);
    wc->clickedCancel(nullptr);
}

TEST_F(DecorationsSheet, NoBeadResourcesLeaveTheSettingsAlone)
{
    // Points to a folder that was never written, so the sheet finds no beads at all.
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("none")}});
    auto wc = Begin();
    EXPECT_TRUE(wc->arrCtrlCollection->ArrangedObjects().empty());
    EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement(), BeadInfoUI::DefaultBeadsElement());
    EXPECT_TRUE(SizeTitles(*wc).empty());
    // With nothing to choose from, OK still ends the sheet in the normal way.
    wc->clickedOK(nullptr);
    EXPECT_EQ(code, 1);
}

TEST_F(DecorationsSheet, ApplyHandsTheSettingsToTheHostWhileTheSheetStaysOpen)
{
    auto wc = Begin();
    const auto apply = Button(*wc, "Apply");
    ASSERT_TRUE(apply);
    // Without a callback there is nobody to hand the settings to, so the button is disabled.
    EXPECT_FALSE(wc->canApply());
    EXPECT_FALSE(apply->IsEnabled());
    wc->clickedApply(nullptr); // nothing to call
    std::vector<BeadsElement> applied;
    // Set while the sheet is already open: the button has to notice the change and become enabled.
    wc->setApplyCallback([&](QorDecorationsWC& w) { applied.push_back(w.beadInfoUI()->qh4BeadsElement()); });
    EXPECT_TRUE(apply->IsEnabled());
    harness.Click(apply);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].BeadType, kRound);
    EXPECT_EQ(code, -1) << "the sheet stays open";
    // Still attached to its parent window, so Apply has not closed the sheet.
    EXPECT_TRUE(wc->GetWindow()->SheetParent());
    harness.Click(Button(*wc, "OK"));
    EXPECT_EQ(code, 1);
    // OK does not call the Apply callback as well; the host learns of it through the end code.
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(DecorationsSheet, OKWaitsForTheSpacingFieldToCommit)
{
    auto wc = Begin();
    const auto field = wc->spacingTF.lock();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->StringValue(), "5.5 mm");
    ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(field));
    // Command-A selects the old text, so that the typed digits replace "5.5 mm" and are not added
    // to it.
    harness.PressKey(0, kCommandKeyMask, "a");
    // Above the field's upper limit, so the commit that OK asks for is refused with an alert.
    harness.Type("25");
    int refusals = 0;
    // The answer has to be ready before the click, because the alert runs modally inside it.
    harness.AnswerModal([&](ModalRequest&) {
        ++refusals;
        return kAlertFirstButtonReturn;
    });
    harness.Click(Button(*wc, "OK"));
    harness.RunUntilIdle();
    // One alert for one click: the refusal must not be asked for again while the events run.
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(code, -1) << "the sheet stays open";
    // The refused edit is still open in the field, so the keys go there without making it first
    // responder again.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("7.2");
    harness.Click(Button(*wc, "OK"));
    EXPECT_EQ(code, 1);
    EXPECT_FLOAT_EQ(wc->beadInfoUI()->spacing(), 7.2f);
    // The default spacing of 10.5 mm, and a 12 mm bead's 12.5 mm, lie within the field's
    // limits: typed in, they commit (an alert here would fail the test unanswered).
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("none")}});
    for (const char* typed : {"10.5", "12.5"}) {
        // Reset because the sheet before ended with 1, which would hide a sheet that refuses to
        // close.
        code = -1;
        auto fresh = Begin();
        ASSERT_TRUE(fresh->GetWindow()->MakeFirstResponder(fresh->spacingTF.lock()));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(typed);
        harness.Click(Button(*fresh, "OK"));
        harness.RunUntilIdle();
        EXPECT_EQ(code, 1) << typed;
        EXPECT_FLOAT_EQ(fresh->beadInfoUI()->spacing(), std::stof(typed)) << typed;
    }
    // The first sheet's settings still hold 7.2 mm, so the later sheets worked on settings of
    // their own.
    EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement().Spacing, 72);
}

TEST_F(DecorationsSheet, RotationAndLineControlsFollowTheHost)
{
    // The host sets both flags before the sheet is shown, and the controls must come up in that
    // state.
    auto wc = Begin([](QorDecorationsWC& w) {
        w.setEnabledRotation(false);
        w.setEnabledLineOfDeco(true);
    });
    EXPECT_FALSE(wc->angleTF.lock()->IsEnabled());
    EXPECT_FALSE(std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*wc->GetWindow(), "rotationPopUp"))->IsEnabled());
    EXPECT_TRUE(wc->spacingTF.lock()->IsEnabled());
    // Changed while the sheet is open: the spacing field follows at once.
    wc->setEnabledLineOfDeco(false);
    EXPECT_FALSE(wc->spacingTF.lock()->IsEnabled());
    wc->clickedCancel(nullptr);
}

TEST_F(DecorationsSheet, StoredSettingsThatCannotBeReadAreDropped)
{
    auto* defaults = Application::Shared()->Defaults();
    // A well-formed archive of the wrong type, which gets past the decoding and has to be turned
    // down by its class.
    auto other = Foundation::KeyedArchiver::ArchivedData(Value(std::string("not the settings")));
    ASSERT_TRUE(other);
    // No bytes at all, a few bytes that are no archive, a long run of one letter, and the archive
    // of a plain string.
    const std::vector<std::vector<uint8_t>> stored = {
        {},
        {0x00, 0xFF, 0x13},
        std::vector<uint8_t>(10000, 'x'),
        *other,
    };
    std::vector<std::string> lines;
    // Catches the log lines, so that each rejected value can be seen to leave a message.
    Foundation::SetLogSinkForTesting([&](const std::string& line) { lines.push_back(line); });
    for (const auto& bytes : stored) {
        lines.clear();
        defaults->SetObject(QorDecorationsWC::kDefaultsKey, Value(bytes));
        // Making the controller is enough: it reads the stored settings without a sheet being
        // opened.
        auto wc = Foundation::Make<QorDecorationsWC>();
        EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement(), BeadInfoUI::DefaultBeadsElement());
        // Exactly one message for each value, as the list is emptied before every pass.
        EXPECT_EQ(lines.size(), 1u);
    }
    // Taken out again before the test ends, since the sink refers to the local list of lines.
    Foundation::SetLogSinkForTesting({});
}

// A user opens the sheet over the installed beads, picks a bead, a size and a colour,
// applies, ends with OK, and finds the same settings when the sheet opens again.
TEST_F(DecorationsSheet, ScenarioPickApplyOKAndReopen)
{
    // Declared outside the block, because the settings applied in the first sheet are compared
    // with those of the second.
    std::vector<BeadsElement> applied;
    {
        auto wc = Begin([&](QorDecorationsWC& w) {
            w.setApplyCallback([&](QorDecorationsWC& self) { applied.push_back(self.beadInfoUI()->qh4BeadsElement()); });
        });
        const auto grid = wc->collectionView.lock();
        ASSERT_TRUE(grid);
        // Ten points in from the item's corner, so the click lands inside the item. Index 2 is
        // Stone in display order.
        harness.ClickAt(grid, Foundation::Point{grid->FrameForItemAtIndex(2).origin.x + 10, grid->FrameForItemAtIndex(2).origin.y + 10});
        harness.RunUntilIdle();
        EXPECT_EQ(wc->beadInfoUI()->uuid(), kStone);
        EXPECT_EQ(SizeTitles(*wc), (std::vector<std::string>{"2 mm", "3 mm"}));
        // The choice is prepared before the click, as the pop-up's menu waits for its answer while
        // it is open.
        harness.AnswerContextMenu("2 mm");
        harness.Click(wc->sizePopUp.lock());
        EXPECT_EQ(wc->beadInfoUI()->size(), 20u);
        // Picking a size sets the spacing anew: 2 mm plus 0.5 mm.
        EXPECT_FLOAT_EQ(wc->beadInfoUI()->spacing(), 2.5f);
        harness.AnswerContextMenu("Fixed angle");
        harness.Click(harness.ViewWithIdentifier(*wc->GetWindow(), "rotationPopUp"));
        EXPECT_EQ(wc->beadInfoUI()->rotationMode(), 1);
        // Kept for comparison, because a new colour has to produce a new preview image.
        const auto before = wc->beadInfoUI()->previewTopDown();
        const auto well = wc->colourWell.lock();
        // Goes in as if the user had chosen the colour, so that the bound settings hear of it;
        // setting them directly would skip that path.
        well->SetObjectValueFromUser(Value(Foundation::Colour{0, 0.5, 1, 1}));
        // Blue 255 is in the high byte, green 0.5 gives 128 or 0x80, and red is 0.
        EXPECT_EQ(wc->beadInfoUI()->colorref(), 0xFF8000u);
        EXPECT_NE(wc->beadInfoUI()->previewTopDown(), before) << "the previews follow the colour";
        harness.Click(Button(*wc, "Apply"));
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].BeadType, kStone);
        EXPECT_EQ(applied[0].Size, 20);
        EXPECT_EQ(applied[0].Spacing, 25);
        EXPECT_EQ(applied[0].Colour, (QorSoftware::libQh4::Qh4Rgb{0, 128, 255}));
        // Fixed angle is rotation mode 1, which the element stores as not following the line.
        EXPECT_FALSE(applied[0].FollowLine);
        harness.Click(Button(*wc, "OK"));
        EXPECT_EQ(code, 1);
        // OK changes nothing more; what was applied is also what is kept.
        EXPECT_EQ(wc->beadInfoUI()->qh4BeadsElement(), applied[0]);
    }
    harness.RunUntilIdle();
    code = -1;
    // A new controller with nothing prepared, so the settings it shows can only come from what OK
    // stored.
    auto again = Begin();
    EXPECT_EQ(again->beadInfoUI()->uuid(), kStone);
    EXPECT_EQ(again->arrCtrlCollection->SelectionIndex(), 2u);
    // Compares the whole element, so the colour, rotation and spacing must have survived along
    // with the bead and its size.
    EXPECT_EQ(again->beadInfoUI()->qh4BeadsElement(), applied[0]);
    // The remembered 20 is found again in Stone's list, as its first entry.
    EXPECT_EQ(again->sizePopUp.lock()->IndexOfSelectedItem(), 0);
    again->clickedCancel(nullptr);
}

} // namespace
