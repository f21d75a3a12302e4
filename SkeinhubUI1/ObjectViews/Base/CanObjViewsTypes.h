#pragma once
// What every property view shares with the programs that show it: the option flags and
// the delegate that converts objects.
#include "Platform/Foundation/Object.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

enum class ECanObjViewsFlags : int32_t {
    CutworkDisabled = 1,
    ShowConvertToSatinArea = 2,
    EchoAreaOptionsDisabled = 3,
    MiteredEndsDisabled = 4,
};

// A set of flags: views only ask whether one is present.
struct CanObjViewsFlags {
    std::vector<ECanObjViewsFlags> flags;

    CanObjViewsFlags() = default;
    CanObjViewsFlags(ECanObjViewsFlags flag) : flags{flag} {}
    CanObjViewsFlags& operator+=(ECanObjViewsFlags flag)
    {
        if (!Contains(flag))
            flags.push_back(flag);
        return *this;
    }
    bool Contains(ECanObjViewsFlags flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
};

// The caller's side of the conversions a view offers; the views only pass them on.
class CanObjViewsDelegate {
public:
    virtual ~CanObjViewsDelegate() = default;
    virtual void ClickConvertToSingleStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) = 0;
    virtual void ClickConvertToJumpStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) = 0;
    // Optional: a delegate that takes it answers true.
    virtual bool RespondsToConvertToSatinArea() const { return false; }
    virtual void ClickConvertToSatinArea(const std::shared_ptr<QorPlatform::Foundation::Object>& /*sender*/) {}
};
