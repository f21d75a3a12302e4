#pragma once
// The user's length and width balance applied to the stitches an iterator hands
// out: the length filter lengthens (or shortens) the feed of one stitch in every
// few by 125 um, the width filter shortens the side steps of one direction.
#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/Interfaces/SDTypes.h"

class ifcSDPattern;

// Balance values run from -12 to 12; stored values beyond are taken as the edge.
constexpr int SDS_BALANCE_MAX = 12;
extern const unsigned short SDS_LENGTH_BALANCE_INFO_TABLE[SDS_BALANCE_MAX + 1];
extern const float SDS_WIDTH_BALANCE_INFO_TABLE[SDS_BALANCE_MAX + 1];

class SDS_LengthBalanceFilter {
public:
    static constexpr int kCorrection = 125;

    SDS_LengthBalanceFilter() = default;
    SDS_LengthBalanceFilter(const SDS_LengthBalanceFilter&) = default;
    SDS_LengthBalanceFilter& operator=(const SDS_LengthBalanceFilter&) = default;
    virtual ~SDS_LengthBalanceFilter() = default;
    virtual void SetMode(SD_BALANCE_MODE mode) { m_mode = mode; }
    virtual void SetValue(int value) { m_value = value; }

    // The pattern feeds forward and backward over more than three stitches.
    static bool IsFilterApplicable(ifcSDPattern const* pattern);
    void Reset() { m_stepCounter = m_stepCorrection = 0; }
    void Step(SD_DIRECTION direction);
    void SetTo(SDS_LengthBalanceFilter const* other);
    // The same result however often it is asked for one stitch.
    float Apply(float y);

    int getM_stepCounter() const { return m_stepCounter; }

private:
    SD_BALANCE_MODE m_mode = SD_BALANCE_MODE_1;
    int m_stepCorrection = 0;
    int m_stepCounter = 0;
    int m_value = 0;
};

class SDS_WidthBalanceFilter : public ifcSDMachineSettingsObserver {
public:
    // Takes the machine's side-motion balance and follows its changes.
    SDS_WidthBalanceFilter();
    SDS_WidthBalanceFilter(const SDS_WidthBalanceFilter&) = delete;
    SDS_WidthBalanceFilter& operator=(const SDS_WidthBalanceFilter&) = delete;
    ~SDS_WidthBalanceFilter() override;

    void NotifyFreeMotionModeChanged(int) override {}
    void NotifySDModifyModeChanged(int) override {}
    void NotifySideMotionBalanceOffsetChanged(int offset) override { setMachineSideMotionBalance(offset); }
    void NotifyTwinNeedleChanged(int) override {}
    void NotifyWidthSafetyModeChanged(int) override {}
    virtual void SetMode(SD_BALANCE_MODE mode) { m_mode = mode; }
    virtual void SetValue(int value) { m_value = value; }

    // The pattern has side motion.
    static bool IsFilterApplicable(ifcSDPattern const* pattern);
    void Reset();
    void Step(SD_DIRECTION) { m_recalculate = 1; }
    // The machine balance stays this filter's own.
    void SetTo(SDS_WidthBalanceFilter const* other);
    float Apply(float z);
    void setMachineSideMotionBalance(int offset) { m_machineSideMotionBalance = static_cast<float>(offset) / 1000.0f; }

    float getM_machineSideMotionBalance() const { return m_machineSideMotionBalance; }

private:
    void recalculate(float z);
    bool isOff() const { return m_mode != SD_BALANCE_MODE_1 && m_mode != SD_BALANCE_MODE_2; }

    float m_error = 0.0f;
    int m_recalculate = 1;
    float m_machineSideMotionBalance = 0.0f;
    SD_BALANCE_MODE m_mode = SD_BALANCE_MODE_1;
    float m_nextError = 0.0f;
    int m_value = 0;
};
