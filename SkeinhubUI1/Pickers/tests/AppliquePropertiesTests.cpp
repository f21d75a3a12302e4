// The appliqué property object (defaults, copies only from its own type, a visitor) and
// its sheet: the copy is edited, OK writes it in tenths, Cancel leaves it, and a method
// the sheet does not know survives unless the user picks one.
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliquePropertiesWC.h"

#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LayoutLimits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace {

using namespace QorPlatform::AppKit;
using AppliqueProperties::CAppliqueProperty;
using ShapeListObjects::kUseDefaultValue;

// Two bases are needed because the const and the non-const object are separate visited types. One
// visitor can then go to both Accept and AcceptConst, and the two counters show which overload
// each call reached.
class PropertyVisitor : public ShapeListObjects::MyObjectVisitorBaseT<CAppliqueProperty>,
                        public ShapeListObjects::MyObjectVisitorBaseT<const CAppliqueProperty> {
public:
    int plain = 0, constant = 0;
    void Visit(CAppliqueProperty&) override { ++plain; }
    void Visit(const CAppliqueProperty&) override { ++constant; }
};

TEST(AppliqueProperty, DefaultsCopiesAndVisitors)
{
    CAppliqueProperty p;
    // The property has no drawing object type of its own, so it reports NoObject and schema 0.
    EXPECT_EQ(p.ObjectName(), ShapeListObjects::ObjectTypes::NoObject);
    EXPECT_EQ(p.ObjectSchema(), 0u);
    EXPECT_TRUE(p.satinLineUnderlay);
    // Lengths are held in tenths of a millimetre: 4 is 0.4 mm, and the width of 40 below is what
    // the sheet shows as "4 mm".
    EXPECT_EQ(p.satinLineDensity, 4);
    EXPECT_EQ(p.satinLineWidth, 40);
    EXPECT_EQ(p.runningStitchLength, 20);
    EXPECT_EQ(p.doubleStitchLength, 20);
    EXPECT_EQ(p.method, 0);
    EXPECT_TRUE(p.ExposedPoints().empty());
    EXPECT_EQ(p.GetFirstPoint(nullptr), nullptr);
    EXPECT_EQ(p.ConvertObject(3, 0), nullptr);

    // Both fields are moved off their defaults first. SetDefaults takes neither as an argument, so
    // the checks after it prove that it resets them as well.
    p.method = 1;
    p.satinLineUnderlay = false;
    // The arguments are density, width, running stitch and double stitch. kUseDefaultValue in the
    // second place gives the default width of 40, while 6, 25 and 30 are taken as given.
    p.SetDefaults(6, kUseDefaultValue, 25, 30);
    EXPECT_EQ((std::vector<int32_t>{p.satinLineDensity, p.satinLineWidth, p.runningStitchLength, p.doubleStitchLength,
                                    p.method}),
              (std::vector<int32_t>{6, 40, 25, 30, 0}));
    EXPECT_TRUE(p.satinLineUnderlay);

    auto clone = p.Clone();
    // Clone returns a base pointer, so the cast also checks that the real type was kept.
    auto* copy = dynamic_cast<CAppliqueProperty*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->runningStitchLength, 25);
    EXPECT_EQ(copy->doubleStitchLength, 30);
    // Another type copies nothing.
    ShapeListObjects::SRunningStitch line;
    // Neither call may touch the copy. Its density is 6 and not the default 4, so a reset to
    // defaults would show up here too.
    copy->CopyProperties(&line);
    copy->CopyProperties(nullptr);
    EXPECT_EQ(copy->satinLineDensity, 6);
    // Unlike Clone, Create carries nothing over: p holds density 6, yet the new object starts at
    // 4. The temporary owner lives until the end of the statement, which keeps the raw pointer
    // valid for the read.
    EXPECT_EQ(dynamic_cast<CAppliqueProperty*>(p.Create().get())->satinLineDensity, 4);

    PropertyVisitor visitor;
    p.Accept(visitor);
    p.AcceptConst(visitor);
    EXPECT_EQ(visitor.plain, 1);
    EXPECT_EQ(visitor.constant, 1);
}

