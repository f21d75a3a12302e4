#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/DecorationTestSupport.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbPearlParam;
using Qh4::RecreationParams::CEmbYarnParam;
using Qh4::RecreationParams::YarnOrPearlObject;
using QorTest::CRecordingDrawContext;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr auto kWarning = ECreateFinishedElementWarning::LinesNotInNormalForm;

ExtendedEnum Tool(eEditingTools t) { return ExtendedEnum(t); }

std::unique_ptr<CYarnPearlElementBase> Make(bool yarn)
{
    if (yarn)
        return std::make_unique<CYarnElement>();
    return std::make_unique<CPearlElement>();
}

CYarnPearlProperties Props(uint16_t width, uint8_t red = 200, uint8_t green = 40, uint8_t blue = 10)
{
    return CYarnPearlProperties{red, green, blue, width};
}

// A straight line from (0, 0) to (300, 0): sewn as yarn, and as 2 mm pearls.
void AddStraight(CYarnPearlElementBase& e, int y = 0, uint16_t width = 20)
{
    e.AddLine(Props(width), {{0, y}, {300, y}}, {1, 1});
}

// Pearls cannot turn this corner.
void AddRightAngle(CYarnPearlElementBase& e)
{
    e.AddLine(Props(20), {{0, 400}, {200, 400}, {200, 600}}, {1, 1, 1});
}

// A second line across the straight one.
void AddCrossing(CYarnPearlElementBase& e) { e.AddLine(Props(20), {{150, -150}, {150, 150}}, {1, 1}); }

std::vector<YarnOrPearlObject> RecordLines(const CYarnPearlElementBase& e)
{
    const auto record = e.GetRecreationParameters();
    if (const auto* y = dynamic_cast<const CEmbYarnParam*>(record.get()))
        return *y->yarnPearl.GetObjects();
    if (const auto* p = dynamic_cast<const CEmbPearlParam*>(record.get()))
        return *p->yarnPearl.GetObjects();
    return {};
}

PointF DesignPoint(const CYarnPearlElementBase& e, size_t line, size_t point)
{
    const auto p = RecordLines(e).at(line).points.at(point);
    return PointF{p.x, p.y};
}

void ExpectPoint(PointF p, float x, float y, const std::string& what, float tolerance = 1e-2f)
{
    EXPECT_NEAR(p.x, x, tolerance) << what;
    EXPECT_NEAR(p.y, y, tolerance) << what;
}

bool SameThread(const Qh4::CEmbThread& a, const Qh4::CEmbThread& b)
{
    return a.colours == b.colours && a.manufacturerName == b.manufacturerName && a.serialNumber == b.serialNumber &&
           a.nickName == b.nickName;
}

size_t ColourChanges(const Qh4::IEmbSubDesign& d)
{
    size_t n = 0;
    for (size_t i = 0; i < d.GetStitchCount(); ++i)
        n += d.GetStitchAt(unsigned(i)).stitchType == Qh4::EmbStitchType::ColourChange ? 1 : 0;
    return n;
}

} // namespace

// ---- state, identity and cloning ----------------------------------------------------

TEST(YarnPearlElement, NewElementsAreEmptyDisabledAndOutsideTheHoop)
{
    for (bool yarn : {true, false}) {
        SCOPED_TRACE(yarn ? "yarn" : "pearls");
        auto e = Make(yarn);
        EXPECT_FALSE(e->IsSelected(AnySelected));
        EXPECT_FALSE(e->IsEnabled());
        EXPECT_EQ(e->IsInHoop(), IBaseElement::OutsideHoop);
        EXPECT_EQ(e->GroupID(), "");
        EXPECT_EQ(e->GetRotate(), AffineTransform{});
        EXPECT_EQ(e->GetScale(), AffineTransform{});
        EXPECT_EQ(e->GetRotatePoint(), (PointF{0, 0}));
        EXPECT_EQ(e->LineCount(), 0u);
        EXPECT_EQ(dynamic_cast<IYarnPearlElementBaseDelegate&>(*e).IsYarnNotPearl(), yarn);
        EXPECT_EQ(e->GetSizeMode(), IResizableDesignElement::NoSizeMode);
        EXPECT_FALSE(e->IsProportionalOnly());
        EXPECT_TRUE(e->IsSettingsEditable());
        EXPECT_EQ(e->GetNbOfApplique(), 0u);
        EXPECT_FALSE(e->CanEditApplique());
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{-1, -1, 1, 1}));
        EXPECT_EQ(e->GetDisplayRectangle(), (RectI{-1, -1, 1, 1}));
        EXPECT_EQ(e->GetRecreationParameters(), nullptr);
        EXPECT_EQ(e->GetStitchCount(), 0u);
        EXPECT_EQ(e->GetColourCount(), 0u);
        EXPECT_TRUE(SameThread(e->GetColour(0), Qh4::CEmbThread{}));
        // Nothing to sew: the empty design is stored with the warning.
        const auto warnings = e->CreateFinishedElement();
        EXPECT_TRUE(warnings.Has(kWarning));
        EXPECT_EQ(e->GetSourceDesign()->GetStitchCount(), 0u);
        EXPECT_TRUE(e->CompleteFinishedElementForSaving().Empty());
    }
}

TEST(YarnPearlElement, EveryChangeMakesANewStateAndLeavesTheOldOneAlone)
{
    auto e = Make(true);
    AddStraight(*e);
    const auto before = e->GetState();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"group", [&] { e->SetGroupID("g"); }},
        {"enabled", [&] { e->SetEnabled(false); }},
        {"in hoop", [&] { e->SetInHoop(IBaseElement::InHoop); }},
        {"notes", [&] { e->SetDesignNotes(L"n"); }},
        {"settings", [&] { e->SetDesignSettings(L"s"); }},
        {"same value again", [&] { e->SetDesignSettings(L"s"); }},
        {"move", [&] { e->Offset(5, 5, false); }},
    };
    for (const auto& [what, change] : changes) {
        const auto held = e->GetState();
        change();
        EXPECT_NE(e->GetState(), held) << what;
    }
    EXPECT_EQ(before->groupId, "");
    EXPECT_EQ(before->notes, L"");
    EXPECT_EQ(before->placement, AffineTransform{});
    // Only a change of the lines copies them.
    EXPECT_EQ(e->GetState()->lines, before->lines);
    e->SetScale(2, 2);
    EXPECT_NE(e->GetState()->lines, before->lines);
    EXPECT_EQ(before->lines->at(0).points.at(1).x, 300.0f);
}

