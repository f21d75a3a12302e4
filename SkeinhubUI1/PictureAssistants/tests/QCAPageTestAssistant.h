#pragma once
// A quick-create assistant for the page tests: the real trace and border pages between
// stand-ins under the keys the pages jump to, with pages in between that tell a jump from
// an ordinary step, and a record of each processing run (its text, whether its block ran
// off the main thread, whether its progress sheet was in front of the window).
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAMonochromeTresholdPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAOutlinePage.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestPictures.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"

#include <memory>
#include <string>
#include <vector>

namespace PictureAssistantTest {

struct ProcessingRun {
    std::string infoText;
    bool blockOnMain = true;
    bool sheetShown = false;
};

// Records each processing run and passes it on to the window's own.
class RecordingAssistant : public QorAssistantWindow {
    QOR_OBJECT(RecordingAssistant, QorAssistantWindow)
public:
    RecordingAssistant() : QorAssistantWindow("ZadurUvoduzAssistant", false) {}
    void startProcessingBlock(const QorProgressWindow::Block& block, const std::string& infoText) override
    {
        processing.push_back({infoText, true, false});
        auto onMain = std::make_shared<bool>(true);
        QorAssistantWindow::startProcessingBlock(
            [block, onMain](const std::shared_ptr<QorProgressWindow>& progress) {
                *onMain = QorPlatform::Foundation::IsMainThread();
                block(progress);
            },
            infoText);
        processing.back().blockOnMain = *onMain;
        // The sheet closes from the main queue, so it is still in front here.
        auto sheet = GetWindow()->AttachedSheet();
        processing.back().sheetShown = sheet && std::dynamic_pointer_cast<QorProgressWindow>(sheet->GetWindowController());
    }
    std::vector<ProcessingRun> processing;
};

class QCAFlowAssistant : public RecordingAssistant {
    QOR_OBJECT(QCAFlowAssistant, RecordingAssistant)
public:
    explicit QCAFlowAssistant(std::shared_ptr<QCAModel> model)
    {
        const QorPlatform::Foundation::Size size{560, 400};
        auto standIn = [&](const char* key) { addPage(QorPlatform::Foundation::Make<AssistantTests::RecordingPage>(log, key, size)); };
        standIn("QCASelectMethodPage");
        standIn("QCADesignSizePage");
        standIn("BeforeOutline");
        outline = QorPlatform::Foundation::Make<QCAOutlinePage>(model);
        addPage(outline);
        standIn("BetweenOutlineAndThreshold");
        threshold = QorPlatform::Foundation::Make<QCAMonochromeTresholdPage>(model);
        addPage(threshold);
        standIn("AfterThreshold");
        standIn("QCATraceOptionsPage");
        standIn("QCABorderOptionsPage");
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QCAOutlinePage> outline;
    std::shared_ptr<QCAMonochromeTresholdPage> threshold;
};

// A drawing handed over for the trace (or another) method, in a 100 x 100 mm box.
inline std::shared_ptr<QCAModel> WithTracePicture(const Bitmap& picture, uint64_t type = QCAModel::kTrace)
{
    auto m = QCAModel::Create(QCAModel::kModeGivenPicture);
    m->setInitialOutputDesignSize({100, 100});
    m->setType(type);
    m->pictureModel()->setOriginalImage(ImageToDesignTest::ImageOf(picture));
    return m;
}

} // namespace PictureAssistantTest
