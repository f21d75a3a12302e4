#pragma once
// What the tests of the quick-create and photo-stitch assistant windows and their own
// pages share: a document window to hang the sheets on, the measurement texts and the
// C number locale of the size fields, a thread chart, a home folder of the test's own,
// and stand-in pages under the keys of pages the windows jump to.
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Databases/ThreadLookup.h"
#include "EmbroideryEditing/Window/MeasurementFormat.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace PictureAssistantTest {

inline constexpr const char* kWindowTestChart = "Robison-Anton Rayon 40";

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
    std::vector<std::string> Keys(const QorAssistantWindow& assistant) const
    {
        std::vector<std::string> keys;
        for (const auto& info : assistant.assistantPages())
            keys.push_back(info->page ? info->page->key() : std::string());
        return keys;
    }

    std::string m_locale;
    TestHome home{"picture-assistant-window"};
    PickersTest::ThreadDbFixture db{
        {{kWindowTestChart, false, ImageToDesignTest::ChartThreads(kWindowTestChart, ImageToDesignTest::SevenColours())}}};
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QorPlatform::AppKit::Window> document;
    long ended = -1;
};

} // namespace PictureAssistantTest
