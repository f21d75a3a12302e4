// One editing session on the design list from start to finish: the shipped sample and a
// container made here with a lettering, beads and an object-file element are loaded, two
// designs are grouped, one is brought to the front, the lettering is fixed as stitches,
// and what is saved loads back the same, leaf by leaf.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

using Bytes = std::vector<unsigned char>;

std::string KindOf(IBaseElement& e)
{
    if (dynamic_cast<CLettering*>(&e))
        return "lettering";
    if (dynamic_cast<CMonogramElement*>(&e))
        return "monogram";
    if (dynamic_cast<CVodElement*>(&e))
        return "object";
    if (dynamic_cast<CBeads*>(&e))
        return "beads";
    if (dynamic_cast<CEmbroidery*>(&e))
        return "embroidery";
    return "other";
}

struct Thread {
    std::vector<Qh4::CEmbThread::RGB_Length> colours;
    std::string manufacturer, code;
    bool operator==(const Thread&) const = default;
};

struct Stitch {
    PointI at;
    Qh4::EmbStitchType type;
    bool operator==(const Stitch& o) const { return at == o.at && type == o.type; }
};

// What the user sees of a leaf. Group ids are new after every load, so a leaf names its
// group by the order in which groups first appear (0 for none).
struct Leaf {
    std::string kind;
    uint64_t stitchCount = 0;
    std::vector<Thread> threads;
    int group = 0;
    RectI bounds;
    std::vector<Stitch> stitches; // of the finished design, where they are sewn
    bool operator==(const Leaf&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Leaf& l)
{
    return out << l.kind << " stitches " << l.stitchCount << " threads " << l.threads.size() << " group " << l.group
               << " at (" << l.bounds.left << ", " << l.bounds.top << ", " << l.bounds.right << ", " << l.bounds.bottom
               << ")";
}

std::vector<Stitch> StitchesOf(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    std::vector<Stitch> out;
    if (design)
        design->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
            out.push_back({s.pt, s.stitchType});
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
    return out;
}

std::vector<Leaf> LeavesOf(const CDesignElementList& list)
{
    std::vector<Leaf> out;
    std::map<std::string, int> groups;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        Leaf leaf;
        leaf.kind = KindOf(*e);
        if (auto* info = dynamic_cast<IDesignInfoElement*>(e.get())) {
            leaf.stitchCount = info->GetStitchCount();
            for (unsigned long i = 0; i < info->GetColourCount(); ++i) {
                const auto t = info->GetColour(i);
                leaf.threads.push_back({t.colours, t.manufacturerName, t.serialNumber});
            }
        }
        const std::string id = e->GroupID();
        if (!id.empty())
            leaf.group = groups.emplace(id, int(groups.size()) + 1).first->second;
        leaf.bounds = e->GetDisplayRectangle();
        if (auto* design = dynamic_cast<IDesignElement*>(e.get()))
            leaf.stitches = StitchesOf(design->GetTemporaryFinishedDesign());
        out.push_back(std::move(leaf));
        return true;
    });
    return out;
}

void SelectOnly(CDesignElementList& list, const std::vector<std::shared_ptr<IBaseElement>>& entries)
{
    list.SetAllDesignsSelected(false);
    for (const auto& e : entries)
        e->SetSelected(true);
}

class DesignElementListScenario : public LetteringFonts::LetteringFolder {
protected:
    // A container with a mirrored lettering "Abc" of a test font, a line of beads and a
    // mirrored two-colour object-file element, each moved apart from the others.
    Bytes MadeContainer(std::vector<Leaf>& leaves)
    {
        // Font ids are kept in the container as 32 hexadecimal digits.
        const char fontUUID[] = "0f0f0f0f111122223333444444444447";
        FontFixtures::WriteFontItem(m_root / "Fonts", "Script", "Scenario Font", fontUUID, LetteringFonts::AbcFont());
        auto lettering = CLettering::CreateElement();
        EXPECT_TRUE(lettering->SetUUID(Utf8ToUtf16(fontUUID), CLettering::FontLettering));
        lettering->SetLetterEnvelope({0, false, 0});
        lettering->SetLetters(L"Abc");
        EXPECT_TRUE(lettering->MakeStitches());
        lettering->Offset(1500, 300, false);
        lettering->SetFlipLeftRight(true);
        auto beads = CBeads::CreateElement();
        beads->AddBeadsLine(QorTest::TestBeadSettings(), {{-600, 900}, {-300, 900}}, {1, 1});
        auto vod = std::make_shared<CVodElement>();
        EXPECT_TRUE(vod->Base().InitializeFromVodFileBytes(QorTest::TwoColourVod("vod notes", "vod settings")));
        vod->Offset(400, -700, false);
        vod->SetFlipLeftRight(true);

        CDesignElementList made;
        made.Add(std::shared_ptr<IBaseElement>(std::move(lettering)));
        made.Add(std::shared_ptr<IBaseElement>(std::move(beads)));
        made.Add(vod);
        leaves = LeavesOf(made);
        Bytes bytes;
        EXPECT_FALSE(made.Save(bytes, nullptr, nullptr));
        return bytes;
    }

