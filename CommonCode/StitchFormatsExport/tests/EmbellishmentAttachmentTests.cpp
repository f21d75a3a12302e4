/*
 * Checks when a design with attachment threads must be turned to fit the hoop. DesignIn builds a
 * sub-design with the thread under test, and each test passes it to
 * DesignNeedsRotationForEmbellishmentAttachment with design bounds and a hoop size.
 */
#include "StitchFormatsExport/EmbellishmentAttachment.h"

#include <gtest/gtest.h>

namespace {

using namespace QorSoftware;
using QorSoftware::Export::DesignNeedsRotationForEmbellishmentAttachment;

// The attachment thread is the second colour, behind an ordinary one, so a check that looked at
// the first colour alone would miss it.
std::shared_ptr<Qh4::IEmbSubDesign> DesignIn(const char* manufacturer, const char* name)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::CEmbThread plain;
    plain.colours = {{0x112233, 1}};
    plain.manufacturerName = "Rayon 40";
    d->AddColourStitch(plain, {0, 0}, false, true);
    Qh4::CEmbThread t;
    t.colours = {{0x445566, 1}};
    t.manufacturerName = manufacturer;
    t.nickName = name;
    d->AddColourStitch(t, {10, 10}, false, true);
    return d;
}

TEST(EmbellishmentAttachment, TurnedHoopAreaDecidesForYarnDesigns)
{
    const auto yarn = DesignIn("Embellishment Attachment - Yarn", "Yarn");
    // Turned, the hoop is 2000 across and 3600 down around the origin. The limits are 1000 - 200 =
    // 800 on each side, 1800 at the top and 1800 - 200 = 1600 at the bottom. Bounds on a limit
    // still fit; one unit more asks for the turn. In the last rows one side of 2000 is enough for
    // a turn, 1999 is not.
    const CommonTypes::SizeI big{3600, 2000};
    struct Case {
        CommonTypes::RectI bounds;
        CommonTypes::SizeI size;
        bool skip;
        bool expected;
    } cases[] = {
        {{-800, -1800, 800, 1600}, big, false, false},
        {{-800, -1800, 800, 1601}, big, false, true},  // lower margin of 200
        {{-800, -1801, 800, 1600}, big, false, true},  // no margin at the top
        {{-801, -1800, 800, 1600}, big, false, true},  // 200 on the sides
        {{-800, -1800, 801, 1600}, big, false, true},
        {{-800, -1801, 800, 1601}, big, true, false},  // skip
        {{-5000, -5000, 5000, 5000}, {1999, 1999}, false, false}, // too small both ways
        {{-5000, -5000, 5000, 5000}, {1998, 1999}, false, false},
        {{-5000, -5000, 5000, 5000}, {2000, 100}, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignNeedsRotationForEmbellishmentAttachment(c.bounds, c.skip, c.size, {yarn}), c.expected)
            << c.bounds.left << "," << c.bounds.top << "," << c.bounds.right << "," << c.bounds.bottom << " on "
            << c.size.width << "x" << c.size.height;
}

TEST(EmbellishmentAttachment, OnlyEmbellishmentThreadsAreTested)
{
    // Beyond the limits on every side, so only the threads decide the result.
    const CommonTypes::RectI outside{-5000, -5000, 5000, 5000};
    const auto plain = DesignIn("Rayon 40", "Red");
    EXPECT_FALSE(DesignNeedsRotationForEmbellishmentAttachment(outside, false, {3600, 2000}, {plain}));
    EXPECT_FALSE(DesignNeedsRotationForEmbellishmentAttachment(outside, false, {3600, 2000}, {}));
    // One attachment design in the list is enough, even behind a plain one.
    const auto beads = DesignIn("Embellishment Attachment - Beads 2mm", "Beads 2mm");
    EXPECT_TRUE(DesignNeedsRotationForEmbellishmentAttachment(outside, false, {3600, 2000}, {plain, beads}));
    const auto ribbon = DesignIn("Ribbon Attachment", "Ribbon Attachment");
    EXPECT_TRUE(DesignNeedsRotationForEmbellishmentAttachment(outside, false, {3600, 2000}, {ribbon}));
}

} // namespace