TEST(YarnPearlElement, SelectingEnablesAndRecentresTheRotationPoint)
{
    auto e = Make(false);
    AddStraight(*e);
    e->SetEnabled(false);
    e->SetSelected(false);
    EXPECT_FALSE(e->IsSelected(AllSelected));
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_EQ(e->GetRotatePoint(), (PointF{150, 0}));
    e->SetSelected(true);
    EXPECT_TRUE(e->IsSelected(AnySelected));
}

TEST(YarnPearlElement, ClonesShareTheLinesButAreElementsOfTheirOwn)
{
    for (bool deep : {false, true}) {
        auto e = Make(false);
        AddStraight(*e);
        e->SetGroupID("g1");
        e->SetHoopSide(Qh4::EmbHoopSide(1));
        const auto sourceState = e->GetState();
        auto clone = e->Clone(deep);
        auto* c = dynamic_cast<CPearlElement*>(clone.get());
        ASSERT_NE(c, nullptr);
        // A clone that becomes a second element in the list must not answer to the
        // source's id.
        EXPECT_NE(c->UniqueID(), e->UniqueID());
        EXPECT_EQ(c->GetState()->lines, sourceState->lines);
        EXPECT_EQ(c->GetState()->finishedDesign, sourceState->finishedDesign);
        EXPECT_EQ(c->GroupID(), "g1");
        EXPECT_EQ(c->GetHoopSide(), Qh4::EmbHoopSide(1));
        c->SetGroupID("g2");
        c->SetHoopSide(Qh4::EmbHoopSide::First);
        AddStraight(*c, 100);
        EXPECT_EQ(e->GroupID(), "g1");
        EXPECT_EQ(e->GetHoopSide(), Qh4::EmbHoopSide(1));
        EXPECT_EQ(e->GetState(), sourceState);
        EXPECT_EQ(e->LineCount(), 1u);
        EXPECT_EQ(c->LineCount(), 2u);
    }
}

TEST(YarnPearlElement, TheListMakesEmptyElementsOrOnesWithASourcesLook)
{
    const auto fresh = CDesignElementList::CreateYarnElement(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->LineCount(), 0u);
    EXPECT_NE(fresh->UniqueID(), CDesignElementList::CreateYarnElement(nullptr)->UniqueID());

    std::shared_ptr<CYarnPearlElementBase> source = CDesignElementList::CreateYarnElement(nullptr);
    for (int y : {0, 100, 200})
        AddStraight(*source, y);
    source->SetDesignNotes(L"notes");
    source->SetDesignSettings(L"settings");
    source->SetGroupID("group");
    source->SetSelected(true);
    source->SetInHoop(IBaseElement::InHoop);
    source->Offset(40, 30, false);
    source->CalculateRotation(0.5f, nullptr);
    source->OffsetRotatePoint(3, 4);
    source->FlipLeftToRight(true);
    source->GetSourceDesign();
    const auto made = CDesignElementList::CreateYarnElement(source);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LineCount(), 0u);
    EXPECT_EQ(made->GetDesignNotes(), L"");
    EXPECT_EQ(made->GetDesignSettings(), L"");
    EXPECT_EQ(made->GroupID(), "");
    EXPECT_EQ(made->GetTransform(), AffineTransform{});
    EXPECT_NE(made->UniqueID(), source->UniqueID());
    EXPECT_TRUE(made->IsSelected(AnySelected));
    EXPECT_TRUE(made->IsEnabled());
    EXPECT_EQ(made->IsInHoop(), IBaseElement::InHoop);
    EXPECT_EQ(made->GetRotatePoint(), source->GetRotatePoint());
    EXPECT_TRUE(made->IsFlipLeftRight());
    // The source's design was of lines the new element does not have.
    EXPECT_EQ(made->GetState()->finishedDesign, nullptr);
    EXPECT_EQ(source->LineCount(), 3u);

    const auto pearls = CDesignElementList::CreatePearlElement(nullptr);
    ASSERT_NE(pearls, nullptr);
    EXPECT_FALSE(pearls->IsYarn());
    // A source of the other kind gives a plain new element of the kind asked for.
    const auto other = CDesignElementList::CreatePearlElement(source);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsSelected(AnySelected));
}

// ---- finished design and record ------------------------------------------------------

TEST(YarnPearlElement, EachLineIsOneColourBlockWithTheElementsTexts)
{
    for (bool yarn : {true, false}) {
        SCOPED_TRACE(yarn ? "yarn" : "pearls");
        auto e = Make(yarn);
        AddStraight(*e, 0);
        e->AddLine(Props(40, 1, 2, 3), {{0, 300}, {300, 300}}, {1, 1});
        e->SetGroupID("grp");
        e->SetDesignNotes(L"note");
        e->SetDesignSettings(L"set");
        const auto warnings = e->CreateFinishedElement();
        EXPECT_TRUE(warnings.Empty());
        const auto d = e->GetSourceDesign();
        ASSERT_GT(d->GetStitchCount(), 4u);
        EXPECT_EQ(d->GetStitchCount(), e->GetStitchCount());
        EXPECT_EQ(ColourChanges(*d), 2u);
        EXPECT_EQ(d->GetColourCount(), 2u);
        EXPECT_TRUE(SameThread(d->GetColour(1), e->GetColour(1)));
        EXPECT_EQ(d->GetGroupId(), "grp");
        EXPECT_EQ(d->GetDesignText(Qh4::EmbTextType::Notes, {}), "note");
        EXPECT_EQ(d->GetDesignText(Qh4::EmbTextType::Settings, {}), "set");
        ASSERT_NE(d->GetRecreationParams(), nullptr);
        EXPECT_EQ(yarn, dynamic_cast<const CEmbYarnParam*>(d->GetRecreationParams().get()) != nullptr);
        EXPECT_EQ(!yarn, dynamic_cast<const CEmbPearlParam*>(d->GetRecreationParams().get()) != nullptr);
    }
}

