#pragma once
// Drawings for the word sculpt outline tests: the fake document exchange holding a closed
// square, open lines and an empty drawing, files of them for the open panel, answers to
// the open panel and to alerts, and the two ends of an edit in the fake drawing side.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/tests/FileText.h"
#include "SkeinhubUI1/Assistants/tests/PageTestDoubles.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptBwdOutline.h"
#include "WordSculpt/tests/FakeBwdShapeExchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace WordSculptTest {

inline constexpr const char* kNoShapeMessage = "No shape found. Please draw a closed line for use in Word Sculpt.";
inline constexpr const char* kUnreadableMessage = "Error. Couldn't read the bwd file.";

// Installed while it lives; make it before the controller that reads through it.
struct BwdFixtures {
    using Bytes = std::vector<uint8_t>;
    BwdFixtures()
    {
        exchange.Install();
        const BwdNode square = CurvePath({{0, 0}, {400, 0}, {400, 200}, {0, 200}, {0, 0}});
        goodSize = QorSoftware::WordSculpt::BwdShape::ShapeFromTree(square).first->Size();
        good = exchange.Add(square);
        openLines = exchange.Add(CurvePath({{0, 0}, {50, 0}}));
        noPath = exchange.Add(BwdNode{});
    }

    FakeExchange exchange;
    // A closed line (the outline of goodSize), only an open line, nothing at all.
    Bytes good, openLines, noPath;
    QorSoftware::CommonTypes::SizeI goodSize{};
};

inline void WriteBwdFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    QorTest::WriteFileText(path.string(), std::string(bytes.begin(), bytes.end()));
}

// The next open panel chooses the path (empty: it is cancelled); the types it offered go
// to `offered` when given. Other requests are cancelled.
inline void AnswerOpenPanelWith(QorPlatform::AppKit::Headless::Harness& harness, const std::string& path,
                                std::vector<std::string>* offered = nullptr)
{
    harness.AnswerModal([path, offered](QorPlatform::AppKit::ModalRequest& r) -> long {
        if (!r.panel)
            return 0;
        if (offered)
            *offered = r.panel->AllowedFileTypes();
        if (path.empty())
            return 0;
        r.panel->SetURLs({path});
        return QorPlatform::AppKit::kModalResponseOK;
    });
}

// The next alert's message goes to `alerts`, after "sheet: " or "modal: "; other requests
// are cancelled.
inline void RecordAlert(QorPlatform::AppKit::Headless::Harness& harness, std::vector<std::string>& alerts)
{
    harness.AnswerModal([&alerts](QorPlatform::AppKit::ModalRequest& r) -> long {
        if (r.alert)
            alerts.push_back(std::string(r.asSheet ? "sheet: " : "modal: ") + r.alert->MessageText());
        return 0;
    });
}

// Packages of an edit sent back from another thread, as the session's listener sends them.
inline void SendBackFromListener(PageTests::FakeDrawings& drawings, const std::vector<std::vector<uint8_t>>& packages)
{
    std::thread listener([&] {
        for (const auto& p : packages)
            drawings.onChange(p, 0);
    });
    listener.join();
}

// The sheet of the edit has ended; the report follows 10 ms later.
inline void EndEdit(QorPlatform::AppKit::Headless::Harness& harness, PageTests::FakeDrawings& drawings)
{
    ASSERT_TRUE(drawings.onEnd);
    QorPlatform::Foundation::DispatchAsyncMain(drawings.onEnd);
    harness.RunUntilIdle();
    harness.Advance(WordSculptBwdOutline::kReportDelay + 0.005);
    harness.RunUntilIdle();
}

} // namespace WordSculptTest
