#pragma once
// Which colour effect each colour block of a sub-design has, and the extra drawing
// passes (twin and dual needles, felting, puffy foam) the realistic renderer makes.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::Drawing {

class CDrawEmbDesign3D;

class CThreadEffectInfo {
public:
    enum Effect : int32_t { None = 0, PuffyFoam = 1, DualNeedle = 2, TwinNeedle = 3, FeltingNeedle = 4 };

    // Empty when dropWhenNone is set and no block has an effect of kinds 1 to 4.
    static std::unique_ptr<CThreadEffectInfo> PrepareNewThreadEffectInfo(const IEmbSubDesign& design,
                                                                         bool dropWhenNone);
    static CThreadEffectInfo* Clone(const CThreadEffectInfo* info);
    static void Release(CThreadEffectInfo* info);
    // Fills the drawer's per-block special drawing records.
    static void DrawDesign(const IEmbSubDesign* design, const CThreadEffectInfo* info, CDrawEmbDesign3D& drawer,
                           int32_t angle);
    // Bit 0: a night-glow thread; bit 1: a thread with a sunlight colour.
    static uint32_t DesignContainsGlowThread(const IEmbSubDesign* design, const CThreadEffectInfo* info);

    static int32_t GetGapCount();
    static int32_t GetGapSize(int32_t index);
    static int32_t GetPfSizeCount();
    static int32_t GetPfSize(int32_t index);
    static int32_t GetPfIndex(int32_t size);

    std::vector<Effect> m_effects;
    std::vector<int32_t> m_values;
    std::vector<CEmbThread> m_threads;
};

} // namespace QorSoftware::Qh4::Drawing
