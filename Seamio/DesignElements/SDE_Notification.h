#pragma once
// Which observers hear a design's change, how notifications are held back, and
// the property-status flags the design elements send.
#include <cstdint>

struct SDE_NOTIFICATION_SCOPE {
    // 1 internal observers, 2 public observers, all ones both.
    std::uint32_t Mask = 0xFFFFFFFFu;
};

constexpr std::uint32_t kScopeInternal = 1;
constexpr std::uint32_t kScopePublic = 2;
constexpr SDE_NOTIFICATION_SCOPE kNotifyInternal{kScopeInternal};
constexpr SDE_NOTIFICATION_SCOPE kNotifyPublic{kScopePublic};
constexpr SDE_NOTIFICATION_SCOPE kNotifyAll{0xFFFFFFFFu};

struct SDE_DesignNotificationHandling_T {
    // 0 hold back, 1 release; any other value does nothing.
    std::uint32_t Mode = 0;
};

constexpr std::uint32_t kHoldBackNotifications = 0;
constexpr std::uint32_t kReleaseNotifications = 1;

// Property-status flags.
constexpr std::uint32_t kAngleChanged = 0x1;
constexpr std::uint32_t kLengthMirrorToggled = 0x2;
constexpr std::uint32_t kWidthMirrorToggled = 0x4;
constexpr std::uint32_t kPositionChanged = 0x8;
constexpr std::uint32_t kScaleChanged = 0x10;
constexpr std::uint32_t kStaticWindowCalculated = 0x80;
constexpr std::uint32_t kSetUpReset = 0x100;
constexpr std::uint32_t kShapeOrPatternStatusChanged = 0x400;
constexpr std::uint32_t kChildDesignsAdded = 0x800;
constexpr std::uint32_t kChildDesignRemoved = 0x1000;
constexpr std::uint32_t kChildLayersMoved = 0x1800;
constexpr std::uint32_t kColourBlockColourChanged = 0x4000000;
constexpr std::uint32_t kResizeScaleChanged = 0x20000400;
constexpr std::uint32_t kEverythingChanged = 0x2000047F;
