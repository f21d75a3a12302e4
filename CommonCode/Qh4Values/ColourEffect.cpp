#include "Qh4Values/ColourEffect.h"

#include <string>

namespace QorSoftware::Qh4 {

std::unique_ptr<IColourEffect> CE_PuffyFoam::Clone() const { return std::make_unique<CE_PuffyFoam>(*this); }
std::unique_ptr<IColourEffect> CE_TwinNeedle::Clone() const { return std::make_unique<CE_TwinNeedle>(*this); }
std::unique_ptr<IColourEffect> CE_DualNeedle::Clone() const { return std::make_unique<CE_DualNeedle>(*this); }
std::unique_ptr<IColourEffect> CE_WingNeedle::Clone() const { return std::make_unique<CE_WingNeedle>(*this); }
std::unique_ptr<IColourEffect> CE_CutworkNeedle::Clone() const { return std::make_unique<CE_CutworkNeedle>(*this); }
std::unique_ptr<IColourEffect> CE_FeltingNeedle::Clone() const { return std::make_unique<CE_FeltingNeedle>(*this); }

bool CE_PuffyFoam::Equals(const IColourEffect& other, const ThreadsEqualFn&) const
{
    auto o = dynamic_cast<const CE_PuffyFoam*>(&other);
    return o && o->height == height;
}

bool CE_TwinNeedle::Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const
{
    auto o = dynamic_cast<const CE_TwinNeedle*>(&other);
    return o && Equals(*this, *o, threadsEqual);
}

bool CE_TwinNeedle::Equals(const CE_TwinNeedle& a, const CE_TwinNeedle& b, const ThreadsEqualFn& threadsEqual)
{
    return a.width == b.width && threadsEqual(a.secondThread, b.secondThread);
}

bool CE_DualNeedle::Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const
{
    auto o = dynamic_cast<const CE_DualNeedle*>(&other);
    return o && threadsEqual(secondThread, o->secondThread);
}

bool CE_WingNeedle::Equals(const IColourEffect& other, const ThreadsEqualFn&) const
{
    auto o = dynamic_cast<const CE_WingNeedle*>(&other);
    return o && o->width == width;
}

bool CE_CutworkNeedle::Equals(const IColourEffect& other, const ThreadsEqualFn&) const
{
    auto o = dynamic_cast<const CE_CutworkNeedle*>(&other);
    return o && o->needleType == needleType;
}

bool CE_FeltingNeedle::Equals(const IColourEffect& other, const ThreadsEqualFn&) const
{
    auto o = dynamic_cast<const CE_FeltingNeedle*>(&other);
    return o && o->colour == colour;
}

void CE_TwinNeedle::SetSecondThread(CEmbThread thread)
{
    thread.colourEffect = nullptr;
    secondThread = std::move(thread);
}

void CE_DualNeedle::SetSecondThread(CEmbThread thread)
{
    thread.colourEffect = nullptr;
    secondThread = std::move(thread);
}

CEmbThread CE_CutworkNeedle::AsEmbThread() const
{
    static const unsigned char rgb[4][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}};
    if (needleType < 1 || needleType > 4)
        return CEmbThread();
    const unsigned char* c = rgb[needleType - 1];
    return MakeEmbThread(c[0], c[1], c[2], 40, MaterialType::MetallicNormal, "Quendra Cutwork Needle",
                         std::to_string(needleType), "Cutwork Needle");
}

CEmbThread CE_FeltingNeedle::AsEmbThread() const
{
    return MakeEmbThread(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 40, MaterialType::MetallicNormal,
                         "Quendra Felting Needle", "", "Felting Needle");
}

} // namespace QorSoftware::Qh4
