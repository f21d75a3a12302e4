#pragma once
// What the tests of the quick-create and photo-stitch assistant windows and their own
// pages share: a document window to hang the sheets on, the measurement texts and the
// C number locale of the size fields, a thread chart, a home folder and capture devices
// of the test's own, stand-in pages under the keys of pages the windows jump to, and
// pictures made here.
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/tests/CaptureTestBackend.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Databases/ThreadLookup.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PictureAssistantTest {

inline constexpr const char* kWindowTestChart = "Robison-Anton Rayon 40";

// A picture of w x h in the file type, each pixel's RGB from the function.
inline std::string EncodedPicture(int w, int h, QorPlatform::Graphics::BitmapFileType type,
                                  const std::function<uint32_t(int, int)>& rgb)
{
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(w, h, 8, 3, false, false,
                                                             QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rep->BitmapData() + size_t(y) * size_t(rep->BytesPerRow()) + size_t(x) * 3;
            const uint32_t c = rgb(x, y);
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
        }
    const auto bytes = rep->RepresentationUsingType(type, {});
    return std::string(bytes.begin(), bytes.end());
}

// Two colours: a black frame on white over the middle three fifths of each side, of the
// given line width (0: 4 pixels or a fiftieth of the width).
inline std::string TwoColourPicture(int w, int h, QorPlatform::Graphics::BitmapFileType type, int line = 0)
{
    return EncodedPicture(w, h, type, [w, h, line](int x, int y) {
        const int x0 = w / 5, x1 = w * 4 / 5, y0 = h / 5, y1 = h * 4 / 5, t = line > 0 ? line : std::max(4, w / 50);
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        const bool frame = inside && (x < x0 + t || x >= x1 - t || y < y0 + t || y >= y1 - t);
        return frame ? 0x000000u : 0xFFFFFFu;
    });
}

// A little-endian TIFF header of one 8-bit grey strip that claims w x h pixels and holds
// none of them.
inline std::string ClaimedTiff(uint32_t w, uint32_t h)
{
    std::string b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&b](uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); };
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    const struct {
        uint16_t tag, type;
        uint32_t value;
    } entries[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                   {273, 4, 200}, {277, 3, 1}, {278, 4, h}, {279, 4, w * h}};
    u16(uint16_t(std::size(entries)));
    for (const auto& e : entries) {
        u16(e.tag), u16(e.type), u32(1);
        if (e.type == 3)
            u16(uint16_t(e.value)), u16(0);
        else
            u32(e.value);
    }
    u32(0);
    b.resize(200, '\0');
    b += std::string(64, '\x7f');
    return b;
}

class AssistantWindowTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    AssistantWindowTest()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        QorSoftware::Data::InstallThreadLookup();
        document = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(60, 60, 1100, 800));
        document->MakeKeyAndOrderFront();
    }
    ~AssistantWindowTest() override
    {
        QorSoftware::Data::SetThreadLookupFactory({});
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // The assistant as a sheet on the document window; its end code lands in `ended`.
    void ShowSheet(QorAssistantWindow& assistant)
    {
        ended = -1;
        document->BeginSheet(assistant.GetWindow(), [this](long code) { ended = code; });
    }
    void EndSheet(QorAssistantWindow& assistant)
    {
        if (document->AttachedSheet() == assistant.GetWindow())
            document->EndSheet(assistant.GetWindow(), 0);
    }
    std::string CurrentKey(const QorAssistantWindow& assistant) const
    {
        auto page = assistant.currentPage();
        return page ? page->key() : std::string();
    }
    // A stand-in page of the key, at the index or the end, recording into `log`.
    std::shared_ptr<AssistantTests::RecordingPage> StandIn(QorAssistantWindow& assistant, const std::string& key,
                                                           int64_t index = -1, bool small = true)
    {
        auto page = QorPlatform::Foundation::Make<AssistantTests::RecordingPage>(log, key, QorPlatform::Foundation::Size{560, 400});
        assistant.insertPageAtIndex(page, index < 0 ? int64_t(assistant.assistantPages().size()) : index, small);
        return page;
    }
    // A main menu with Edit > Paste sent up the responder chain; answers the Edit menu.
    std::shared_ptr<QorPlatform::AppKit::Menu> InstallEditMenu()
    {
        using QorPlatform::AppKit::Menu;
        auto main = QorPlatform::Foundation::Make<Menu>("Main");
        main->AddItem("App", {})->SetSubmenu(QorPlatform::Foundation::Make<Menu>("App"));
        auto edit = QorPlatform::Foundation::Make<Menu>("Edit");
        main->AddItem("Edit", {})->SetSubmenu(edit);
        edit->AddItem("Paste", QorPlatform::Foundation::Sel("paste:"), "v");
        QorPlatform::AppKit::Application::Shared()->SetMainMenu(main);
        return edit;
    }
    // The text typed into the field over what it held, ended with Return.
    void Enter(const std::shared_ptr<QorPlatform::AppKit::TextField>& field, const std::string& text)
    {
        ASSERT_NE(field, nullptr);
        auto window = field->GetWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->MakeFirstResponder(field));
        harness.PressKey(0, QorPlatform::AppKit::kCommandKeyMask, "a");
        harness.Type(text);
        harness.PressKey(QorPlatform::AppKit::KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
    std::vector<std::string> Keys(const QorAssistantWindow& assistant) const
    {
        std::vector<std::string> keys;
        for (const auto& info : assistant.assistantPages())
            keys.push_back(info->page ? info->page->key() : std::string());
        return keys;
    }

    // The choose-picture page lists devices: of the test's own, never the system's.
    CaptureTests::BackendInUse backendInUse{std::make_shared<CaptureTests::FakeBackend>()};
    std::string m_locale;
    TestHome home{"picture-assistant-window"};
    PickersTest::ThreadDbFixture db{
        {{kWindowTestChart, false, ImageToDesignTest::ChartThreads(kWindowTestChart, ImageToDesignTest::SevenColours())}}};
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QorPlatform::AppKit::Window> document;
    long ended = -1;
};

} // namespace PictureAssistantTest
