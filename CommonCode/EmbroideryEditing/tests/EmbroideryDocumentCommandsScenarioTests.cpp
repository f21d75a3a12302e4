// One session over a windowless document: lettering with a border and a flourish, more
// lettering distributed, a design dragged out of its group in the filmstrip, two ribbon
// lines combined, an appliqué border; then every step undone back to the start and
// redone, the list compared with the one each step left.
#include "CanFileManager/LineObjects.h"
#include "EmbroideryEditing/CreationProperties.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/tests/support/DocumentCreationSupport.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/AppliqueData.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

using QorTest::Leaves;

// The top-level entries, each group's members in brackets; each design by kind,
// rectangle, stitch count and selection. Copies take new ids and group ids, so those
// are left out.
std::string Shape(CDesignElementList& list)
{
    const auto leaf = [](const std::shared_ptr<IBaseElement>& e) {
        const IBaseElement& element = *e;
        std::string kind = typeid(element).name();
        if (const auto* ribbon = dynamic_cast<const CRibbonElement*>(e.get()))
            kind += "/" + std::to_string(ribbon->Ribbons().ribbons.size());
        if (auto* design = dynamic_cast<IDesignElement*>(e.get()); design && design->GetSourceDesign())
            kind += "#" + std::to_string(design->GetSourceDesign()->GetStitchCount());
        const RectI r = e->GetDisplayRectangle();
        return kind + "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
               "," + std::to_string(r.bottom) + "]" + (e->IsSelected(AnySelected) ? "*" : "");
    };
    std::string out;
    for (uint64_t i = 0; i < list.GetCount(); ++i) {
        const auto e = list.GetAt((unsigned long)i);
        if (auto* group = AsContainer(e)) {
            out += "G(";
            for (uint64_t j = 0; j < group->GetCount(); ++j)
                out += (j ? " " : "") + leaf(group->GetAt((unsigned long)j));
            out += ") ";
        } else {
            out += leaf(e) + " ";
        }
    }
    return out;
}

class DocumentCommandsScenario : public LetteringFonts::LetteringFolder {
public:
    void SetUp() override
    {
        StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<QorTest::QuickAppliqueDrawing>(); });
        WriteItem("Flourishes", "flourish", "FL", "Swirl", "file");
    }
    void TearDown() override { StitchCreation::SetAppliqueDrawingMaker({}); }

    // Runs the step, which must succeed as one undo step under its name, and keeps the
    // list it leaves.
    void Step(const std::wstring& name, bool done)
    {
        ASSERT_TRUE(done) << Utf16ToUtf8(name);
        ASSERT_EQ(doc->UndoString(), name);
        names.push_back(name);
        shapes.push_back(Shape(List()));
    }

    CDesignElementList& List() { return *doc->GetDesignList(); }
    void SelectOnly(const std::shared_ptr<IBaseElement>& e)
    {
        List().SetAllDesignsSelected(false);
        e->SetSelected(true);
    }

    std::unique_ptr<CEmbroideryDocument> doc = MakeWindowlessDocument();
    ShapeListObjects::SRunningStitch running;
    std::vector<std::wstring> names;
    std::vector<std::string> shapes;
};

} // namespace

