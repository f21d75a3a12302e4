#pragma once
// A headless test with a document window in front, for assistants shown as its sheets.
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"

#include <memory>

namespace AssistantTests {

class DocumentTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    explicit DocumentTest(QorPlatform::Foundation::Rect frame)
        : document(QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(frame))
    {
        document->MakeKeyAndOrderFront();
    }
    std::shared_ptr<QorPlatform::AppKit::Window> document;
};

} // namespace AssistantTests
