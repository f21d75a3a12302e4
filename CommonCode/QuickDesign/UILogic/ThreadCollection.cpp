/*
 * Keeps the list of picture colours, each matched to a thread through a lookup that is opened on
 * first need. AddColourFromBitmap is the one place where matching happens; AutoGenerate and the
 * change of manufacturer clear the list and refill it through that method. Entries are shared and
 * constant, so an edit swaps in a new entry instead of writing to the old one. MakeICRColorsRange
 * then hands the pairs on in list order.
 */
#include "QuickDesign/UILogic/ThreadCollection.h"

#include "Graphics/ColourReduction.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include <algorithm>

namespace QorSoftware::QuickDesign {

namespace {

// Brightness weights of the sort (per mille).
constexpr int kRedWeight = 299, kGreenWeight = 587, kBlueWeight = 114;
constexpr uint32_t kOpaque = 0xFF000000u;

// Ranges from 0 to 255000, so it fits an int without dividing by 1000. Pure green gives 149685,
// pure red 76245.
int Brightness(const ThreadColour::Color& c) { return c.r * kRedWeight + c.g * kGreenWeight + c.b * kBlueWeight; }

} // namespace

// Picture colours stay unique, but two of them may share the same nearest thread.
bool ThreadCollection::AddColourFromBitmap(uint8_t red, uint8_t green, uint8_t blue)
{
    const ThreadColour::Color colour{red, green, blue};
    for (const auto& entry : m_threads)
        if (entry->color == colour)
            return false;
    // Once a lookup exists, later changes to m_altThreadDatabasePaths have no effect here. A
    // failed attempt leaves it null and is repeated on the next call.
    if (!m_tdb)
        m_tdb = Data::MakeThreadLookupForPlatform(m_altThreadDatabasePaths);
    if (!m_tdb)
        return false;
    Qh4::CEmbThread thread;
    if (!m_tdb->GetNearestThread(red, green, blue, m_threadManufacturer, thread))
        return false;
    m_threads.push_back(std::make_shared<const ThreadColour>(ThreadColour{colour, std::move(thread)}));
    return true;
}

bool ThreadCollection::Remove(uint32_t index)
{
    if (index >= m_threads.size())
        return false;
    m_threads.erase(m_threads.begin() + index);
    return true;
}

bool ThreadCollection::MoveUp(uint32_t index)
{
    if (index == 0 || index >= m_threads.size())
        return false;
    std::swap(m_threads[index], m_threads[index - 1]);
    return true;
}

bool ThreadCollection::MoveDown(uint32_t index)
{
    // Widened to 64 bits because index 0xFFFFFFFF plus 1 would wrap to 0 and pass the test. An
    // empty list is refused too, as 1 >= 0.
    if (uint64_t(index) + 1 >= m_threads.size())
        return false;
    std::swap(m_threads[index], m_threads[index + 1]);
    return true;
}

bool ThreadCollection::SetThread(uint32_t index, const Qh4::CEmbThread& thread)
{
    if (index >= m_threads.size())
        return false;
    // Whoever still holds the old entry keeps seeing the old thread.
    ThreadColour copy = *m_threads[index];
    copy.thread = thread;
    m_threads[index] = std::make_shared<const ThreadColour>(std::move(copy));
    return true;
}

void ThreadCollection::AutoGenerate(const Graphics::CColourMap32bit& picture,
                                    Graphics::ECICRMedianQuantOptimization optimization,
                                    const optional<uint32_t>& limit)
{
    // The colour range is settled before the list is cleared, so a picture that yields no
    // automatic range leaves the old entries in place.
    Graphics::ColorRange range = Graphics::GetRecommendedColourRangeOfClipArt(picture);
    if (range.empty()) {
        Graphics::CICRMedianQuant quantizer(optimization);
        quantizer.skipTransparent = true;
        const QuickDesignCreation::AutoColourRange automatic = QuickDesignCreation::FillAutoColourRange(picture, quantizer);
        if (!automatic.ok)
            return;
        quantizer.GetAutoColorRange(range, limit ? *limit : automatic.colourCount, false);
    } else if (limit && *limit < range.size()) {
        range.resize(*limit);
    }
    m_threads.clear();
    for (const auto& entry : range) {
        // The word is 0xAARRGGBB: 0xFF102030 adds red 0x10, green 0x20, blue 0x30. A repeated
        // colour is skipped by the add.
        const uint32_t argb = entry.first;
        AddColourFromBitmap(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
    }
}

bool ThreadCollection::ChangeThreadsForCurrentManufacturer(const Graphics::CColourMap32bit&)
{
    // Put back unless every entry could be matched again.
    struct Guard {
        // A reference, so the destructor can write the saved list back on any early return.
        ThreadCollection& owner;
        std::vector<std::shared_ptr<const ThreadColour>> old;
        bool armed = true;
        ~Guard()
        {
            if (armed)
                owner.m_threads = std::move(old);
        }
    } guard{*this, m_threads};
    // Matching needs an empty list, as the old entries would make every add fail as a duplicate.
    // The loop walks the guard's copy meanwhile. Threads picked through SetThread are replaced as
    // well.
    m_threads.clear();
    for (const auto& entry : guard.old)
        if (!AddColourFromBitmap(entry->color.r, entry->color.g, entry->color.b))
            return false;
    guard.armed = false;
    return true;
}

void ThreadCollection::Sort()
{
    std::stable_sort(m_threads.begin(), m_threads.end(),
                     [](const auto& a, const auto& b) { return Brightness(a->color) > Brightness(b->color); });
}

std::vector<std::pair<Graphics::ARGBu32le, uint32_t>> ThreadCollection::MakeICRColorsRange() const
{
    std::vector<std::pair<Graphics::ARGBu32le, uint32_t>> range;
    for (const auto& entry : m_threads) {
        const uint32_t picture = kOpaque | uint32_t(entry->color.r) << 16 | uint32_t(entry->color.g) << 8 | entry->color.b;
        // A thread without colours comes out as opaque black.
        const uint32_t thread = entry->thread.colours.empty() ? 0 : entry->thread.colours.front().rgb;
        range.emplace_back(Graphics::ARGBu32le(picture), kOpaque | thread);
    }
    return range;
}

} // namespace QorSoftware::QuickDesign