TEST(YarnPearlElement, ThreadOfALineFollowsKindAndPearlSize)
{
    struct Case {
        bool yarn;
        uint16_t width;
        Qh4::EmbellishmentThreadType thread;
    };
    const Case cases[] = {
        {true, 20, Qh4::EmbellishmentThreadType::Yarn},
        {true, 40, Qh4::EmbellishmentThreadType::Yarn},
        {false, 20, Qh4::EmbellishmentThreadType::Beads2mm},
        {false, 19, Qh4::EmbellishmentThreadType::Beads4mm},
        {false, 40, Qh4::EmbellishmentThreadType::Beads4mm},
    };
    for (const auto& c : cases) {
        auto e = Make(c.yarn);
        e->AddLine(Props(c.width, 9, 8, 7), {{0, 0}, {300, 0}}, {1, 1});
        EXPECT_TRUE(SameThread(e->GetColour(0), Qh4::MakeEmbellishmentThread(c.thread, 9, 8, 7))) << c.width;
        EXPECT_TRUE(SameThread(e->GetColour(1), Qh4::CEmbThread{}));
        e->SetColour(0, Qh4::CEmbThread{});
        EXPECT_TRUE(SameThread(e->GetColour(0), Qh4::MakeEmbellishmentThread(c.thread, 9, 8, 7)));
    }
}

TEST(YarnPearlElement, CrossingPearlLinesAreStoredInTheRelaxedFormWithWarningOne)
{
    auto e = Make(false);
    AddStraight(*e);
    AddCrossing(*e);
    e->SetGroupID("g");
    EXPECT_EQ(e->GetTemporaryFinishedDesignC(true)->GetStitchCount(), 0u);
    EXPECT_EQ(e->GetTemporaryFinishedDesignC(true)->GetGroupId(), "");
    const auto warnings = e->CreateFinishedElement();
    EXPECT_TRUE(warnings.Has(kWarning));
    EXPECT_EQ(warnings.Values().size(), 1u);
    const auto d = e->GetSourceDesign();
    EXPECT_EQ(ColourChanges(*d), 2u);
    EXPECT_EQ(d->GetStitchCount(), e->GetStitchCount());
    EXPECT_EQ(d->GetGroupId(), "g");
    EXPECT_NE(d->GetRecreationParams(), nullptr);
    // Yarn lines may cross.
    auto y = Make(true);
    AddStraight(*y);
    AddCrossing(*y);
    EXPECT_TRUE(y->CreateFinishedElement().Empty());
}

TEST(YarnPearlElement, APearlLineThatCannotBePlacedEndsTheNormalFormAndIsMarkedInTheRelaxedOne)
{
    auto e = Make(false);
    AddStraight(*e);
    AddRightAngle(*e);
    e->SetGroupID("g");
    auto first = Make(false);
    AddStraight(*first);
    const size_t firstStitches = first->GetTemporaryFinishedDesignC(true)->GetStitchCount();
    const auto normal = e->GetTemporaryFinishedDesignC(true);
    EXPECT_EQ(normal->GetStitchCount(), firstStitches);
    EXPECT_EQ(normal->GetGroupId(), "");
    // Stitches exist, so there is no warning and the normal form is stored.
    EXPECT_TRUE(e->CreateFinishedElement().Empty());
    // The relaxed form keeps the first line and puts the red marker after it, rather
    // than letting the marker wipe out what came before.
    const auto relaxed = e->GetTemporaryFinishedDesignC(false);
    ASSERT_GT(relaxed->GetStitchCount(), firstStitches);
    ASSERT_EQ(relaxed->GetColourCount(), 2u);
    EXPECT_TRUE(SameThread(relaxed->GetColour(0), e->GetColour(0)));
    ASSERT_FALSE(relaxed->GetColour(1).colours.empty());
    EXPECT_EQ(relaxed->GetColour(1).colours[0].rgb, 0x0000E1u);
    EXPECT_EQ(relaxed->GetGroupId(), "g");
    // The line that fails counts no stitches.
    EXPECT_EQ(e->GetStitchCount(), firstStitches);
}

TEST(YarnPearlElement, RecordsHoldDesignCoordinatesAndRoundTripThroughTheContainer)
{
    for (bool yarn : {true, false}) {
        SCOPED_TRACE(yarn ? "yarn" : "pearls");
        auto e = Make(yarn);
        AddStraight(*e);
        e->AddLine(Props(40, 10, 20, 30), {{0, 300}, {100, 350}, {200, 300}, {300, 350}}, {1, 0, 0, 1});
        e->Offset(-50, 25, false);
        e->CalculateRotation(kPi / 2, nullptr);
        const auto expected = RecordLines(*e);
        ASSERT_EQ(expected.size(), 2u);
        const auto loaded = QorTest::SaveAndLoad(*e);
        ASSERT_TRUE(loaded);
        auto back = Make(yarn);
        const uint64_t id = back->UniqueID();
        ASSERT_TRUE(back->SetRecreationParameters(loaded->GetRecreationParams()));
        EXPECT_NE(back->UniqueID(), id);
        EXPECT_EQ(back->GetTransform(), AffineTransform{});
        EXPECT_EQ(back->GetLines(), expected);
        EXPECT_EQ(back->GetSourceDesign()->GetStitchCount(), loaded->GetStitchCount());
        // The other kind refuses the record and stays as it was.
        auto wrong = Make(!yarn);
        AddStraight(*wrong);
        const auto state = wrong->GetState();
        EXPECT_FALSE(wrong->SetRecreationParameters(loaded->GetRecreationParams()));
        EXPECT_EQ(wrong->GetState(), state);
    }
}

