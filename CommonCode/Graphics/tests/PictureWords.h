#pragma once
// Pictures from pixel words and back, for tests that state pixels exactly.
#include "Graphics/ColourMap32bit.h"

#include <memory>
#include <vector>

namespace QorSoftware::Graphics::Testing {

inline std::unique_ptr<CColourMap32bit> PictureOf(int width, int height, const std::vector<uint32_t>& words)
{
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(words.data(), uint32_t(width), uint32_t(height));
    return p;
}

inline std::vector<uint32_t> WordsOf(const CColourMap32bit& p)
{
    const SizeI s = p.GetSize();
    return std::vector<uint32_t>(p.GetData(), p.GetData() + size_t(s.width) * s.height);
}

} // namespace QorSoftware::Graphics::Testing