class AppliquePropertiesSheet : public Headless::HeadlessTest {
protected:
    AppliquePropertiesSheet()
    {
        // With a null argument setlocale only reports the current setting. The result is copied
        // into a string because a later setlocale call may overwrite the buffer it points to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The tests type and compare numbers such as "4.25", which need a point as the decimal
        // separator.
        std::setlocale(LC_NUMERIC, "C");
        parent = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(50, 50, 600, 500));
        parent->MakeKeyAndOrderFront();
    }
    // The numeric locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    ~AppliquePropertiesSheet() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Shows the sheet for the object; the code it ends with lands in `code`.
    std::shared_ptr<AppliquePropertiesWC> Begin(const CAppliqueProperty& object, bool metric = true)
    {
        auto wc = QorPlatform::Foundation::Make<AppliquePropertiesWC>(&object);
        wc->SetIsMetric(metric);
        // The callback writes into the fixture through `this`, so the fixture has to outlive the
        // sheet.
        parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
        return wc;
    }
    // Replaces the field's whole text: focus it, select all with Command-A, then type over the
    // selection. Nothing is committed here; the edit stays open until a button ends the sheet.
    void Enter(const std::shared_ptr<AppliquePropertiesWC>& wc, const std::shared_ptr<TextField>& field,
               const std::string& text)
    {
        ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
    }
    std::shared_ptr<Control> Button(const std::shared_ptr<AppliquePropertiesWC>& wc, const std::string& title)
    {
        return harness.ControlWithTitle(*wc->GetWindow(), title);
    }

    std::string m_locale;
    std::shared_ptr<Window> parent;
    // Starts at a value that neither button gives (OK ends with 1, Cancel with 0), so a sheet that
    // never ended can be told apart.
    long code = -1;
};

TEST_F(AppliquePropertiesSheet, OKWritesTheCopyInTenthsAndLeavesTheOriginal)
{
    CAppliqueProperty original;
    original.method = 1;
    auto wc = Begin(original);
    EXPECT_EQ(wc->AppliqueMethodTag(), AppliquePropertiesWC::kTagMethod1);
    EXPECT_EQ(wc->appliqueMethodMatrix.lock()->SelectedTag(), AppliquePropertiesWC::kTagMethod1);
    EXPECT_EQ(wc->satinLineWidthTF.lock()->StringValue(), "4 mm");
    EXPECT_EQ(wc->ctrlHelpBtn.lock()->Identifier(), "AppliqueProperties");
    // Drawn once, written beside its recording.
    const std::string folder = ::testing::TempDir();
    std::ofstream(folder + "/AppliquePropertiesWC.txt") << harness.RecordingText(*wc->GetWindow());
    ASSERT_TRUE(harness.WriteSnapshotPng(*wc->GetWindow(), folder + "/AppliquePropertiesWC.png"));

    Enter(wc, wc->satinLineWidthTF.lock(), "4.25"); // committed by OK
    harness.Click(wc->satinLineUnderlayCB.lock());
    // One step up adds a tenth of a millimetre: density 4 becomes 5.
    wc->satinLineDensityST.lock()->Step(true);
    harness.Click(Button(wc, "OK"));
    EXPECT_EQ(code, 1);
    const auto& edited = *wc->AppliqueProperty();
    // 4.25 mm is 42.5 tenths, which rounds up to 43. The second sheet below enters 4.24, or 42.4
    // tenths, and gets 42.
    EXPECT_EQ(edited.satinLineWidth, 43);
    EXPECT_FALSE(edited.satinLineUnderlay);
    EXPECT_EQ(edited.satinLineDensity, 5);
    EXPECT_EQ(edited.method, 1);
    EXPECT_EQ(edited.runningStitchLength, 20);
    // The sheet was given the original's address but edits its own copy, so the caller's object
    // keeps its width of 40.
    EXPECT_EQ(original.satinLineWidth, 40);
    EXPECT_TRUE(original.satinLineUnderlay);

    auto again = Begin(original);
    Enter(again, again->satinLineWidthTF.lock(), "4.24");
    harness.Click(Button(again, "OK"));
    EXPECT_EQ(again->AppliqueProperty()->satinLineWidth, 42);
}