TEST(YarnPearlElement, RecordsWithoutUsableLinesAreRefused)
{
    auto e = Make(true);
    AddStraight(*e);
    const auto state = e->GetState();
    auto noObjects = std::make_shared<CEmbYarnParam>();
    auto emptyList = std::make_shared<CEmbYarnParam>();
    emptyList->yarnPearl.SetObjects({});
    auto corrupt = std::make_shared<CEmbYarnParam>();
    corrupt->yarnPearl.objectCount = 3;
    corrupt->yarnPearl.objectData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
    const std::shared_ptr<const libQh4::RecreationParameters> records[] = {
        nullptr, noObjects, emptyList, corrupt, std::make_shared<Qh4::RecreationParams::CEmbRibbonParam>()};
    for (const auto& r : records) {
        EXPECT_FALSE(e->SetRecreationParameters(r));
        EXPECT_EQ(e->GetState(), state);
    }
}

TEST(YarnPearlElement, NotesForSavingGoIntoACopyOfTheFinishedDesign)
{
    auto e = Make(true);
    AddStraight(*e);
    e->CreateFinishedElement();
    const auto before = e->GetSourceDesign();
    e->SetDesignNotes(L"later");
    e->CreateNotesForSaving();
    const auto after = e->GetSourceDesign();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetDesignText(Qh4::EmbTextType::Notes, {}), "later");
    EXPECT_EQ(before->GetDesignText(Qh4::EmbTextType::Notes, {}), "");
}

TEST(YarnPearlElement, MergingAppendsTheOtherLinesInDesignCoordinates)
{
    auto a = Make(false);
    AddStraight(*a);
    a->SetDesignNotes(L"first");
    auto b = Make(false);
    for (int i = 0; i < 5; ++i)
        b->AddLine(Props(20, uint8_t(i)), {{0, 100 * (i + 1)}, {300, 100 * (i + 1)}}, {1, 1});
    b->SetDesignNotes(L"second");
    b->Offset(10, 20, false);
    const auto expected = RecordLines(*b);
    EXPECT_FALSE(a->Merge(Make(false).get(), true));
    EXPECT_FALSE(a->Merge(nullptr, true));
    EXPECT_EQ(a->LineCount(), 1u);
    ASSERT_TRUE(a->Merge(b.get(), true));
    ASSERT_EQ(a->LineCount(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(a->GetLines()[i + 1].red, i);
        EXPECT_EQ(a->GetLines()[i + 1].points, expected[i].points);
    }
    const std::wstring notes = a->GetDesignNotes();
    EXPECT_NE(notes.find(L"first"), std::wstring::npos);
    EXPECT_NE(notes.find(L"second"), std::wstring::npos);
    EXPECT_EQ(b->LineCount(), 5u);
}

TEST(YarnPearlElement, ContextMenuOffersOneEntry)
{
    for (bool several : {true, false}) {
        auto e = Make(true);
        QorTest::CTestMenuBuilder builder;
        EXPECT_TRUE(e->BuildContextMenu(builder, several));
        ASSERT_EQ(builder.TopMostItems().size(), 1u);
        const auto& item = builder.TopMostItems()[0];
        EXPECT_EQ(item.command, several ? ContextMenuCommand::CombineSelected : ContextMenuCommand::ShowProperties);
        EXPECT_EQ(item.text, several ? L"Combine Selected" : L"Properties");
        EXPECT_FALSE(e->LaunchCommand(nullptr, item.command, nullptr));
    }
}

// ---- placement -----------------------------------------------------------------------

TEST(YarnPearlElement, RectanglesOfPointsAndOfStitches)
{
    auto e = Make(true);
    e->AddLine(Props(40), {{0, 0}, {300, 0}}, {1, 1});
    e->AddLine(Props(40), {{-20, 500}}, {1});
    // The one-point line counts for the points only.
    EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{-20, 0, 300, 500}));
    const RectI shown = e->GetDisplayRectangle();
    EXPECT_EQ(shown.top, -20);
    EXPECT_EQ(shown.bottom, 20);
    EXPECT_LE(shown.left, 0);
    EXPECT_GE(shown.right, 300);
    const RectI stitches = e->GetDisplayStitchesRectangle();
    EXPECT_EQ(stitches, Qh4::GetBounds(*e->GetTemporaryFinishedDesignC(false), Qh4::EGetBounds::Stitches));
    EXPECT_EQ(e->GetRectangleForInHoopTest(), stitches);
    EXPECT_EQ(e->GetRealSizeDesignRectangle(), stitches);
}

TEST(YarnPearlElement, RotationTurnsThePlacementAboutTheCentre)
{
    auto e = Make(true);
    AddStraight(*e);
    const auto state = e->GetState();
    EXPECT_FALSE(e->CalculateRotation(5e-9f, nullptr));
    EXPECT_EQ(e->GetState(), state);
    e->SetPosition(100, 0);
    PointF origin{0, 0};
    ASSERT_TRUE(e->CalculateRotation(kPi / 2, &origin));
    ExpectPoint(e->GetPosition(), 0, 100, "translation");
    EXPECT_NEAR(e->GetRotationRadians(), kPi / 2, 1e-6f);
    // An absolute angle recentres even a point the user placed.
    e->SetRotateAngle(0.3f, nullptr);
    e->OffsetRotatePoint(7, 7);
    e->SetRotateAngle(0.0f, nullptr);
    EXPECT_NEAR(e->GetRotationRadians(), 0.0f, 1e-6f);
    EXPECT_FALSE(e->GetState()->rotationPointMoved);
    const RectI u = e->GetUnderlyingDesignRectangle();
    const PointF a = e->GetTransform().Apply(PointF{float(u.left), float(u.top)});
    const PointF b = e->GetTransform().Apply(PointF{float(u.right), float(u.bottom)});
    ExpectPoint(e->GetRotatePoint(), (a.x + b.x) / 2, (a.y + b.y) / 2, "centre");
}

