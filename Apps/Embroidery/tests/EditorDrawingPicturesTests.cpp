// The picture pages' drawings in the editor: Assistants > Quick Create in Hoop…, on to
// its Choose Picture page, Select File… with an SVG file: the page holds the file's
// drawing through the program's installed drawing side and shows its picture.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace EditorDrawingPictures {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;

namespace {

class EditorDrawingPicturesTest : public Studio::Testing::EditorTest {
protected:
    // Launching with an empty argument list hands the editor no file, so the test opens its own
    // document later.
    void SetUp() override { Launch({}); }
};

} // namespace

// Drives the real menu, sheet and file panel, then checks the result twice: on the page, by name
// and drawing bytes, and in the assistant's picture model, by the image made from them.
TEST_F(EditorDrawingPicturesTest, QuickCreateOpensAnSvgFileAsADrawing)
{
    ASSERT_TRUE(InstalledDrawingPictures());
    auto doc = OpenWith({});
    ASSERT_TRUE(doc);
    const std::string svg = Temp("star.svg");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the page reads it.
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60mm" height="60mm" viewBox="0 0 60 60">)"
                          R"(<path d="M30 2 L38 22 L58 22 L42 36 L48 56 L30 44 L12 56 L18 36 L2 22 L22 22 Z" fill="#c00000"/></svg>)";

    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Quick Create in Hoop…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    auto assistant = std::dynamic_pointer_cast<ZadurUvoduzAssistant>(sheet->GetWindowController());
    ASSERT_TRUE(assistant);
    // From the method page on to the picture.
    harness.Click(assistant->button3());
    harness.RunUntilIdle();
    std::shared_ptr<QorPageChoosePicture> page;
    for (const auto& info : assistant->assistantPages())
        if (auto p = std::dynamic_pointer_cast<QorPageChoosePicture>(info->page))
            page = p;
    ASSERT_TRUE(page);

    // The answer must be in place before the button is pressed, since the press brings up the file
    // panel. A modal without a panel gets 0 instead of a file.
    harness.AnswerModal([&](ModalRequest& r) -> long {
        if (!r.panel)
            return 0;
        r.panel->SetURLs({svg});
        return kModalResponseOK;
    });
    page->onSelectFilePressed(nullptr);
    // Waits for both the name and the picture, pausing 10 ms a round, so 400 rounds allow about 4
    // seconds. Running out of rounds doesn't fail here; the expectations below report it.
    for (int i = 0; i < 400 && !(page->imageName() == "star.svg" && assistant->model()->pictureModel()->originalImage());
         ++i) {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(page->imageName(), "star.svg");
    ASSERT_FALSE(page->currentBwdBytes().empty());
    EXPECT_TRUE(InstalledDrawingPictures()->LoadBwdBytes(page->currentBwdBytes()));
    EXPECT_TRUE(assistant->model()->pictureModel()->originalImage());
    // The sheet is ended before the fixture's destructor closes the document it is attached to.
    EndSheetOf(sheet, 0);
    harness.RunUntilIdle();
}

} // namespace EditorDrawingPictures