    void Load(CDesignElementList& list, const Bytes& bytes, const std::wstring& name)
    {
        std::shared_ptr<libQh4::Hoop> hoop;
        std::shared_ptr<libQh4::Background> background;
        const auto result = list.Load(bytes, name, {0, 0}, hoop, background, true, false);
        ASSERT_TRUE(result.Succeeded()) << Utf16ToUtf8(GetDesignElementListErrorValues(result)->message);
    }
};

} // namespace

TEST_F(DesignElementListScenario, SampleAndMadeDesignsGroupedReorderedFixedSavedAndReloaded)
{
    CDesignElementList list;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    const auto sample = list.Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), {0, 0}, hoop, background,
                                  true, false);
    ASSERT_TRUE(sample.Succeeded()) << Utf16ToUtf8(GetDesignElementListErrorValues(sample)->message);
    ASSERT_EQ(list.GetCount(), 1u);
    std::vector<Leaf> madeLeaves;
    const Bytes made = MadeContainer(madeLeaves);
    ASSERT_NO_FATAL_FAILURE(Load(list, made, L"made.qh4"));
    ASSERT_EQ(list.GetCount(), 4u);
    const auto flower = list.GetAt(0), lettering = list.GetAt(1), beads = list.GetAt(2), vod = list.GetAt(3);
    ASSERT_EQ(KindOf(*flower), "embroidery");
    ASSERT_EQ(KindOf(*lettering), "lettering");
    ASSERT_EQ(KindOf(*beads), "beads");
    ASSERT_EQ(KindOf(*vod), "object");
    const auto loaded = LeavesOf(list);
    // Each made element comes back as itself, sewn where it was, mirrored where it was.
    ASSERT_EQ(loaded.size(), 4u);
    for (size_t i = 0; i < madeLeaves.size(); ++i) {
        SCOPED_TRACE(madeLeaves[i].kind);
        EXPECT_GT(madeLeaves[i].threads.size(), 0u);
        EXPECT_EQ(loaded[i + 1], madeLeaves[i]);
    }
    EXPECT_TRUE(dynamic_cast<CLettering&>(*lettering).IsFlipLeftRight());
    EXPECT_GT(loaded[0].stitchCount, 0u);

    // The flower and the object-file element become one group where the flower stood.
    SelectOnly(list, {flower, vod});
    list.GroupSelectedDesigns();
    ASSERT_EQ(list.GetCount(), 3u);
    auto* group = dynamic_cast<CGroupElement*>(list.GetAt(0).get());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1), lettering);
    EXPECT_EQ(list.GetAt(2), beads);

    // The lettering to the front, past the beads.
    SelectOnly(list, {lettering});
    list.MoveForwards(true);
    EXPECT_EQ(list.GetAt(1), beads);
    EXPECT_EQ(list.GetAt(2), lettering);

    // A group without a monogram has nothing to fix.
    const auto beforeFixing = LeavesOf(list);
    list.FixMonogramDesignsAsStitches(list.GetAt(0));
    EXPECT_EQ(LeavesOf(list), beforeFixing);

    // Fixed as stitches: a plain design sewn exactly where the lettering was.
    const auto letteringStitches =
        StitchesOf(dynamic_cast<CLettering&>(*lettering).GetTemporaryFinishedDesign());
    ASSERT_FALSE(letteringStitches.empty());
    ASSERT_TRUE(list.CovertToDesigns(true));
    ASSERT_EQ(list.GetCount(), 3u);
    const auto fixed = list.GetAt(2);
    EXPECT_EQ(KindOf(*fixed), "embroidery");
    EXPECT_TRUE(fixed->IsSelected(AnySelected));

    const auto edited = LeavesOf(list);
    ASSERT_EQ(edited.size(), 4u);
    // Leaves in their new order, each what it was when loaded.
    const std::vector<std::pair<size_t, int>> from{{0, 1}, {3, 1}, {2, 0}, {1, 0}}; // loaded leaf, group
    for (size_t i = 0; i < from.size(); ++i) {
        SCOPED_TRACE(i);
        Leaf expected = loaded[from[i].first];
        expected.group = from[i].second;
        if (expected.kind == "lettering")
            expected.kind = "embroidery";
        EXPECT_EQ(edited[i], expected);
    }
    EXPECT_TRUE(edited[3].stitches == letteringStitches);

    Bytes saved;
    ASSERT_FALSE(list.Save(saved, hoop, background));
    CDesignElementList back;
    ASSERT_NO_FATAL_FAILURE(Load(back, saved, L"scenario.qh4"));
    const auto reloaded = LeavesOf(back);
    ASSERT_EQ(reloaded.size(), edited.size());
    for (size_t i = 0; i < edited.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reloaded[i], edited[i]);
    }
    ASSERT_EQ(back.GetCount(), 3u);
    auto* groupBack = AsContainer(back.GetAt(0));
    ASSERT_TRUE(groupBack);
    auto* vodBack = dynamic_cast<CVodElement*>(groupBack->GetAt(1).get());
    ASSERT_TRUE(vodBack);
    EXPECT_EQ(vodBack->GetDesignNotes(), L"vod notes");
    EXPECT_EQ(vodBack->GetDesignSettings(), L"vod settings");
    EXPECT_TRUE(vodBack->IsFlipLeftRight());
}