TEST(YarnPearlElement, AUserPlacedRotationPointStaysWhenTheElementMoves)
{
    auto e = Make(true);
    AddStraight(*e);
    e->OffsetRotatePoint(10, 20);
    const PointF placed = e->GetRotatePoint();
    e->Offset(100, 100, false);
    EXPECT_EQ(e->GetRotatePoint(), placed);
    EXPECT_TRUE(e->CalculateRotationEnd());
    EXPECT_EQ(e->GetRotatePoint(), placed);
    e->ResetRotationPoint(true);
    ExpectPoint(e->GetRotatePoint(), 250, 100, "forced");
}

TEST(YarnPearlElement, ScalingRewritesThePoints)
{
    {
        // About a design point: the translation moves, the local points scale.
        auto e = Make(true);
        e->AddLine(Props(20), {{10, 10}, {30, 20}}, {1, 1});
        e->SetPosition(100, 50);
        const auto localBefore = e->GetLines()[0].points;
        e->ScaleOperation(PointF{0, 0}, 2, 3);
        ExpectPoint(e->GetPosition(), 200, 150, "translation");
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(e->GetLines()[0].points[i].x, 2 * localBefore[i].x, 1e-3f);
            EXPECT_NEAR(e->GetLines()[0].points[i].y, 3 * localBefore[i].y, 1e-3f);
        }
        EXPECT_EQ(e->GetScale(), AffineTransform{});
    }
    {
        // Dragging the bottom-right corner keeps the top-left one.
        auto e = Make(true);
        e->AddLine(Props(20), {{0, 0}, {100, 50}}, {1, 1});
        e->ScaleOperation(200, 100, Tool(eEditingTools::BottomRightHandle), false, false);
        e->EndScaleOp();
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{0, 0, 200, 100}));
        // A tool that is no corner changes nothing but still makes a new state.
        const auto state = e->GetState();
        e->ScaleOperation(500, 500, Tool(eEditingTools::RotateHandle), false, false);
        EXPECT_NE(e->GetState(), state);
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{0, 0, 200, 100}));
    }
    {
        auto e = Make(true);
        e->AddLine(Props(20), {{0, 0}, {100, 50}}, {1, 1});
        EXPECT_TRUE(e->ScaleOperation(2.0f));
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{-50, -25, 150, 75}));
        e->SetScale(0.5f, 1.0f);
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{0, -25, 100, 75}));
        // Factors that would collapse the lines or make them non-numbers are refused.
        EXPECT_FALSE(e->ScaleOperation(0.0f));
        e->SetScale(std::nanf(""), 1.0f);
        e->ScaleOperation(PointF{0, 0}, -1.0f, 1.0f);
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{0, -25, 100, 75}));
    }
}

TEST(YarnPearlElement, MirroringTwiceRestoresThePoints)
{
    auto e = Make(false);
    e->AddLine(Props(20), {{0, 0}, {100, 50}, {300, 20}}, {1, 0, 1});
    const auto before = e->GetLines();
    e->FlipLeftToRight(true);
    EXPECT_TRUE(e->IsFlipLeftRight());
    EXPECT_NEAR(e->GetLines()[0].points[0].x, 300, 1e-3f);
    EXPECT_EQ(e->GetLines()[0].points[1].corner, 0);
    e->FlipLeftToRight(true);
    EXPECT_FALSE(e->IsFlipLeftRight());
    EXPECT_EQ(e->GetLines(), before);
    const auto state = e->GetState();
    e->SetFlipLeftRight(false);
    e->SetFlipTopBottom(false);
    EXPECT_EQ(e->GetState(), state);
    e->SetFlipTopBottom(true);
    EXPECT_TRUE(e->IsFlipTopBottom());
    EXPECT_NEAR(e->GetLines()[0].points[0].y, 50, 1e-3f);
    // Without lines nothing happens, not even the flag.
    auto empty = Make(false);
    empty->FlipLeftToRight(true);
    EXPECT_FALSE(empty->IsFlipLeftRight());
}

TEST(YarnPearlElement, NewLinesOnATurnedElementLandWhereTheyWereDrawn)
{
    auto e = Make(true);
    AddStraight(*e);
    e->Offset(30, -40, false);
    e->CalculateRotation(0.7f, nullptr);
    e->AddLine(Props(20), {{500, 600}, {700, 650}, {900, 600}}, {1, 0});
    ASSERT_EQ(e->LineCount(), 2u);
    ExpectPoint(DesignPoint(*e, 1, 0), 500, 600, "first", 1e-2f);
    ExpectPoint(DesignPoint(*e, 1, 2), 900, 600, "last", 1e-2f);
    EXPECT_EQ(e->GetLines()[1].points[1].corner, 0);
    // A missing corner entry is a curve point.
    EXPECT_EQ(e->GetLines()[1].points[2].corner, 0);
    EXPECT_FALSE(e->GetLines()[1].selected);
}

