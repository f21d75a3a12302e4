/*
 * Shifts feed and side steps by the user's balance while a pattern's stitches are handed out. Step
 * opens a new stitch and Apply then works out its value. The length filter spreads whole
 * corrections by counting stitches, while the width filter scales the side step and carries
 * forward what a limit kept it from applying. Both hold the pending bookkeeping apart from the
 * current value, so asking twice about one stitch does not count it twice.
 */
#include "Seamio/PatternModel/SDS_BalanceFilters.h"

#include <algorithm>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"

// Stitches between two corrections, by balance magnitude.
const unsigned short SDS_LENGTH_BALANCE_INFO_TABLE[SDS_BALANCE_MAX + 1] = {
    65535, 62, 31, 21, 16, 13, 11, 9, 8, 7, 6, 5, 4};
const float SDS_WIDTH_BALANCE_INFO_TABLE[SDS_BALANCE_MAX + 1] = {
    0.00f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f, 0.10f, 0.15f, 0.20f};

namespace {
// A balance from a file may be any signed byte: its magnitude stops at the table's end.
int tableIndex(int value)
{
    int magnitude = value < 0 ? -value : value;
    return std::min(magnitude, SDS_BALANCE_MAX);
}
} // namespace

bool SDS_LengthBalanceFilter::IsFilterApplicable(ifcSDPattern const* pattern)
{
    if (!pattern) return false;
    SD_GEOMETRIC_PROPERTIES g = pattern->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = pattern->GetDynamicProperties();
    return static_cast<unsigned int>(g.stitchCount) > 3 && d.maxForwardFeed > 0 && d.maxBackwardFeed > 0;
}

void SDS_LengthBalanceFilter::Step(SD_DIRECTION direction)
{
    m_stepCounter += direction == SD_DIRECTION_FORWARD ? 1 : -1;
    // The correction noted by Apply is taken off here, one stitch later. At balance 12 (t = 4) the
    // counter runs 1, 2, 3, 4, then 4 + 1 - 4 = 1, so every fourth forward stitch is corrected.
    m_stepCounter -= m_stepCorrection;
    m_stepCorrection = 0;
}

void SDS_LengthBalanceFilter::SetTo(SDS_LengthBalanceFilter const* other)
{
    if (other) *this = *other;
}

float SDS_LengthBalanceFilter::Apply(float y)
{
    int t = SDS_LENGTH_BALANCE_INFO_TABLE[tableIndex(m_value)];
    int c = (-t < m_stepCounter && m_stepCounter < t) ? 0 : (m_value < 0 ? -kCorrection : kCorrection);
    if (m_mode == SD_BALANCE_MODE_2) c = -c;
    else if (m_mode != SD_BALANCE_MODE_1) c = 0;
    if (c == 0) return y;
    float corrected = y + static_cast<float>(c);
    if (corrected < static_cast<float>(SD_FEEDER_MIN) || corrected > static_cast<float>(SD_FEEDER_MAX)) return y;
    // Set only once the correction fits the feeder range. A refused one leaves the counter past
    // the threshold, so the next stitch in that direction tries again.
    m_stepCorrection = m_stepCounter < 0 ? -t : t;
    return corrected;
}

SDS_WidthBalanceFilter::SDS_WidthBalanceFilter()
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) {
        setMachineSideMotionBalance(machine->GetSDSideMotionBalanceOffset());
        machine->AttachInternal(this);
    }
}

SDS_WidthBalanceFilter::~SDS_WidthBalanceFilter()
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) {
        machine->DetachInternal(static_cast<ifcSDMachineSettingsObserver*>(this));
    }
}

bool SDS_WidthBalanceFilter::IsFilterApplicable(ifcSDPattern const* pattern)
{
    return pattern && pattern->GetGeometricProperties().hasSideMotion != 0;
}

void SDS_WidthBalanceFilter::Reset()
{
    m_error = m_nextError = 0.0f;
    m_recalculate = 1;
}

void SDS_WidthBalanceFilter::SetTo(SDS_WidthBalanceFilter const* other)
{
    if (!other) return;
    m_mode = other->m_mode;
    m_value = other->m_value;
    m_error = other->m_error;
    m_nextError = other->m_nextError;
    m_recalculate = other->m_recalculate;
}

void SDS_WidthBalanceFilter::recalculate(float z)
{
    if (isOff()) return;
    m_error = m_nextError;
    if (z == 0.0f) return;
    int v = m_value;
    float b = m_machineSideMotionBalance;
    if (m_mode == SD_BALANCE_MODE_2) {
        v = -v;
        b = 0.0f;
    }
    float table = SDS_WIDTH_BALANCE_INFO_TABLE[tableIndex(v)];
    float s = b + (v < 0 ? -table : table);
    if ((s < 0.0f) != (z < 0.0f)) {
        // Only a side step against the sign of s is changed, and so shortened. With s = 0.10 and z
        // = -2000 the error grows by 200 and Apply returns -1800.
        m_error = m_error + s * (z < 0.0f ? -z : z);
        m_nextError = m_error;
    }
}

float SDS_WidthBalanceFilter::Apply(float z)
{
    const float limit = static_cast<float>(SD_SIDE_FEEDER_MAX);
    z = std::clamp(z, -limit, limit);
    if (m_recalculate) {
        recalculate(z);
        m_recalculate = 0;
    }
    if (z == 0.0f || isOff()) return z;
    float r = std::clamp(m_error + z, -limit, limit);
    // What the clamp cut off stays for the next stitch; without clamping this comes to 0.
    m_nextError = m_error - (r - z);
    return r;
}
