/*
 * Builds threads, compares them, carries an effect from one to another and reads cutwork needles.
 * Equal_Simple decides by maker and code, adds colour rules for two special cases and hands
 * effects to their own Equals with itself as the comparison for second threads. CombineThreads
 * takes over a previous effect as a clone. HasThreadCutworkNeedle asks the effect first and falls
 * back to the maker text, where CutworkNeedleTypeFromCode reads the code.
 */
#include "Qh4Values/EmbThread.h"

#include "Qh4Values/ColourEffect.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace QorSoftware::Qh4 {

CEmbThread::CEmbThread() : colours{RGB_Length{0, 1}} {}

CEmbThread::~CEmbThread() = default;

CEmbThread& CEmbThread::operator=(CEmbThread&& other) noexcept
{
    if (this == &other)
        return *this;
    // After the swaps other holds this thread's former lists, texts and effect but still its own
    // blend, material and weight, so a moved-from thread is a mixture and not an empty one.
    colours.swap(other.colours);
    manufacturerName.swap(other.manufacturerName);
    serialNumber.swap(other.serialNumber);
    nickName.swap(other.nickName);
    colourEffect.swap(other.colourEffect);
    blend = other.blend;
    materialType = other.materialType;
    threadWeight = other.threadWeight;
    return *this;
}

CEmbThread MakeEmbThread(unsigned char red, unsigned char green, unsigned char blue, unsigned char weight,
                         MaterialType material, std::string manufacturer, std::string code, std::string name)
{
    CEmbThread t;
    // Red goes in the low byte: 196, 0, 113 gives 0x007100C4.
    t.colours = {CEmbThread::RGB_Length{uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16, 1}};
    t.blend = 0;
    t.threadWeight = weight;
    t.materialType = material;
    t.manufacturerName = std::move(manufacturer);
    t.serialNumber = std::move(code);
    t.nickName = std::move(name);
    return t;
}

CEmbThread MakeSoldierBlue()
{
    return MakeEmbThread(0, 67, 177, 40, MaterialType::Rayon, "Robison-Anton Rayon 40", "2527", "Soldier Blue");
}

CEmbThread MakeCrimson()
{
    return MakeEmbThread(196, 0, 113, 40, MaterialType::Rayon, "Robison-Anton Rayon 40", "2416", "Crimson");
}

bool Equal_Simple(const CEmbThread& a, const CEmbThread& b, bool compareEffects)
{
    if (a.manufacturerName != b.manufacturerName || a.serialNumber != b.serialNumber)
        return false;
    // A thread with neither manufacturer nor code is known by its colours alone (a
    // picture's palette); otherwise every such thread would be one and colour sorting
    // would merge them.
    if (a.manufacturerName.empty() && a.serialNumber.empty() &&
        (a.materialType != b.materialType || a.colours.size() != b.colours.size() ||
         !std::equal(a.colours.begin(), a.colours.end(), b.colours.begin(),
                     [](const auto& x, const auto& y) { return x.rgb == y.rgb; })))
        return false;
    // If either ribbon has an empty colour list this test is skipped, and maker and code alone
    // decide.
    if (a.manufacturerName == "Ribbon Attachment" && !a.colours.empty() && !b.colours.empty() &&
        a.colours.front().rgb != b.colours.front().rgb)
        return false;
    if (!compareEffects)
        return true;
    if (!a.colourEffect)
        return !b.colourEffect;
    if (!b.colourEffect)
        return false;
    // compareEffects is true whenever this is reached, so second threads are compared with their
    // own effects too.
    return a.colourEffect->Equals(*b.colourEffect, [compareEffects](const CEmbThread& x, const CEmbThread& y) {
        return Equal_Simple(x, y, compareEffects);
    });
}

CEmbThread CombineThreads(const CEmbThread& previous, const CEmbThread& chosen)
{
    CEmbThread result = chosen;
    if (!chosen.colourEffect && previous.colourEffect) {
        switch (previous.colourEffect->Type()) {
        case ColourEffectType::DualNeedle:
        case ColourEffectType::TwinNeedle:
        case ColourEffectType::WingNeedle:
        case ColourEffectType::PuffyFoam:
            result.colourEffect = std::shared_ptr<const IColourEffect>(previous.colourEffect->Clone());
            break;
        // Cutwork and felting effects are not carried over; the result then has no effect.
        default:
            break;
        }
    }
    return result;
}

bool HasThreadCutworkNeedle(const CEmbThread& thread, unsigned char* needleType)
{
    // The cast gives null both for no effect and for another class, and the maker text then
    // decides.
    if (auto cutwork = dynamic_cast<const CE_CutworkNeedle*>(thread.colourEffect.get())) {
        if (needleType)
            *needleType = cutwork->needleType;
        return true;
    }
    if (thread.manufacturerName.find("Cutwork") == std::string::npos)
        return false;
    if (needleType)
        *needleType = CutworkNeedleTypeFromCode(thread.serialNumber);
    return true;
}

unsigned char CutworkNeedleTypeFromCode(const std::string& code)
{
    // A code that is not a number must not abort whoever asks: it names no valid
    // needle, so the type is 0; so does a number too long to read, rather than the
    // low bits of the clamped value.
    const char* begin = code.c_str();
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old ERANGE would make a good code read as 0.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return 0;
    // 258 gives 2 and -1 gives 255, so the result can lie outside 1 to 4.
    return static_cast<unsigned char>(static_cast<unsigned long>(value) & 0xFF);
}

} // namespace QorSoftware::Qh4
