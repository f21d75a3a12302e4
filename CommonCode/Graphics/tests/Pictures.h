#pragma once
// Small pictures the tests build.
#include "Graphics/ColourMap32bit.h"

#include <memory>

namespace QorSoftware::Graphics::Testing {

inline std::unique_ptr<CColourMap32bit> Uniform(uint32_t width, uint32_t height, uint32_t word)
{
    auto p = std::make_unique<CColourMap32bit>(width, height);
    p->Fill(word);
    return p;
}

} // namespace QorSoftware::Graphics::Testing
