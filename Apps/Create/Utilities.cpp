/*
 * Helpers that keep no state of their own: each builds a fresh value from its arguments, and the
 * thread selector's units are read from the shared settings at the time of the call.
 */
#include "Apps/Create/Utilities.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/SharedData.h"
#include "Graphics/ColourWords.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <algorithm>

namespace QorSoftware::Create {

std::shared_ptr<ThreadSelectorViewController> ThreadSelectorNewWithEffects()
{
    return ThreadSelectorViewController::initWithEffects(true, SharedData::configureSettings()->IsMetricAsBool());
}

std::optional<ARGBBytes> getColorAsARGB(const QorPlatform::Graphics::Color& colour)
{
    const auto rgba = Graphics::NSColorToRGBA(&colour);
    return ARGBBytes{rgba.alpha, rgba.red, rgba.green, rgba.blue};
}

QorPlatform::Graphics::AffineMatrix duplicate(const QorPlatform::Graphics::AffineMatrix& transform)
{
    // The identity followed by the transform equals the transform, so the result has the same
    // values in a matrix of its own.
    return QorPlatform::Graphics::AffineMatrix{}.Then(transform);
}

QorPlatform::Graphics::AffineMatrix transformWithInverse(const QorPlatform::Graphics::AffineMatrix& transform)
{
    return transform.Inverted();
}

std::string stringWithLinesMatching(const std::string& text, const std::vector<std::string>& list)
{
    std::string kept;
    bool any = false;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        const bool mentioned = std::any_of(list.begin(), list.end(),
                                           [&](const std::string& s) { return s.find(line) != std::string::npos; });
        if (mentioned) {
            if (any)
                kept += '\n';
            kept.append(line);
            any = true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The flag decides, not whether the kept text is empty: "\nz" against {"q"} keeps only its
    // empty first line and gives "", while "z" against {"q"} keeps nothing and gives "z" back.
    return any ? kept : text;
}

} // namespace QorSoftware::Create
