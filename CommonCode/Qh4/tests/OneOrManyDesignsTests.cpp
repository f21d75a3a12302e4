/*
 * Checks that a wrapper built from either one design or a list can hand out a list, without taking
 * over a single design given by reference.
 */
#include "Fundamentals/OneOrManyDesigns.h"

#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Qh4;

TEST(OneOrManyDesigns, SingleDesignIsListedWithoutBeingOwned)
{
    auto owner = std::make_unique<CEmbSubDesign>();
    owner->SetGroupId("kept");
    {
        const COneOrManyDesigns designs(*owner);
        auto list = designs.AsMany();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].get(), owner.get());
        list.clear(); // dropping the list must not destroy the design
    }
    // Reads the design after the wrapper and its list are gone; the id can be read only because
    // neither of them destroyed it.
    EXPECT_EQ(owner->GetGroupId(), "kept");
}

TEST(OneOrManyDesigns, ListIsSharedAsItIs)
{
    const COneOrManyDesigns none(COneOrManyDesigns::DesignList{});
    EXPECT_TRUE(none.AsMany().empty());

    COneOrManyDesigns::DesignList list{std::make_shared<CEmbSubDesign>(), std::make_shared<CEmbSubDesign>()};
    const COneOrManyDesigns designs(list);
    EXPECT_EQ(designs.one, nullptr);
    const auto many = designs.AsMany();
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0], list[0]);
    EXPECT_EQ(many[1], list[1]);
    EXPECT_EQ(list[0].use_count(), 3); // list, designs.many, many
}
