// The life view's failure report: the error's code and detail, the detail shown only
// while Shift is held, and the alert it runs.
#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using QorPlatform::AppKit::Application;
using QorPlatform::AppKit::Event;
using QorPlatform::AppKit::EventType;
using QorPlatform::AppKit::ModalRequest;

namespace {

const char* const kNotCompatible = "Life View isn\u2019t compatible with this Mac.";

// Tests set the keys through HoldModifiers before they make an exception, and TearDown sends an
// event without modifiers so that a held Shift does not reach the next test.
class LifeViewExceptionTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // The keyboard state the model reads: that of the last event sent.
    static void HoldModifiers(uint64_t flags)
    {
        Event e;
        e.type = EventType::FlagsChanged;
        e.modifierFlags = flags;
        Application::Shared()->SendEvent(e);
    }
    void TearDown() override { HoldModifiers(0); }
};

} // namespace

// The same OpenGL error is made with Shift down and then up. The number appears in decimal and
// hexadecimal, 0x0502 being 1282. Code and description stay the same in both states; only the
// recovery suggestion depends on the key.
TEST_F(LifeViewExceptionTest, AnOpenGLErrorNamesItsNumberAndFunctionOnlyWithShiftHeld)
{
    HoldModifiers(QorPlatform::AppKit::kShiftKeyMask);
    const LifeViewException held = LifeViewException::RaiseExceptionWithOpenGLError(0x0502, "glBindVertexArray");
    EXPECT_EQ(held.Error().domain, "com.skeinhub.dirozarida1.lifeview");
    EXPECT_EQ(held.Error().code, 1282);
    EXPECT_EQ(held.Error().Description(), kNotCompatible);
    EXPECT_EQ(held.Error().RecoverySuggestion(), "Error 1282 (0x502) in glBindVertexArray");

    HoldModifiers(0);
    const LifeViewException plain = LifeViewException::RaiseExceptionWithOpenGLError(0x0502, "glBindVertexArray");
    EXPECT_EQ(plain.Error().code, 1282);
    EXPECT_EQ(plain.Error().Description(), kNotCompatible);
    // The key itself must be absent from userInfo; an entry holding an empty string would still
    // count as 1.
    EXPECT_EQ(plain.Error().userInfo.count(kLocalizedRecoverySuggestionErrorKey), 0u);
    // The detail is still there for logs and tests.
    EXPECT_EQ(plain.Detail(), "Error 1282 (0x502) in glBindVertexArray");
}

TEST_F(LifeViewExceptionTest, TextFailuresAreReducedExceptTheUnreducedKind)
{
    // One row for each combination of the two switches. The detail is hidden only when Shift is up
    // and the reduced kind is raised; either switch alone brings it back.
    struct Case {
        bool shift, unreduced;
        const char* shown;
    };
    const Case cases[] = {
        {false, false, ""},
        {true, false, "glGenVertexArray - m_vao is nullptr"},
        {false, true, "glGenVertexArray - m_vao is nullptr"},
        {true, true, "glGenVertexArray - m_vao is nullptr"},
    };
    for (const Case& c : cases) {
        HoldModifiers(c.shift ? uint64_t(QorPlatform::AppKit::kShiftKeyMask) : 0);
        const LifeViewException e = c.unreduced
                                        ? LifeViewException::RaiseExceptionWithErrorString2("glGenVertexArray - m_vao is nullptr")
                                        : LifeViewException::RaiseExceptionWithErrorString("glGenVertexArray - m_vao is nullptr");
        // A failure described by text has no OpenGL number, so its code is -1.
        EXPECT_EQ(e.Error().code, -1);
        // The two streamed flags identify the failing row: 01 means no Shift and the unreduced
        // kind.
        EXPECT_EQ(e.Error().RecoverySuggestion(), c.shown) << c.shift << c.unreduced;
    }
}

TEST_F(LifeViewExceptionTest, TheRaisingFunctionsThrowAndTheAlertShowsWhatTheErrorKeeps)
{
    try {
        RaiseLifeViewException1("-[NSOpenGLPixelFormat initWithAttributes:] failed.");
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "nothing thrown";
    } catch (const LifeViewException& e) {
        std::string shown, informative;
        // The answer is registered before RunAlert, since the alert runs modally and the callback
        // supplies its result. The texts are copied out there and compared once the alert has
        // ended.
        harness.AnswerModal([&](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
            shown = r.alert->MessageText();
            informative = r.alert->InformativeText();
            return 1000L;
        });
        e.RunAlert();
        EXPECT_EQ(shown, kNotCompatible);
        // Shift is up here, so the alert keeps the general message but gives no hint of the text
        // that was raised.
        EXPECT_EQ(informative, "");
    }

    HoldModifiers(QorPlatform::AppKit::kShiftKeyMask);
    try {
        // Shift went down before this call, so the detail reaches the alert: 0x0505 is 1285.
        RaiseLifeViewException2(0x0505, "glBufferData");
        FAIL() << "nothing thrown";
    } catch (const LifeViewException& e) {
        std::string informative;
        harness.AnswerModal([&](ModalRequest& r) {
            informative = r.alert->InformativeText();
            return 1000L;
        });
        e.RunAlert();
        EXPECT_EQ(informative, "Error 1285 (0x505) in glBufferData");
    }
}
