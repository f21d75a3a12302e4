/*
 * Pins the small value types and lookups that the rest of the library builds on: type names,
 * command mapping, brand sets, fabric keys, stitch values and font ids. It also checks the factory
 * slots. Constructing a factory fills the empty slot of its kind, a later one does not replace it,
 * and destroying the registered one empties the slot again. The slots are shared by the whole
 * process, so the factory test needs them empty when it begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"

TEST(SDTypes, NamesKindsAndCommands)
{
    EXPECT_STREQ(SDTypeName(SD_TYPE_PATTERN), "SD_TYPE_PATTERN");
    EXPECT_STREQ(SDTypeName(0), "SD_TYPE_INVALID");
    EXPECT_STREQ(SDTypeName(13), "SD_TYPE_FIX");
    EXPECT_STREQ(SDTypeName(38), "SD_TYPE_SHAPE");
    // Numbers inside the gaps and beyond the end of the enumeration must not borrow a neighbour's
    // name.
    for (SD_TYPE unnamed : {11, 12, 39, 1000, 65535}) {
        EXPECT_STREQ(SDTypeName(unnamed), "?") << unnamed;
        EXPECT_FALSE(SDTypeIsAssigned(unnamed)) << unnamed;
    }
    EXPECT_TRUE(SDTypeIsAssigned(SD_TYPE_DARNING));
    EXPECT_FALSE(SDTypeIsAssigned(SD_TYPE_INVALID));

    // Commands are kept as plain ints so that the table can also hold 3 and -1, which map to type
    // 0 and come back as SD_CMD_NONE.
    struct Case {
        int command;
        SD_TYPE type;
        SD_CMD_PATTERN kind;
    } cases[] = {{0, 13, SD_CMD_FIX}, {1, 14, SD_CMD_STOP}, {2, 15, SD_CMD_CUT}, {3, 0, SD_CMD_NONE}, {-1, 0, SD_CMD_NONE}};
    for (const Case& c : cases) {
        SD_TYPE type = SDTypeOfCommand(static_cast<SD_CMD_PATTERN>(c.command));
        EXPECT_EQ(type, c.type) << c.command;
        // Maps back again: command 1 becomes type 14, and type 14 becomes SD_CMD_STOP.
        EXPECT_EQ(SDCommandOfType(type), c.kind) << c.command;
    }
    EXPECT_EQ(SDCommandOfType(SD_TYPE_PATTERN), SD_CMD_NONE);
}

TEST(SDTypes, BrandSetsAndFabricKeys)
{
    // The set is a bit mask with one bit per brand: 1 is Molne, 2 is BC and 3 is both.
    EXPECT_TRUE(SDBrandSetAdmits(3, SL_PRODUCT_BRAND_MOLNE));
    EXPECT_TRUE(SDBrandSetAdmits(3, SL_PRODUCT_BRAND_BC));
    EXPECT_FALSE(SDBrandSetAdmits(0, SL_PRODUCT_BRAND_MOLNE));
    EXPECT_FALSE(SDBrandSetAdmits(0, SL_PRODUCT_BRAND_BC));
    EXPECT_FALSE(SDBrandSetAdmits(1, SL_PRODUCT_BRAND_BC));
    // The second argument must be a single brand; the combined value 3 is refused even by the set
    // holding both bits.
    EXPECT_FALSE(SDBrandSetAdmits(3, 3));
    EXPECT_STREQ(SDBrandSetText(3), "Molne,BC,");
    EXPECT_STREQ(SDBrandSetText(2), "BC,");
    EXPECT_STREQ(SDBrandSetText(0), "");
    // Keys are shifted up by one, so that -1, no fabric, gets key 0 and fabric 0 gets key 1.
    EXPECT_EQ(SDFabricKey(-1), 0);
    EXPECT_EQ(SDFabricKey(0), 1);
}

TEST(ValueInterfaces, StitchesAndFontIds)
{
    ifcSDStitchXyz a;
    EXPECT_EQ(a.GetCommand(), 0);
    EXPECT_EQ(a.GetX(), 0.0f);
    ifcSDStitchXyz b;
    b.setM_command(4);
    EXPECT_FALSE(a == b); // equal coordinates, different commands
    b.setM_command(0);
    EXPECT_TRUE(a == b);
    float nan = std::numeric_limits<float>::quiet_NaN();
    a.setM_y(nan);
    // NaN differs from itself, so a stitch holding one is unequal even to itself. A bytewise
    // comparison would fail here.
    EXPECT_FALSE(a == a);
    a.setM_y(2.5f);
    ifcSDStitchXyz copy = a;
    EXPECT_EQ(copy.GetY(), 2.5f);

    ifcSDStitchXy xy;
    EXPECT_EQ(xy.GetX().raw(), 0);
    xy.setM_x(VFIXED(3));
    xy.setM_command(2);
    ifcSDStitchXy other;
    other = xy;
    // 3 x 4096, the fixed-point scale.
    EXPECT_EQ(other.GetX().raw(), 12288);
    EXPECT_EQ(other.GetCommand(), 2);

    ifcSDFontUniqueVal id(1, 2, 3, 4);
    // The constructor takes the parts in descending order: the last argument is unique1 and the
    // first is unique4.
    EXPECT_EQ(id.getUnique1(), 4u);
    EXPECT_EQ(id.getUnique2(), 3u);
    EXPECT_EQ(id.getUnique4(), 1u);
    // A single argument fills unique1 and leaves the upper parts 0.
    ifcSDFontUniqueVal single(9);
    EXPECT_EQ(single.getUnique1(), 9u);
    EXPECT_EQ(single.getUnique3(), 0u);
}

namespace {
// Minimal concrete factories. Only their registration is tested, so Create() has nothing to make.
class PatternSequenceFactory : public ifcSDPatternSequenceFactory {
public:
    ifcSDPatternCreate* Create() override { return nullptr; }
};
class CompositeFactory : public ifcSDCompositeDesignFactory {
public:
    ifcSDDesignCreate* Create() override { return nullptr; }
};
} // namespace

TEST(Factories, FirstImplementationWinsAndTearDownClearsTheSlot)
{
    EXPECT_EQ(ifcSDPatternSequenceFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDNormalPatternFactory::Instance(), nullptr);
    // The second round proves that the slots can be filled again after being cleared.
    for (int round = 0; round < 2; ++round) {
        auto first = std::make_unique<PatternSequenceFactory>();
        auto second = std::make_unique<PatternSequenceFactory>();
        EXPECT_EQ(ifcSDPatternSequenceFactory::Instance(), first.get());
        auto composite = std::make_unique<CompositeFactory>();
        // Each factory kind has its own slot, so this one registers although a pattern sequence
        // factory is already in place.
        EXPECT_EQ(ifcSDCompositeDesignFactory::Instance(), composite.get());
        // Destroying a factory that did not win the slot must leave the winner registered.
        second.reset();
        EXPECT_EQ(ifcSDPatternSequenceFactory::Instance(), first.get());
        // Tearing down clears the slot, so the next start-up registers its own.
        first.reset();
        composite.reset();
        EXPECT_EQ(ifcSDPatternSequenceFactory::Instance(), nullptr);
        EXPECT_EQ(ifcSDCompositeDesignFactory::Instance(), nullptr);
    }
}