// The finished design follows every change of place, turn, scale or lines, so that
// whatever asks for the source design next sees the element where it is now.
TEST(YarnPearlElement, EveryChangeDropsTheFinishedDesign)
{
    PointF origin{0, 0};
    const std::vector<std::pair<const char*, std::function<void(CYarnPearlElementBase&)>>> changes = {
        {"offset", [](auto& e) { e.Offset(50, 0, false); }},
        {"position", [](auto& e) { e.SetPosition(-40, 70); }},
        {"rotation", [&](auto& e) { e.CalculateRotation(0.5f, &origin); }},
        {"angle", [](auto& e) { e.SetRotateAngle(1.0f, nullptr); }},
        {"factor", [](auto& e) { e.ScaleOperation(1.5f); }},
        {"about a point", [](auto& e) { e.ScaleOperation(PointF{0, 0}, 2.0f, 1.0f); }},
        {"set scale", [](auto& e) { e.SetScale(1.0f, 2.0f); }},
        {"corner drag", [](auto& e) { e.ScaleOperation(600, 50, Tool(eEditingTools::BottomRightHandle), false, false); }},
        {"end of drag", [](auto& e) { e.EndScaleOp(); }},
        {"mirror", [](auto& e) { e.FlipLeftToRight(false); }},
        {"new line", [](auto& e) { e.AddLine(Props(20), {{0, 900}, {300, 900}}, {1, 1}); }},
    };
    for (const auto& [what, change] : changes) {
        auto e = Make(true);
        e->AddLine(Props(20), {{0, 0}, {300, 0}, {300, 40}}, {1, 1, 1});
        e->CreateFinishedElement();
        const auto finished = e->GetState()->finishedDesign;
        ASSERT_NE(finished, nullptr);
        change(*e);
        EXPECT_EQ(e->GetState()->finishedDesign, nullptr) << what;
        const auto shown = e->GetSourceDesign();
        EXPECT_EQ(Qh4::GetBounds(*shown, Qh4::EGetBounds::Stitches),
                  Qh4::GetBounds(*e->GetTemporaryFinishedDesign(), Qh4::EGetBounds::Stitches))
            << what;
    }
}

// ---- drawing, trackers and hit tests -------------------------------------------------

TEST(YarnPearlElement, LineHitTestFindsHandlesThenTheCurve)
{
    auto e = Make(true);
    e->AddLine(Props(20), {{0, 0}, {300, 0}}, {1, 0});
    int line = 7, point = 7;
    // At zoom 2 a corner is hit within a square, a curve point within a circle.
    EXPECT_TRUE(e->LineHitTest(PointI{4, 4}, line, point, 2.0f));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(point, 0);
    line = point = 7;
    EXPECT_FALSE(e->LineHitTest(PointI{296, 30}, line, point, 2.0f));
    EXPECT_EQ(line, 7);
    EXPECT_EQ(point, 7);
    EXPECT_TRUE(e->LineHitTest(PointI{297, 3}, line, point, 2.0f));
    EXPECT_EQ(point, 1);
    // The middle of a straight two-point line is on its body, far from both points.
    line = point = 7;
    EXPECT_TRUE(e->LineHitTest(PointI{150, 9}, line, point, 1.0f));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(point, -1);
    EXPECT_FALSE(e->LineHitTest(PointI{150, 11}, line, point, 1.0f));
    // Where two lines overlap, the later one wins.
    e->AddLine(Props(20), {{150, -100}, {150, 100}}, {1, 1});
    EXPECT_TRUE(e->LineHitTest(PointI{150, 2}, line, point, 1.0f));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(point, -1);
    // Points follow the element transform.
    e->Offset(1000, 0, false);
    EXPECT_TRUE(e->LineHitTest(PointI{1002, 1}, line, point, 1.0f));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(point, 0);
    EXPECT_FALSE(Make(true)->LineHitTest(PointI{0, 0}, line, point, 1.0f));
}

// Which handles exist follows the last tracker drawing: while the context leaves out
// the rotate handles (the element is too small on the screen), the rotate handle, the
// rotation centre and both edge handles are not offered either; the corners and the
// body still are.
TEST(YarnPearlElement, HiddenRotateHandlesLeaveOnlyCornersAndBody)
{
    auto e = Make(true);
    e->AddLine(Props(20), {{0, 0}, {300, 200}}, {1, 1});
    e->SetSelected(true);
    CRecordingDrawContext context;
    const PointI rotate{300, 100}, centre{150, 100}, corner{300, 200}, inside{100, 50};
    e->DrawTracker(context, 1.0f);
    EXPECT_FALSE(e->GetState()->rotateHandlesHidden);
    EXPECT_EQ(e->GetTrackerPoints(rotate, 1.0f, true), Tool(eEditingTools::RotateHandle));
    EXPECT_EQ(e->GetTrackerPoints(centre, 1.0f, true), Tool(eEditingTools::RotationPoint));
    const auto shown = e->GetState();
    context.hideHandles = true;
    e->DrawTracker(context, 1.0f);
    EXPECT_NE(e->GetState(), shown);
    EXPECT_TRUE(e->GetState()->rotateHandlesHidden);
    EXPECT_EQ(e->GetTrackerPoints(rotate, 1.0f, true), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetTrackerPoints(centre, 1.0f, true), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetTrackerPoints(PointI{150, -5}, 1.0f, true), Tool(eEditingTools::Nothing));
    EXPECT_EQ(e->GetTrackerPoints(corner, 1.0f, true), Tool(eEditingTools::BottomRightHandle));
    // Drawing again with the same answer keeps the state.
    const auto hidden = e->GetState();
    e->DrawTracker(context, 1.0f);
    EXPECT_EQ(e->GetState(), hidden);
    // Without handles only the body or nothing.
    EXPECT_EQ(e->GetTrackerPoints(corner, 1.0f, false), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetTrackerPoints(inside, 1.0f, false), Tool(eEditingTools::TrackerBody));
    EXPECT_EQ(e->GetTrackerPoints(PointI{900, 900}, 1.0f, false), Tool(eEditingTools::Nothing));
    EXPECT_EQ(e->GetHitPoint(Tool(eEditingTools::RotateHandle)), (PointI{0, 0}));
    EXPECT_EQ(e->GetHitPoint(Tool(eEditingTools::BottomRightHandle)), (PointI{300, 200}));
}