TEST_F(DocumentCommandsScenario, EveryStepUndoesAndRedoesToTheListItLeft)
{
    doc->SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(2000, 2000, "", nullptr));
    doc->AddUndo(L"Base", false);
    shapes.push_back(Shape(List()));

    // A lettering, a border round it (grouped with it, sewn first) and a flourish below.
    Step(L"Create Lettering", doc->CreateLettering(QorTest::TestLetters(L"Abc")));
    BorderProperties border;
    border.stitchType = BorderRunningStitch;
    border.stitchObject = &running;
    Step(L"Create Border", doc->CreateBorder(border));
    ASSERT_EQ(List().GetCount(), 1u);
    FlourishProperties flourish;
    flourish.resourceUUID = L"FL";
    flourish.placement = FlourishBelow;
    flourish.group = false;
    Step(L"Create Flourish", doc->CreateFlourish(flourish));

    // Two more letterings; then the three top-level designs with equal gaps.
    Step(L"Create Lettering", doc->CreateLettering(QorTest::TestLetters(L"A")));
    Step(L"Create Lettering", doc->CreateLettering(QorTest::TestLetters(L"bc")));
    List().SetAllDesignsSelected(false);
    std::vector<std::shared_ptr<IBaseElement>> tops;
    for (uint64_t i = 0; i < List().GetCount(); ++i)
        tops.push_back(List().GetAt((unsigned long)i));
    ASSERT_GE(tops.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        tops[i]->SetSelected(true);
        // Apart along x by unequal gaps.
        dynamic_cast<IMovableDesignElement&>(*tops[i]).Offset(float(i * i) * 2000.0f, 0, false);
    }
    Step(L"Distribute Horizontal", doc->DesignDistributeHoriz());
    {
        std::vector<RectI> r;
        for (size_t i = 0; i < 3; ++i)
            r.push_back(List().GetAt((unsigned long)i)->GetDisplayRectangle());
        EXPECT_NEAR(r[1].left - r[0].right, r[2].left - r[1].right, 1);
        EXPECT_GT(r[1].left - r[0].right, 1000);
    }

    // The lettering dragged out of the border's group to the end of the sewing order.
    std::shared_ptr<IBaseElement> grouped;
    for (const auto& leaf : Leaves(List()))
        if (dynamic_cast<CLettering*>(leaf.get()) && !leaf->GroupID().empty())
            grouped = leaf;
    ASSERT_TRUE(grouped);
    SelectOnly(grouped);
    const size_t designs = Leaves(List()).size();
    Step(L"Drag Selected Items", doc->DragSelectedItems(0, int(designs)));
    const auto last = Leaves(List()).back();
    EXPECT_TRUE(dynamic_cast<CLettering*>(last.get()));
    EXPECT_TRUE(last->GroupID().empty()) << "dragged out of its group, it left it";
    EXPECT_TRUE(last->IsSelected(AnySelected));

    // Two ribbon lines in two elements, combined into one.
    std::shared_ptr<CRibbonElement> first, second;
    const Qh4::RecreationParams::RibbonParameters ribbon{200, 40, 40, 30};
    Step(L"Add ribbon design", doc->CreateRibbon(first, ribbon, {{-600, 700}, {0, 760}, {600, 700}}, {1, 0, 1}));
    Step(L"Add ribbon design", doc->CreateRibbon(second, ribbon, {{-600, 800}, {0, 860}, {600, 800}}, {1, 0, 1}));
    List().SetAllDesignsSelected(false);
    first->SetSelected(true);
    second->SetSelected(true);
    Step(L"Combine Selected", doc->DesignCombineSelected());
    const auto ribbons = Leaves(List());
    auto* combined = dynamic_cast<CRibbonElement*>(ribbons.back().get());
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->Ribbons().ribbons.size(), 2u);

    // An appliqué border round the lettering "A".
    std::shared_ptr<IBaseElement> single;
    for (const auto& leaf : Leaves(List()))
        if (auto* l = dynamic_cast<CLettering*>(leaf.get()); l && l->GetLetterParameters().letters == L"A")
            single = leaf;
    ASSERT_TRUE(single);
    SelectOnly(single);
    border.applique = std::make_shared<Qh4::AppliqueData>();
    border.applique->type = Qh4::AppliqueType::QuickApplique;
    Step(L"Create Border", doc->CreateBorder(border));

    // Back to the start, one step at a time, then forward again.
    for (size_t i = names.size(); i-- > 0;) {
        ASSERT_TRUE(doc->IsUndoValid());
        EXPECT_EQ(doc->UndoString(), names[i]);
        doc->UndoAction();
        EXPECT_EQ(Shape(List()), shapes[i]) << "after undoing " << Utf16ToUtf8(names[i]);
    }
    EXPECT_FALSE(doc->IsUndoValid());
    EXPECT_EQ(List().GetCount(), 0u);
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(doc->IsRedoValid());
        EXPECT_EQ(doc->RedoString(), names[i]);
        doc->RedoAction();
        EXPECT_EQ(Shape(List()), shapes[i + 1]) << "after redoing " << Utf16ToUtf8(names[i]);
    }
    EXPECT_FALSE(doc->IsRedoValid());
}