TEST_F(AppliquePropertiesSheet, CancelLeavesTheCopyAsItWas)
{
    CAppliqueProperty original;
    auto wc = Begin(original, false);
    // 20 tenths are 2 mm, and 2 / 25.4 = 0.0787, shown with three decimals.
    EXPECT_EQ(wc->runningStitchLengthTF.lock()->StringValue(), "0.079 \""); // 2 mm in inches
    harness.Click(wc->appliqueMethodMatrix.lock()); // whatever cell: it is cancelled
    // Had it been accepted, 0.3 inch would be 7.62 mm, or 76 tenths. The stored 20 checked below
    // shows that the open edit was dropped.
    Enter(wc, wc->runningStitchLengthTF.lock(), "0.3");
    harness.Click(Button(wc, "Cancel"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(wc->AppliqueProperty()->runningStitchLength, 20);
    EXPECT_EQ(wc->AppliqueProperty()->method, 0);
}

TEST_F(AppliquePropertiesSheet, AnUnknownMethodAndOutOfRangeLengthsSurviveUnlessEdited)
{
    CAppliqueProperty original;
    // No cell stands for method 5, so the sheet reports tag 0 and the matrix has no selected cell
    // (index -1).
    original.method = 5;
    original.doubleStitchLength = -30;
    original.runningStitchLength = INT32_MAX;
    auto wc = Begin(original);
    EXPECT_EQ(wc->AppliqueMethodTag(), 0);
    EXPECT_EQ(wc->appliqueMethodMatrix.lock()->SelectedIndex(), -1);
    // The stored INT32_MAX is held to the upper limit of 12 mm for display only; the field of the
    // object is not changed by showing it.
    EXPECT_EQ(wc->FloatRunningStitchLength(), 12.0);
    EXPECT_EQ(wc->runningStitchLengthTF.lock()->StringValue(), "12 mm"); // shown within the limits
    // OK without an edit must not write the limited values back. Otherwise the running stitch
    // would become 120 tenths and the unknown method would be lost.
    harness.Click(Button(wc, "OK"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(wc->AppliqueProperty()->method, 5);
    EXPECT_EQ(wc->AppliqueProperty()->doubleStitchLength, -30);
    EXPECT_EQ(wc->AppliqueProperty()->runningStitchLength, INT32_MAX);

    // Picking the first cell does change it.
    auto picked = Begin(original);
    auto matrix = picked->appliqueMethodMatrix.lock();
    harness.ClickAt(matrix, {matrix->Bounds().size.width / 2, matrix->Bounds().size.height - 5});
    EXPECT_NE(picked->AppliqueMethodTag(), 0);
    const int64_t tag = picked->AppliqueMethodTag();
    harness.Click(Button(picked, "OK"));
    // The test accepts either cell: it reads the tag that the click selected and expects the
    // method belonging to that tag.
    EXPECT_EQ(picked->AppliqueProperty()->method, tag == AppliquePropertiesWC::kTagMethod0 ? 0 : 1);
}

TEST_F(AppliquePropertiesSheet, TheLayoutHasTheLimitsTheSheetReads)
{
    // Registration comes first so that the sheet's layout is known when its limits are looked up.
    RegisterAppliquePropertiesLayouts();
    // The list may name keys of other layouts as well; only an entry containing this sheet's
    // layout name fails the test.
    for (const std::string& missing : QorUIFrameworkMissingLimitKeys())
        EXPECT_EQ(missing.find(AppliquePropertiesWC::kLayoutName), std::string::npos) << missing;
    // Pins the number of limits, so adding or removing one in the layout means changing this count
    // too.
    EXPECT_EQ(QorUIFrameworkLayoutLimits(AppliquePropertiesWC::kLayoutName).size(), 4u);
}

} // namespace