TEST(YarnPearlElement, TrackersAreDrawnAroundTheUnderlyingRectangle)
{
    auto e = Make(false);
    e->AddLine(Props(20), {{0, 0}, {300, 200}}, {1, 1});
    e->SetInHoop(IBaseElement::InHoop);
    e->SetEnabled(true);
    CRecordingDrawContext context;
    e->DrawTracker(context, 2.0f);
    ASSERT_EQ(context.calls.size(), 1u);
    const auto& c = context.calls[0];
    EXPECT_EQ(c.name, "DrawRectTrackers");
    EXPECT_EQ(c.rect, (CommonTypes::RectF{0, 0, 300, 200}));
    EXPECT_EQ(c.kind, 4);
    EXPECT_EQ(c.flags, (std::vector<bool>{true, true}));
    context.calls.clear();
    e->DrawRotateTracker(context, 1.0f);
    ASSERT_EQ(context.calls.size(), 3u);
    EXPECT_EQ(context.calls[0].name, "DrawRectangleTrackerLine");
    EXPECT_EQ(context.calls[1].point, (PointF{300, 100}));
    EXPECT_EQ(context.calls[2].name, "DrawCircleAndCrossCenteredOnPoint");
}

TEST(YarnPearlElement, DrawingGoesThroughTheDecorationDrawing)
{
    for (bool yarn : {true, false}) {
        SCOPED_TRACE(yarn ? "yarn" : "pearls");
        CRecordingDrawContext context;
        EXPECT_FALSE(Make(yarn)->Draw(context));
        EXPECT_TRUE(context.calls.empty());
        auto e = Make(yarn);
        AddStraight(*e);
        EXPECT_TRUE(e->Draw(context));
        EXPECT_FALSE(context.calls.empty());
        // A deferred drawing keeps the lines of the moment it was made.
        const auto fn = e->MakeDrawDesignFn(context);
        ASSERT_TRUE(fn.draw);
        EXPECT_EQ(fn.rectangle, e->GetDisplayRectangle());
        CRecordingDrawContext now, later;
        fn.draw(now, AffineTransform{});
        AddStraight(*e, 500);
        e->Offset(1000, 0, false);
        fn.draw(later, AffineTransform{});
        ASSERT_EQ(now.calls.size(), later.calls.size());
        for (size_t i = 0; i < now.calls.size(); ++i)
            EXPECT_EQ(now.calls[i].points, later.calls[i].points);
    }
    // Lines that give no stitches cover nothing: there is nothing to defer.
    auto dot = Make(true);
    dot->AddLine(Props(20), {{5, 5}}, {1});
    CRecordingDrawContext context;
    const auto none = dot->MakeDrawDesignFn(context);
    EXPECT_FALSE(none.draw);
    EXPECT_EQ(none.rectangle, (RectI{0, 0, 0, 0}));
}

// A view that repaints only part of itself, at its own zoom.
class CPartialViewContext : public CRecordingDrawContext {
public:
    float GetZoomScale() const override { return zoom; }
    optional<RectI> GetDrawingRectangle() override { return area; }
    float zoom = 1.0f;
    optional<RectI> area;
};

TEST(YarnPearlElement, DrawingFollowsTheViewsZoomAndRepaintedArea)
{
    auto e = Make(true);
    AddStraight(*e);
    auto count = [](const CRecordingDrawContext& c, const std::string& name) {
        size_t n = 0;
        for (const auto& call : c.calls)
            n += call.name == name ? 1 : 0;
        return n;
    };
    CPartialViewContext whole, elsewhere, here;
    elsewhere.area = RectI{5000, 5000, 6000, 6000};
    here.area = RectI{-100, -100, 400, 100};
    for (auto* c : {&whole, &elsewhere, &here})
        EXPECT_TRUE(e->Draw(*c));
    EXPECT_GT(count(whole, "DrawBitmap"), 0u);
    EXPECT_GT(count(here, "DrawBitmap"), 0u);
    // Nothing of the line lies in the repainted area: its stitch picture is not made.
    EXPECT_EQ(count(elsewhere, "DrawBitmap"), 0u);
}

TEST(YarnPearlElement, SelectedLinesAreDrawnWithTheirPointHandles)
{
    auto e = Make(true);
    e->AddLine(Props(20), {{0, 0}, {100, 0}, {200, 50}}, {1, 0, 1});
    e->AddLine(Props(20), {{0, 300}}, {1});
    e->AddLine(Props(20), {{0, 600}, {100, 600}}, {1, 1});
    {
        auto [s, lines] = e->MutatedStateWithEditableObjects();
        (*lines)[0].selected = true;
        (*lines)[1].selected = true;
    }
    e->Offset(10, 0, false);
    CRecordingDrawContext context;
    EXPECT_TRUE(e->DrawSelectedEmbellishmentLines(context, 2.0f));
    // The one-point line draws nothing, the unselected one neither.
    ASSERT_EQ(context.calls.size(), 4u);
    EXPECT_EQ(context.calls[0].name, "DrawCurveShape");
    EXPECT_EQ(context.calls[0].kinds, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(context.calls[0].points[0], (PointF{10, 0}));
    EXPECT_EQ(context.calls[1].name, "DrawSquareCenteredOnPoint");
    EXPECT_EQ(context.calls[2].name, "DrawEllipseCenteredOnPoint");
    EXPECT_EQ(context.calls[3].name, "DrawSquareCenteredOnPoint");
}

// ---- bad input -----------------------------------------------------------------------

// Lines that give nothing to sew in the normal form are stored in the relaxed form with
// warning 1: a line without points, a yarn of one point, a pearl string too tight to
// place. Sizes are taken as they are: yarn of width 0 or 65,535 is still couched, and
// pearls of those sizes are still tied down.
TEST(YarnPearlElement, BadLinesGiveWarningOneNeverACrash)
{
    std::vector<PointI> many;
    many.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        many.push_back(PointI{(i % 1000) * 3, (i / 1000) * 40});
    struct Case {
        const char* what;
        std::vector<PointI> points;
        uint16_t width;
        bool yarnWarning;
        bool pearlWarning;
    };
    const Case cases[] = {
        {"no points", {}, 20, true, true},
        {"one point", {{5, 5}}, 20, true, false},
        {"width 0", {{0, 0}, {300, 0}}, 0, false, false},
        {"width 65535", {{0, 0}, {300, 0}}, 65535, false, false},
        {"100,000 points", many, 20, false, true},
    };
    for (bool yarn : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(yarn ? "yarn, " : "pearls, ") + c.what);
            auto e = Make(yarn);
            e->AddLine(Props(c.width), c.points, std::vector<int>(c.points.size(), 1));
            const auto warnings = e->CreateFinishedElement();
            EXPECT_EQ(warnings.Has(kWarning), yarn ? c.yarnWarning : c.pearlWarning);
            const auto d = e->GetSourceDesign();
            ASSERT_NE(d, nullptr);
            // A pearl string that cannot be placed is marked in red in the relaxed form.
            EXPECT_EQ(d->GetStitchCount() > 0, !(c.points.empty() || (yarn && c.points.size() == 1)));
            e->GetDisplayRectangle();
            e->GetDisplayStitchesRectangle();
            CRecordingDrawContext context;
            e->Draw(context);
            int line = 0, point = 0;
            e->LineHitTest(PointI{1, 1}, line, point, 1.0f);
            const auto loaded = QorTest::SaveAndLoad(*e);
            ASSERT_TRUE(loaded);
            auto back = Make(yarn);
            EXPECT_TRUE(back->SetRecreationParameters(loaded->GetRecreationParams()));
            EXPECT_EQ(back->GetLines().at(0).points.size(), c.points.size());
        }
    }
}

