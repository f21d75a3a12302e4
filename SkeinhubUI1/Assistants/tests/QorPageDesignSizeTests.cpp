/*
 * Types sizes into the design size page as a user would and checks what reaches the model, which
 * holds millimetres whatever unit is shown. Text fields and steppers are bound to two observed
 * properties of SizeModel, so an edit of the width travels to the model, changes the height there
 * and comes back to the height field. The fixture fixes the number format and the measurement
 * texts, both shared by the whole process, and puts them back afterwards. Show has to run before a
 * test touches the page or window.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"

#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace PageTests;
using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// Keeps the picture's proportion as the assistants' models do.
class SizeModel : public QorPlatform::Foundation::Object, public QorDesignSizeModelProtocol {
    QOR_OBJECT(SizeModel, QorPlatform::Foundation::Object)
public:
    static void Describe(ClassBuilder<SizeModel>& c)
    {
        // The names must match those given to SetObserved below, since observers find a property
        // by its name.
        c.Property("outputDesignWidth", &SizeModel::outputDesignWidth, &SizeModel::setOutputDesignWidth)
            .Property("outputDesignHeight", &SizeModel::outputDesignHeight, &SizeModel::setOutputDesignHeight);
    }
    std::shared_ptr<NSImage> designSizePreviewImage() override { return preview; }
    double outputDesignWidth() const override { return m_width; }
    void setOutputDesignWidth(double mm) override
    {
        // Both members are written directly. Calling the other setter instead would call this one
        // again without end. A width of 123.4 gives a height of 61.7.
        QorPlatform::Foundation::SetObserved(*this, "outputDesignWidth", m_width, mm);
        QorPlatform::Foundation::SetObserved(*this, "outputDesignHeight", m_height, mm / 2);
    }
    double outputDesignHeight() const override { return m_height; }
    void setOutputDesignHeight(double mm) override
    {
        QorPlatform::Foundation::SetObserved(*this, "outputDesignHeight", m_height, mm);
        QorPlatform::Foundation::SetObserved(*this, "outputDesignWidth", m_width, mm * 2);
    }
    bool isMetric() const override { return metric; }

    std::shared_ptr<NSImage> preview;
    bool metric = true;

private:
    double m_width = 100, m_height = 50;
};

class DesignSizeTest : public Headless::HeadlessTest {
protected:
    DesignSizeTest()
    {
        // With a null locale setlocale only reports the current one. The text is copied into a
        // string because a later call may overwrite it.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // In the C locale the decimal separator is a point, which the typed "123.4" and the
        // expected "61.7" rely on.
        std::setlocale(LC_NUMERIC, "C");
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        model->preview = Picture(*MakeBitmap(600, 500, [](int32_t, int32_t) { return kRed; }));
    }
    ~DesignSizeTest() override
    {
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    void Show(bool metric)
    {
        // The unit is set before the page is built. Each call makes a new page and window on the
        // same model.
        model->metric = metric;
        page = Make<QorPageDesignSize>(model);
        window = Make<Window>(MakeRect(40, 40, 600, 440));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        page->initializePage(nullptr);
        page->activatePage();
    }
    void Enter(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(window->MakeFirstResponder(field));
        // Command-A selects the old text so that typing replaces it, and Return then commits the
        // edit.
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }

    std::string m_locale;
    std::shared_ptr<SizeModel> model = Make<SizeModel>();
    std::shared_ptr<QorPageDesignSize> page;
    std::shared_ptr<Window> window;
};

TEST_F(DesignSizeTest, FieldsShowAndWriteTheModelInMillimetresOrInches)
{
    const struct {
        bool metric;
        const char* typed;
        double storedWidth;
        // The model's limits are 10 and 1000 mm, so in inches the steppers run from about 0.394 to
        // 39.37.
        double maxShown;
    } cases[] = {{true, "123.4", 123.4, 1000}, {false, "1", 25.4, 1000 / 25.4}};
    for (const auto& c : cases) {
        Show(c.metric);
        auto width = page->ctrlWidthTF.lock();
        auto stepper = page->ctrlWidthST.lock();
        ASSERT_TRUE(width && stepper);
        EXPECT_NEAR(stepper->MaxValue(), c.maxShown, 1e-3) << c.metric;
        EXPECT_NEAR(stepper->MinValue(), 10 / (c.metric ? 1 : 25.4), 1e-3) << c.metric;
        // Typing 1 in inches stores 25.4 mm. The height becomes 12.7 mm, shown as 0.5.
        Enter(width, c.typed);
        EXPECT_NEAR(model->outputDesignWidth(), c.storedWidth, 1e-4) << c.metric;
        // The model keeps the proportion; the height field follows.
        EXPECT_NEAR(model->outputDesignHeight(), c.storedWidth / 2, 1e-4);
        const std::string height = page->ctrlHeightTF.lock()->StringValue();
        EXPECT_NE(height.find(c.metric ? "61.7" : "0.5"), std::string::npos) << height;
        // Lets go of the bindings to the shared model before the next round replaces the page.
        page->uninitializePage();
    }
}

TEST_F(DesignSizeTest, TheLargestSizeShowsInInches)
{
    // Set before the page exists, so the field must read the value when it is first shown rather
    // than follow a change.
    model->setOutputDesignWidth(1000);
    Show(false);
    const std::string shown = page->ctrlWidthTF.lock()->StringValue();
    EXPECT_NE(shown.find("39.37"), std::string::npos) << shown;
}

TEST_F(DesignSizeTest, ShowingThePageAgainRefreshesThePreviewAndKeepsTheBindings)
{
    Show(true);
    EXPECT_EQ(page->unbinder()->Count(), 4u) << "two fields and two steppers";
    auto preview = page->ctrlPreview.lock();
    EXPECT_EQ(preview->photoInput(), model->preview);
    model->preview = Picture(*MakeBitmap(700, 500, [](int32_t, int32_t) { return kGrey; }));
    // Leaving and returning does not go through initializePage. Activation must fetch the new
    // picture, yet not bind the controls a second time.
    page->deactivatePage();
    page->activatePage();
    EXPECT_EQ(preview->photoInput(), model->preview);
    EXPECT_EQ(page->unbinder()->Count(), 4u) << "two fields and two steppers";
    // This is the counterpart of initializePage: it removes the bindings and takes the view out of
    // the window.
    page->uninitializePage();
    EXPECT_EQ(page->unbinder()->Count(), 0u);
    EXPECT_FALSE(page->GetView()->Superview());
}

} // namespace
