/*
 * Turns a flat attribute list into a checked description and an EGL configuration. Parsing walks
 * the list against kAttributes, which says whether an entry takes a value and how large it may be,
 * and Field maps the entry to its member. Create parses first, then opens EGL and picks a
 * configuration from the colour, alpha, acceleration and offline renderer entries alone. The other
 * entries are only kept in the description.
 */
#include "Platform/AppKit/OpenGL/OpenGLPixelFormat.h"
#include "Platform/AppKit/OpenGL/Egl.h"
#include "Platform/AppKit/OpenGL/GLError.h"

#include <array>

namespace QorPlatform::AppKit {

namespace {

struct AttributeRow {
    OpenGLPixelFormatAttribute attribute;
    const char* name;
    bool takesValue;
    // The profile's 0 is not used as a limit, since profiles are matched against the known values
    // instead.
    uint32_t limit; // largest value; booleans 1
};

// The platform's order.
constexpr std::array<AttributeRow, 10> kAttributes{{
    {kOpenGLPFADoubleBuffer, "double buffer", false, 1},
    {kOpenGLPFAColorSize, "colour size", true, kMaxColorSize},
    {kOpenGLPFAAlphaSize, "alpha size", true, kMaxAlphaSize},
    {kOpenGLPFADepthSize, "depth size", true, kMaxDepthSize},
    {kOpenGLPFAStencilSize, "stencil size", true, kMaxStencilSize},
    {kOpenGLPFASamples, "samples", true, kMaxSamples},
    {kOpenGLPFASampleBuffers, "sample buffers", true, 1},
    {kOpenGLPFAAccelerated, "accelerated", false, 1},
    {kOpenGLPFAAllowOfflineRenderers, "allow offline renderers", false, 1},
    {kOpenGLPFAOpenGLProfile, "profile", true, 0},
}};

const AttributeRow* Row(uint32_t attribute)
{
    for (const auto& r : kAttributes)
        if (r.attribute == attribute)
            return &r;
    return nullptr;
}

// Null for the boolean attributes and the terminator. The parser deals with the booleans before it
// dereferences the result, so a new row that takes a value needs a case here too.
uint32_t* Field(OpenGLPixelFormatDescription& d, OpenGLPixelFormatAttribute a)
{
    switch (a) {
    case kOpenGLPFAColorSize: return &d.colorSize;
    case kOpenGLPFAAlphaSize: return &d.alphaSize;
    case kOpenGLPFADepthSize: return &d.depthSize;
    case kOpenGLPFAStencilSize: return &d.stencilSize;
    case kOpenGLPFASamples: return &d.samples;
    case kOpenGLPFASampleBuffers: return &d.sampleBuffers;
    case kOpenGLPFAOpenGLProfile: return &d.profile;
    default: return nullptr;
    }
}

} // namespace

bool ParseOpenGLPixelFormatAttributes(const std::vector<uint32_t>& attributes, OpenGLPixelFormatDescription& out,
                                      std::string& reason)
{
    OpenGLPixelFormatDescription d;
    std::vector<uint32_t> seen;
    // Only an entry in attribute position can end the list. In {8, 0, 12, 24, 0} the first 0 is
    // the colour size, as values are stepped over below, and the last one ends the list.
    for (std::size_t i = 0; i < attributes.size() && attributes[i] != kOpenGLPFATerminator; ++i) {
        const AttributeRow* row = Row(attributes[i]);
        if (!row) {
            reason = "unknown attribute " + std::to_string(attributes[i]) + " at entry " + std::to_string(i);
            return false;
        }
        for (uint32_t s : seen)
            if (s == row->attribute) {
                reason = std::string("the ") + row->name + " is given twice";
                return false;
            }
        seen.push_back(row->attribute);
        if (!row->takesValue) {
            // Whatever is not one of the two named flags falls to allowOfflineRenderers, so a
            // further boolean row must be told apart here.
            bool& flag = row->attribute == kOpenGLPFADoubleBuffer ? d.doubleBuffer
                         : row->attribute == kOpenGLPFAAccelerated ? d.accelerated
                                                                   : d.allowOfflineRenderers;
            flag = true;
            continue;
        }
        if (i + 1 >= attributes.size()) {
            reason = std::string("the ") + row->name + " has no value";
            return false;
        }
        const uint32_t value = attributes[++i];
        if (row->attribute == kOpenGLPFAOpenGLProfile) {
            if (value != kOpenGLProfileVersionLegacy && value != kOpenGLProfileVersion3_2Core && value != kOpenGLProfileVersion4_1Core) {
                reason = "unknown profile " + std::to_string(value);
                return false;
            }
        } else if (value > row->limit) {
            // Negative sizes arrive as large unsigned values.
            reason = std::string("the ") + row->name + " " + std::to_string(int32_t(value)) + " is beyond " + std::to_string(row->limit);
            return false;
        }
        *Field(d, row->attribute) = value;
    }
    // A sample count of 1 without a buffer passes and counts as not multisampled; 4 samples need a
    // buffer, and a buffer needs at least 2 samples.
    if (d.samples > 1 && d.sampleBuffers == 0) {
        reason = std::to_string(d.samples) + " samples without a sample buffer";
        return false;
    }
    if (d.sampleBuffers > 0 && d.samples < 2) {
        reason = "a sample buffer without samples";
        return false;
    }
    // Written only on success, so a refused list leaves the caller's description as it was.
    out = d;
    return true;
}

std::shared_ptr<OpenGLPixelFormat> OpenGLPixelFormat::Create(const std::vector<uint32_t>& attributes, std::string* reason)
{
    std::string why;
    auto fail = [&](std::string text) -> std::shared_ptr<OpenGLPixelFormat> {
        if (reason)
            *reason = std::move(text);
        return nullptr;
    };
    OpenGLPixelFormatDescription d;
    if (!ParseOpenGLPixelFormatAttributes(attributes, d, why))
        return fail(why);
    const Egl::Display* display = nullptr;
    try {
        display = &Egl::Get();
    } catch (const GLError& e) {
        return fail(e.what());
    }
    // Colour 32 is eight bits a channel with alpha; below 24 the channels are smaller.
    const EGLint channel = d.colorSize >= 24 ? 8 : d.colorSize > 0 ? EGLint(d.colorSize / 3) : 0;
    // An explicit alpha size wins. Without one, colour 16 gives 5 bits a channel and no alpha, 24
    // gives 8 and none, 32 gives 8 and 8.
    const EGLint alpha = d.alphaSize > 0 ? EGLint(d.alphaSize) : d.colorSize == 32 ? 8 : 0;
    // Surfaceless: no window surface is asked for.
    std::vector<EGLint> want{EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, channel, EGL_GREEN_SIZE, channel,
                             EGL_BLUE_SIZE, channel, EGL_ALPHA_SIZE, alpha};
    // EGL_NONE as the caveat leaves out configurations that EGL marks as slow or non-conformant;
    // allowing offline renderers lifts that limit.
    if (d.accelerated && !d.allowOfflineRenderers)
        want.insert(want.end(), {EGL_CONFIG_CAVEAT, EGL_NONE});
    want.push_back(EGL_NONE);
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display->display, want.data(), &config, 1, &count))
        return fail("eglChooseConfig failed (" + EglErrorName(eglGetError()) + ")");
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is tested on
    // its own.
    if (count < 1)
        return fail("no EGL configuration matches (" + EglErrorName(eglGetError()) + ")");
    auto format = std::shared_ptr<OpenGLPixelFormat>(new OpenGLPixelFormat);
    format->m_description = d;
    format->m_config = config;
    return format;
}

uint32_t OpenGLPixelFormat::Value(OpenGLPixelFormatAttribute attribute) const
{
    switch (attribute) {
    case kOpenGLPFADoubleBuffer: return m_description.doubleBuffer;
    case kOpenGLPFAAccelerated: return m_description.accelerated;
    case kOpenGLPFAAllowOfflineRenderers: return m_description.allowOfflineRenderers;
    default: break;
    }
    // Field returns a pointer for writing, so this const method hands it a copy. Attributes
    // missing from the list give their defaults: 0, or the legacy profile.
    auto copy = m_description;
    const uint32_t* f = Field(copy, attribute);
    return f ? *f : 0;
}

} // namespace QorPlatform::AppKit
