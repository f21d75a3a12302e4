#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware::Qh4;
using QorSoftware::CommonTypes::PointI;

namespace {

CEmbSubDesign Sample()
{
    CEmbSubDesign d;
    d.SetType(EmbSubDesignType::AlignmentLast);
    d.SetHoopSide(EmbHoopSide::Second);
    d.SetGroupId("group");
    d.AddColourStitch(MakeSoldierBlue(), PointI{1, 2}, true, true);
    d.AddStitch(CEmbStitch(PointI{3, 4}, EmbStitchType::Trim, true, false));
    d.SetDesignText(EmbTextType::Notes, std::string("a note"));
    return d;
}

} // namespace

TEST(EmbSubDesignAdapterView, ReadsPassThroughToTheWrappedDesign)
{
    const CEmbSubDesign d = Sample();
    const EmbSubDesignAdapterView view(d);
    EXPECT_EQ(view.GetType(), EmbSubDesignType::AlignmentLast);
    EXPECT_EQ(view.GetHoopSide(), EmbHoopSide::Second);
    EXPECT_EQ(view.GetGroupId(), "group");
    EXPECT_EQ(view.GetStitchCount(), 2u);
    EXPECT_EQ(view.GetColourCount(), 1u);
    EXPECT_EQ(view.GetColour(0).colours, d.GetColour(0).colours);
    EXPECT_EQ(view.GetStitchAt(1).pt, (PointI{3, 4}));
    EXPECT_EQ(view.EnumerateTextTypes(), d.EnumerateTextTypes());
    EXPECT_EQ(view.GetDesignText(EmbTextType::Notes, {}), "a note");
    EXPECT_TRUE(view.HasTextType(EmbTextType::Notes));
    EXPECT_EQ(view.GetRecreationParams(), d.GetRecreationParams());
    std::vector<PointI> forward, backward, read;
    view.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        forward.push_back(s.pt);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    view.VisitStitchesR([&](const CEmbStitch& s, unsigned, unsigned) {
        backward.push_back(s.pt);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    auto reader = view.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        read.push_back(reader->GetCurrentItem().pt);
    EXPECT_EQ(forward, (std::vector<PointI>{{1, 2}, {3, 4}}));
    EXPECT_EQ(backward, (std::vector<PointI>{{3, 4}, {1, 2}}));
    EXPECT_EQ(read, forward);
}

TEST(EmbSubDesignAdapterView, WritesAndCloneThrowWithTheOperationsName)
{
    CEmbSubDesign d = Sample();
    EmbSubDesignAdapterView view(d);
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"SetType", [&] { view.SetType(EmbSubDesignType::Embroidery); }},
        {"SetHoopSide", [&] { view.SetHoopSide(EmbHoopSide::First); }},
        {"SetGroupId", [&] { view.SetGroupId("x"); }},
        {"ClearOtherData", [&] { view.ClearOtherData(); }},
        {"ClearStitchesAndColours", [&] { view.ClearStitchesAndColours(); }},
        {"AddColourStitch", [&] { view.AddColourStitch(MakeSoldierBlue(), PointI{}, true, true); }},
        {"AddStitch", [&] { view.AddStitch(CEmbStitch()); }},
        {"InsertStitchesAt", [&] { view.InsertStitchesAt(nullptr, 0, 0); }},
        {"InsertStitchesAt", [&] { view.InsertStitchesAt(std::vector<CEmbStitch>{}, std::vector<unsigned>{}); }},
        {"RemoveStitchesAt", [&] { view.RemoveStitchesAt(0, 1); }},
        {"RemoveStitchesAt", [&] { view.RemoveStitchesAt(std::vector<unsigned>{0}); }},
        {"SetStitchAt", [&] { view.SetStitchAt(CEmbStitch(), 0); }},
        {"PopLastStitch", [&] { view.PopLastStitch(); }},
        {"SetColourCount", [&] { view.SetColourCount(0); }},
        {"SetDesignText", [&] { view.SetDesignText(EmbTextType::Notes, {}); }},
        {"SetColour", [&] { view.SetColour(0, MakeSoldierBlue()); }},
        {"MutateStitches", [&] { view.MutateStitches({}); }},
        {"MutateStitchesR", [&] { view.MutateStitchesR({}); }},
        {"Clone", [&] { (void)view.Clone(); }},
        {"SetRecreationParams", [&] { view.SetRecreationParams(nullptr); }},
    };
    for (const auto& [name, write] : writes) {
        try {
            write();
            ADD_FAILURE() << name << " did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Not implemented - ") + name);
        }
    }
    // The design is untouched.
    EXPECT_EQ(d.GetStitchCount(), 2u);
    EXPECT_EQ(d.GetType(), EmbSubDesignType::AlignmentLast);
}
