// Attribute lists: what is accepted, what is refused and why, and the EGL match.
#include "Platform/AppKit/OpenGL/OpenGLPixelFormat.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"

#include <gtest/gtest.h>

using namespace QorPlatform::AppKit;

namespace {

// One row of the table below. A list mixes flags that stand alone with keys whose value is the
// next entry, so a bad attribute straight after kOpenGLPFADoubleBuffer is reported at entry 1,
// counted from 0.
struct FormatCase {
    const char* name;
    std::vector<uint32_t> attributes;
    // Compared word for word with the parser's reason, so a reworded message has to change here
    // too.
    const char* refusal; // empty: accepted
};

const std::vector<FormatCase>& Cases()
{
    // Order matters: DescriptionHoldsTheValuesAndTheVersion takes row 4, the one with every
    // attribute, by its index, so new rows belong after it. The refusals give numbers in decimal:
    // 0x3300 reads as 13056.
    static const std::vector<FormatCase> cases = {
        {"life view", {kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 32, kOpenGLPFAOpenGLProfile,
                       kOpenGLProfileVersion3_2Core, kOpenGLPFATerminator}, ""},
        {"empty", {}, ""},
        {"no terminator", {kOpenGLPFAColorSize, 24}, ""},
        {"after the terminator", {kOpenGLPFAColorSize, 24, 0, 12345}, ""},
        {"every attribute", {kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 24, kOpenGLPFAAlphaSize, 8, kOpenGLPFADepthSize, 24,
                             kOpenGLPFAStencilSize, 8, kOpenGLPFASamples, 4, kOpenGLPFASampleBuffers, 1, kOpenGLPFAAccelerated,
                             kOpenGLPFAAllowOfflineRenderers, kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion4_1Core}, ""},
        {"legacy", {kOpenGLPFAOpenGLProfile, kOpenGLProfileVersionLegacy}, ""},
        {"unknown", {kOpenGLPFADoubleBuffer, 4242}, "unknown attribute 4242 at entry 1"},
        {"repeated", {kOpenGLPFADepthSize, 24, kOpenGLPFADepthSize, 16}, "the depth size is given twice"},
        {"repeated boolean", {kOpenGLPFADoubleBuffer, kOpenGLPFADoubleBuffer}, "the double buffer is given twice"},
        {"no value", {kOpenGLPFADoubleBuffer, kOpenGLPFADepthSize}, "the depth size has no value"},
        {"depth beyond", {kOpenGLPFADepthSize, 64}, "the depth size 64 is beyond 32"},
        {"negative colour", {kOpenGLPFAColorSize, uint32_t(-8)}, "the colour size -8 is beyond 32"},
        {"samples beyond", {kOpenGLPFASampleBuffers, 1, kOpenGLPFASamples, 64}, "the samples 64 is beyond 32"},
        {"unknown profile", {kOpenGLPFAOpenGLProfile, 0x3300}, "unknown profile 13056"},
        {"samples without buffer", {kOpenGLPFASamples, 4}, "4 samples without a sample buffer"},
        {"buffer without samples", {kOpenGLPFASampleBuffers, 1}, "a sample buffer without samples"},
        {"two sample buffers", {kOpenGLPFASampleBuffers, 2, kOpenGLPFASamples, 4}, "the sample buffers 2 is beyond 1"},
    };
    return cases;
}

} // namespace

TEST(OpenGLPixelFormat, AttributeListsAreCheckedEntryByEntry)
{
    for (const auto& c : Cases()) {
        // Both are new for each row, so no value or reason carries over from the row before.
        OpenGLPixelFormatDescription d;
        std::string reason;
        const bool ok = ParseOpenGLPixelFormatAttributes(c.attributes, d, reason);
        // EXPECT rather than ASSERT lets the remaining rows run after one fails; the name tells
        // which row it was.
        EXPECT_EQ(ok, *c.refusal == '\0') << c.name << ": " << reason;
        if (!ok) {
            EXPECT_EQ(reason, c.refusal) << c.name;
        }
    }
}

TEST(OpenGLPixelFormat, DescriptionHoldsTheValuesAndTheVersion)
{
    OpenGLPixelFormatDescription d;
    std::string reason;
    ASSERT_TRUE(ParseOpenGLPixelFormatAttributes(Cases()[4].attributes, d, reason));
    EXPECT_TRUE(d.doubleBuffer && d.accelerated && d.allowOfflineRenderers);
    EXPECT_EQ(d.colorSize, 24u);
    EXPECT_EQ(d.alphaSize, 8u);
    EXPECT_EQ(d.stencilSize, 8u);
    EXPECT_TRUE(d.Multisampled());
    EXPECT_EQ(d.MajorVersion(), 4);
    EXPECT_EQ(d.MinorVersion(), 1);
    // The description still holds 4.1 core from the parse above, so this also checks that an empty
    // list resets it: no core profile, and version 2.1, folded below into 2 * 10 + 1 = 21.
    ASSERT_TRUE(ParseOpenGLPixelFormatAttributes({}, d, reason));
    EXPECT_FALSE(d.CoreProfile());
    EXPECT_EQ(d.MajorVersion() * 10 + d.MinorVersion(), 21);
}

TEST(OpenGLPixelFormat, EachProfileMatchesAnEglConfigAndMakesAContext)
{
    QOR_REQUIRE_GL();
    for (uint32_t profile : {kOpenGLProfileVersionLegacy, kOpenGLProfileVersion3_2Core, kOpenGLProfileVersion4_1Core}) {
        std::string reason;
        auto format = OpenGLPixelFormat::Create({kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 32,
                                                 kOpenGLPFAOpenGLProfile, profile},
                                                &reason);
        // Has to stop here on failure, since the lines below dereference the format.
        ASSERT_NE(format, nullptr) << reason;
        EXPECT_NE(format->Config(), nullptr);
        EXPECT_EQ(format->Value(kOpenGLPFADepthSize), 32u);
        EXPECT_EQ(format->Value(kOpenGLPFADoubleBuffer), 1u);
        EXPECT_EQ(format->Value(kOpenGLPFAOpenGLProfile), profile);
        auto context = OpenGLContext::Create(format);
        // The context may be newer than asked for but not older. Folding each version into one
        // number compares both parts at once: 3.2 gives 32 and 4.1 gives 41.
        EXPECT_GE(context->MajorVersion() * 10 + context->MinorVersion(), format->Description().MajorVersion() * 10 + format->Description().MinorVersion());
    }
    std::string reason;
    // Equal values are refused too: the repetition counts, not a conflict such as the 24 and 16 in
    // the table.
    EXPECT_EQ(OpenGLPixelFormat::Create({kOpenGLPFADepthSize, 24, kOpenGLPFADepthSize, 24}, &reason), nullptr);
    EXPECT_EQ(reason, "the depth size is given twice");
}
