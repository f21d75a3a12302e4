#pragma once
// A spirograph assistant shown as a sheet on a parent window, with the program's stored
// values forgotten first, and typing that lands in a box as one change.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace SpiroTest {

using namespace QorPlatform::AppKit;

class SpiroSheet : public Headless::HeadlessTest {
protected:
    SpiroSheet()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        QORSpiroAssistant::ForgetStoredSettings();
        parent = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(40, 40, 1000, 700));
        parent->MakeKeyAndOrderFront();
    }
    ~SpiroSheet() override
    {
        QORSpiroAssistant::ForgetStoredSettings();
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }

    // The thread selector reads the user's threads: a home of the test's own, so that
    // threads a user (or a program run) left in the real one change nothing here.
    QorTest::TempFolder m_home{"qor-spiro-home"};
    ScopedEnv m_homeVariable{"HOME", m_home.path().string()};
    ScopedEnv m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedEnv m_configVariable{"XDG_CONFIG_HOME", m_home.path().string() + "/config"};

    // Made, given the metric flag, and begun as a sheet (which loads the window).
    std::shared_ptr<QORSpiroAssistant> Open(bool metric = true)
    {
        auto wc = QorPlatform::Foundation::Make<QORSpiroAssistant>();
        wc->setMetric(metric);
        code = -1;
        parent->BeginSheet(wc->GetWindow(), [this](long c) { code = c; });
        return wc;
    }
    // The whole text replaces the box's as one edit, as a paste would.
    void Enter(Window& window, const std::shared_ptr<TextField>& box, const std::string& text)
    {
        ASSERT_TRUE(window.MakeFirstResponder(box));
        auto editor = box->CurrentEditor();
        ASSERT_TRUE(editor);
        editor->SelectAll();
        if (text.empty())
            editor->DeleteBackward();
        else
            editor->InsertText(text);
    }
    static std::string Shown(const std::shared_ptr<TextField>& box) { return box->DisplayedText(); }
    std::shared_ptr<Control> Button(Window& window, const std::string& title)
    {
        return harness.ControlWithTitle(window, title);
    }
    // Answers the next alert with its first (1000) or second (1001) button.
    void AnswerAlert(long response, int* asked = nullptr)
    {
        harness.AnswerModal([response, asked](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
            if (asked)
                ++*asked;
            return response;
        });
    }

    std::string m_locale;
    std::shared_ptr<Window> parent;
    long code = -1;
};

} // namespace SpiroTest
