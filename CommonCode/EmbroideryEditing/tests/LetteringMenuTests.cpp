/*
 * Checks the menu entries a lettering offers, how an entry leads back to an operation, and how
 * often drawing makes a bitmap. The lettering fills a builder with entries, and the data stored in
 * an entry is later handed to LaunchCommand, which carries out the operation found there. The
 * drawing test records the calls made on a draw context and compares them by name and order.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Supplies just what the base class requires. It handles no command itself, since the tests read
// the collected entries and call the lettering directly.
struct Builder : CContextMenuBuilder {
    std::wstring GetNameForMyObjectType(unsigned) override { return L"Running"; }
    bool LaunchCommand(CEmbroideryViewBase*, int32_t, optional<ContextMenuCommand>&) override { return false; }
};

// Only the top level is listed; entries inside a submenu do not show up here.
std::vector<std::wstring> Texts(const std::vector<CContextMenuBuilder::_Item>& items)
{
    std::vector<std::wstring> out;
    for (const auto& i : items)
        out.push_back(i.text);
    return out;
}

class LetteringMenu : public LetteringFonts::LetteringFolder {
protected:
    // The font id, envelope and letters are set before the stitches are made from them. EXPECT is
    // used because ASSERT returns without a value, which does not compile in a function that
    // returns a pointer.
    std::unique_ptr<CLettering> Make(LetterLib::EnvelopeValue envelope)
    {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope(envelope);
        l->SetLetters(L"Ab");
        EXPECT_TRUE(l->MakeStitches());
        return l;
    }
};

} // namespace

TEST_F(LetteringMenu, TopMostEntriesAloneAndGrouped)
{
    auto l = Make({0, false, 0});
    Builder alone;
    EXPECT_TRUE(l->BuildContextMenu(alone, false));
    // A separator first, then the two commands.
    EXPECT_EQ(Texts(alone.TopMostItems()), (std::vector<std::wstring>{L"", L"Edit Lettering", L"Fix as Stitches"}));
    // A horizontal envelope has no handle menu.
    Builder handles;
    EXPECT_FALSE(l->BuildHandlesContextMenu(handles));

    Builder grouped;
    EXPECT_TRUE(l->BuildContextMenu(grouped, true));
    // For a group the leading separator and the edit entry are gone, and combining takes their
    // place.
    EXPECT_EQ(Texts(grouped.TopMostItems()), (std::vector<std::wstring>{L"Combine Selected", L"Fix as Stitches"}));
    EXPECT_TRUE(grouped.MainItems().empty());

    // Data that is missing, or that holds no handle operation, counts as not handled and returns
    // false.
    EXPECT_FALSE(l->LaunchCommand(nullptr, {}, nullptr));
    EXPECT_FALSE(l->LaunchCommand(nullptr, {}, std::make_shared<LetterCommandData>(LetterCommandData{0u, {}})));
}

TEST_F(LetteringMenu, BlockEnvelopeHandleEntriesCarryTheirOperation)
{
    auto l = Make({22, true, 0});
    Builder b;
    ASSERT_TRUE(l->BuildHandlesContextMenu(b));
    const std::vector<LetterTracker::Operation> ops = l->GetTrackerOperations();
    ASSERT_FALSE(ops.empty());
    // Find the first item entry, in a submenu or not, and carry it out.
    std::shared_ptr<void> data;
    // Used as a stack, so the search begins with the last main entry and goes into its children
    // before the earlier ones. An entry that carries data for this lettering will do. The pointers
    // stay valid because the builder is not changed meanwhile.
    std::vector<const CContextMenuBuilder::_Item*> stack;
    for (const auto& i : b.MainItems())
        stack.push_back(&i);
    while (!stack.empty() && !data) {
        const auto* i = stack.back();
        stack.pop_back();
        if (i->userData && i->support == l.get())
            data = i->userData;
        for (const auto& c : i->children)
            stack.push_back(&c);
    }
    ASSERT_TRUE(data);
    // The data travels as a pointer to void, so this cast is unchecked. It relies on the handle
    // menu storing a LetterCommandData in each entry that names the lettering as its support.
    EXPECT_TRUE(static_cast<LetterCommandData*>(data.get())->handleOperation.has_value());
    EXPECT_TRUE(l->LaunchCommand(nullptr, {}, data));
    EXPECT_GT(l->GetStitchCount(), 0u);

    // Without a block envelope the same entry does nothing.
    l->SetLetterEnvelope({0, false, 0});
    EXPECT_FALSE(l->LaunchCommand(nullptr, {}, data));
}

TEST_F(LetteringMenu, DrawingMakesThePictureOnceAndHighlightLeavesTheColours)
{
    auto l = Make({0, false, 0});
    QorTest::CRecordingDrawContext dc;
    EXPECT_TRUE(l->Draw(dc));
    EXPECT_TRUE(l->Draw(dc));
    // Two draws give three calls: the bitmap is generated by the first and reused by the second.
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap", "DrawDesignBitmap"}));
    EXPECT_EQ(dc.calls[0].stitches, l->GetStitchCount());

    const std::string before = l->GetColour(0).serialNumber;
    EXPECT_TRUE(l->DesignColourHighLightOn(dc, 0));
    EXPECT_TRUE(l->IsHighLightOn());
    // Highlighting is a display state. It must neither replace the thread nor leave a colour
    // override, because overrides are saved with the lettering.
    EXPECT_EQ(l->GetColour(0).serialNumber, before);
    EXPECT_TRUE(l->ColourOverrides().empty());
    EXPECT_TRUE(l->DesignColourHighLightOff());
    EXPECT_FALSE(l->IsHighLightOn());

    // A context that gives no picture: nothing drawn, still true; an empty deferred function.
    QorTest::CRecordingDrawContext failing;
    failing.failBitmaps = true;
    EXPECT_TRUE(l->Draw(failing));
    EXPECT_FALSE(l->MakeDrawDesignFn(failing).draw);
}
