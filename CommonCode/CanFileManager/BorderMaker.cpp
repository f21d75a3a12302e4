#include "CanFileManager/BorderMaker.h"

#include <mutex>

namespace QorSoftware {

namespace {

struct FactorySlot {
    std::mutex lock;
    CBorderMaker::ImplFactory factory;
};

FactorySlot& Slot()
{
    static FactorySlot slot;
    return slot;
}

} // namespace

void CBorderMaker::Install(ImplFactory factory)
{
    auto& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

CBorderMaker::CBorderMaker()
{
    auto& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (slot.factory)
        m_impl = slot.factory();
}

CBorderMaker::~CBorderMaker() = default;

void CBorderMaker::SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                               int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay)
{
    if (m_impl)
        m_impl->SetupPoints(points, types, count, width, density, handling, underlay);
}

std::vector<CommonTypes::PointI> CBorderMaker::MakeBorder(const optional<MiteredEndParams>& front,
                                                          const optional<MiteredEndParams>& back)
{
    return m_impl ? m_impl->MakeBorder(front, back) : std::vector<CommonTypes::PointI>{};
}

} // namespace QorSoftware
