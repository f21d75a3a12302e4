#pragma once
// One thread colour of the design model, copied by value everywhere. A thread is
// identified by its manufacturer text and code; the colour effect is immutable and
// shared between copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {

class IColourEffect;

enum class MaterialType : uint8_t {
    Cotton = 0,
    CottonMercerized = 1,
    Fluorescent = 2,
    MetallicNormal = 3,
    MetallicHolographic = 4,
    MetallicSliver = 5,
    MetallicSparkle = 6,
    Poly = 7,
    Rayon = 8,
    Silk = 9,
    Wool = 10,
};

class CEmbThread {
public:
    struct RGB_Length {
        uint32_t rgb = 0;    // 0x00BBGGRR
        uint32_t length = 1; // relative section length along a variegated thread
        friend bool operator==(const RGB_Length&, const RGB_Length&) = default;
    };

    CEmbThread();
    CEmbThread(const CEmbThread&) = default;
    CEmbThread(CEmbThread&&) noexcept = default;
    CEmbThread& operator=(const CEmbThread&) = default;
    // Swaps the lists, texts and effect pointers; copies the scalars.
    CEmbThread& operator=(CEmbThread&& other) noexcept;
    ~CEmbThread();

    std::vector<RGB_Length> colours;
    uint8_t blend = 0;
    std::string manufacturerName;
    std::string serialNumber;
    std::string nickName;
    MaterialType materialType = MaterialType::Rayon;
    uint8_t threadWeight = 40;
    std::shared_ptr<const IColourEffect> colourEffect;
};

CEmbThread MakeEmbThread(unsigned char red, unsigned char green, unsigned char blue, unsigned char weight,
                         MaterialType material, std::string manufacturer, std::string code, std::string name);

// The standard default thread: Robison-Anton Rayon 40, 2527, Soldier Blue.
CEmbThread MakeSoldierBlue();
// Robison-Anton Rayon 40, 2416, Crimson: the first thread of a spirograph layer.
CEmbThread MakeCrimson();

// Same manufacturer and code (and first colour for ribbon attachments; colours and
// material for threads with neither manufacturer nor code); effects,
// including the second threads of twin and dual needles, when asked.
bool Equal_Simple(const CEmbThread& a, const CEmbThread& b, bool compareEffects);

// `chosen`, keeping a needle or foam effect of `previous` when `chosen` has none.
CEmbThread CombineThreads(const CEmbThread& previous, const CEmbThread& chosen);

// Whether the thread stands for a cutwork needle, by effect or by manufacturer text.
// A code that holds no number gives needle type 0 rather than an error.
bool HasThreadCutworkNeedle(const CEmbThread& thread, unsigned char* needleType);
// The needle type a cutwork thread's code names: the code read as the C conversion reads
// a decimal integer (leading blanks and a sign allowed), kept to its low 8 bits; 0 for
// no digits or a number past the range of a long.
unsigned char CutworkNeedleTypeFromCode(const std::string& code);

} // namespace QorSoftware::Qh4