// ---- a whole project -----------------------------------------------------------------

// A yarn line and two crossing pearl lines drawn into a design, moved, turned and
// scaled, saved, and read back into elements: the lines come back where they were,
// and the pearls are stored in the relaxed form with warning 1.
TEST(YarnPearlScenario, DrawnLinesSurviveEditingSavingAndLoading)
{
    Qh4::EmbIO::RegisterExtraChunks();
    CDesignElementList list;
    const auto yarn = CDesignElementList::CreateYarnElement(nullptr);
    yarn->AddLine(Props(30, 0, 120, 200), {{-300, -200}, {-100, -250}, {100, -200}, {300, -250}}, {1, 0, 0, 1});
    const auto pearls = CDesignElementList::CreatePearlElement(nullptr);
    pearls->AddLine(Props(20), {{-200, 100}, {200, 100}}, {1, 1});
    pearls->AddLine(Props(20), {{0, -100}, {0, 300}}, {1, 1});
    list.Add(std::shared_ptr<IBaseElement>(yarn));
    list.Add(std::shared_ptr<IBaseElement>(pearls));
    ASSERT_EQ(list.GetCount(), 2u);

    for (const std::shared_ptr<CYarnPearlElementBase>& e : {std::shared_ptr<CYarnPearlElementBase>(yarn),
                                                          std::shared_ptr<CYarnPearlElementBase>(pearls)}) {
        e->SetSelected(true);
        e->Offset(50, -20, false);
        e->CalculateRotation(kPi / 6, nullptr);
        e->CalculateRotationEnd();
        e->ScaleOperation(1.25f);
        e->EndScaleOp();
    }
    const auto yarnLines = RecordLines(*yarn);
    const auto pearlLines = RecordLines(*pearls);

    EXPECT_TRUE(yarn->CreateFinishedElement().Empty());
    const auto warnings = pearls->CreateFinishedElement();
    EXPECT_TRUE(warnings.Has(kWarning));
    const size_t pearlStitches = pearls->GetSourceDesign()->GetStitchCount();
    EXPECT_GT(pearlStitches, 0u);

    Qh4::Qh4DesignData design;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        design.subDesigns.push_back(std::dynamic_pointer_cast<IDesignElement>(e)->GetSourceDesign());
        return true;
    });
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Qh4::EmbIO::Save(bytes, design, Qh4::EmbIO::OverwriteCountsAndBounds));
    Qh4::Qh4DesignData loaded;
    ASSERT_TRUE(Qh4::EmbIO::Load(bytes, loaded));
    ASSERT_EQ(loaded.subDesigns.size(), 2u);

    const auto yarnBack = CDesignElementList::CreateYarnElement(nullptr);
    const auto pearlsBack = CDesignElementList::CreatePearlElement(nullptr);
    // Each record goes only to its own kind.
    EXPECT_FALSE(pearlsBack->SetRecreationParameters(loaded.subDesigns[0]->GetRecreationParams()));
    ASSERT_TRUE(yarnBack->SetRecreationParameters(loaded.subDesigns[0]->GetRecreationParams()));
    ASSERT_TRUE(pearlsBack->SetRecreationParameters(loaded.subDesigns[1]->GetRecreationParams()));
    EXPECT_EQ(yarnBack->GetLines(), yarnLines);
    EXPECT_EQ(pearlsBack->GetLines(), pearlLines);
    EXPECT_EQ(loaded.subDesigns[1]->GetStitchCount(), pearlStitches);

    // Read back, the crossing is still found and still stored relaxed.
    EXPECT_EQ(pearlsBack->GetTemporaryFinishedDesignC(true)->GetStitchCount(), 0u);
    EXPECT_TRUE(pearlsBack->CreateFinishedElement().Has(kWarning));
    EXPECT_EQ(pearlsBack->GetSourceDesign()->GetStitchCount(), pearlStitches);
    EXPECT_TRUE(yarnBack->CreateFinishedElement().Empty());
    EXPECT_EQ(yarnBack->GetSourceDesign()->GetStitchCount(), loaded.subDesigns[0]->GetStitchCount());
}
