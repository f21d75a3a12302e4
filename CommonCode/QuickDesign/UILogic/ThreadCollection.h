#pragma once
// The thread colours of the quick create assistant: picture colours each paired with
// the nearest thread of the chosen manufacturer, kept in sewing-colour order.
#include "Databases/ThreadLookup.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::QuickDesign {

// One entry; never changed once made.
struct ThreadColour {
    struct Color {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        friend bool operator==(const Color&, const Color&) = default;
    };
    Color color;
    Qh4::CEmbThread thread;
};

struct ThreadCollection {
    // Every operation answers false, the list unchanged, when it cannot be done.
    bool AddColourFromBitmap(uint8_t red, uint8_t green, uint8_t blue);
    bool Remove(uint32_t index);
    bool MoveUp(uint32_t index);
    bool MoveDown(uint32_t index);
    bool SetThread(uint32_t index, const Qh4::CEmbThread& thread);
    // The picture's main colours, or its automatic colour range, up to the limit.
    void AutoGenerate(const Graphics::CColourMap32bit& picture, Graphics::ECICRMedianQuantOptimization optimization,
                      const optional<uint32_t>& limit);
    // All entries matched again for m_threadManufacturer, or none.
    bool ChangeThreadsForCurrentManufacturer(const Graphics::CColourMap32bit& picture);
    // Brightest picture colour first; stable.
    void Sort();
    // (opaque ARGB picture colour, opaque thread colour word 0xFFBBGGRR) per entry.
    std::vector<std::pair<Graphics::ARGBu32le, uint32_t>> MakeICRColorsRange() const;

    std::string m_threadManufacturer;
    std::vector<std::shared_ptr<const ThreadColour>> m_threads;
    std::unique_ptr<Data::IThreadLookup> m_tdb;
    optional<Data::ThreadDatabasePaths> m_altThreadDatabasePaths;
};

} // namespace QorSoftware::QuickDesign
