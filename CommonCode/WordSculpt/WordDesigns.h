#pragma once
// Turning placed words into lettering designs. Each word is lettered in a throw-away
// document of its own (block envelope, colour sort on), which the placement then
// turns, moves and recolours before its finished design is taken out.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::Lettering {

// One word's lettering element in its own document.
class IWordLetteringDocument {
public:
    virtual ~IWordLetteringDocument() = default;
    // Radians, about the element's own rotation point.
    virtual void SetRotateAngle(float radians) = 0;
    virtual void Offset(float dx, float dy) = 0;
    // One colour block per index, the colours being sorted.
    virtual std::size_t GetColourCount() = 0;
    virtual Qh4::CEmbThread GetColour(std::size_t index) = 0;
    virtual void SetColour(std::size_t index, const Qh4::CEmbThread& thread) = 0;
    // The finished design of the element; empty when it has none.
    virtual std::shared_ptr<Qh4::IEmbSubDesign> ExtractDesign() = 0;
};

struct WordLettering {
    // Null when the word cannot be lettered in the font (unknown font, blank word).
    std::function<std::unique_ptr<IWordLetteringDocument>(const std::wstring& word, const std::wstring& fontUuid,
                                                          int32_t size)>
        setupDocument;
    // Changes when the font's file is replaced, so measured sizes are not reused.
    std::function<std::string(const std::wstring& fontUuid)> fontStamp;
};

// Another letterer (the embroidery document's, a test's) is installed here; while none
// is, words are lettered by this library's own (MakeBlockWordLettering).
void SetWordLettering(WordLettering lettering);
WordLettering GetWordLettering();

// The size of the word's lettering in design units, (0, 0) when it cannot be made.
// Remembered per word, font (and font file state) and size, up to kWordSizeCacheLimit
// entries, least recently used dropped first.
CommonTypes::SizeI rectMakerDefault(const std::wstring& word, const std::wstring& fontUuid, int32_t size);
inline constexpr std::size_t kWordSizeCacheLimit = 10000;
// Drops every remembered size (tests; after fonts are installed).
void ClearWordSizeCache();

} // namespace QorSoftware::Lettering
