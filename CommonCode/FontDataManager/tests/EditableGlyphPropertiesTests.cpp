#include "FontFixtures.h"

#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "FontDataManager/EditableGlyphProperties.h"

#include <gtest/gtest.h>

using namespace FontFixtures;
using QorSoftware::CompareFontVodObjectTypes;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::SRunningStitch;
using ShapeListObjects::SSatinLine;

namespace {

std::shared_ptr<MyObject> Make(uint32_t type)
{
    return std::shared_ptr<MyObject>(ShapeListObjects::Factory::FactorySingleton::instance().Create(type));
}

std::shared_ptr<MyObject> RunOf(uint32_t length)
{
    auto run = Make(3);
    static_cast<SRunningStitch&>(*run).stitchLength = length;
    return run;
}

std::shared_ptr<MyObject> SatinOf(uint32_t width)
{
    auto satin = Make(16);
    static_cast<SSatinLine&>(*satin).width = width;
    return satin;
}

// A list of the objects, which it shares.
struct ListOf : CShapeList {
    explicit ListOf(const std::vector<std::shared_ptr<MyObject>>& objects)
    {
        for (const auto& o : objects)
            push_back(o);
    }
};

// A one-list font in memory with the given glyphs, opened again from its bytes.
struct Font {
    Font(const std::vector<std::pair<uint32_t, std::vector<std::shared_ptr<MyObject>>>>& glyphs, uint16_t letterMode = 0)
    {
        CFontDatabase build;
        build.CreateFontDatabaseInMemory();
        build.header.letterMode = letterMode;
        for (const auto& [code, objects] : glyphs) {
            ListOf list(objects);
            CShapeListQuad quad{{&list, nullptr, nullptr, nullptr}};
            build.SaveGlyph(quad, code);
        }
        bytes = BytesOf(build.Detach());
        db.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    }
    std::vector<uint8_t> bytes;
    CFontDatabase db;
};

std::vector<uint32_t> Kinds(const CShapeList& list)
{
    std::vector<uint32_t> v;
    for (const auto& e : list.entries())
        v.push_back(uint32_t(ShapeListObjects::ObjectType(*e->object, ShapeListObjects::EObjectType::SubType)));
    return v;
}

uint32_t LengthOf(const CShapeList& list, std::size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, i);
    return static_cast<const SRunningStitch&>(*(*it)->object).stitchLength;
}

} // namespace

TEST(EditableGlyphProperties, KindOrderRanksTheTableAndThenTypeIds)
{
    struct Case {
        uint32_t a, b;
        bool less;
    } cases[] = {
        {29, 3, true},  {3, 29, false}, {35, 32, true}, {24, 22, true}, {21, 25, true}, {25, 33, true},
        {16, 6, true},  {6, 16, false}, {6, 2, true},   {2, 8, true},   {8, 2, false},  {3, 3, false},
        {44, 43, false}, {13, 18, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareFontVodObjectTypes(ObjectTypes(c.a), ObjectTypes(c.b)), c.less) << c.a << " " << c.b;
}

// Objects of the factory's kinds in a letter and in the template: one sample each, in
// kind order, the kinds outside the order last by type id.
TEST(EditableGlyphProperties, SamplesOfFactoryKindsComeInKindOrder)
{
    const std::vector<uint32_t> kinds = {8, 6, 2, 16, 3, 29, 18, 13, 5};
    std::vector<std::shared_ptr<MyObject>> letter, templ;
    for (uint32_t k : kinds) {
        letter.push_back(Make(k));
        templ.push_back(Make(k));
        ASSERT_NE(letter.back(), nullptr) << k;
    }
    Font font({{65, letter}, {QorSoftware::kPropertyTemplateCode, templ}});
    CShapeList out;
    ASSERT_TRUE(font.db.GetEditablePropertiesForGlyph(out, 65));
    EXPECT_EQ(Kinds(out), (std::vector<uint32_t>{29, 13, 18, 3, 5, 16, 6, 2, 8}));
}

TEST(EditableGlyphProperties, SamplesAreOnePerDistinctPropertySetOfTheLettersKinds)
{
    Font font({{65, {SatinOf(40), RunOf(20)}},
               {66, {Make(18)}},
               {QorSoftware::kPropertyTemplateCode, {RunOf(30), RunOf(30), RunOf(45), SatinOf(55), Make(18)}}});
    CShapeList out;
    ASSERT_TRUE(font.db.GetEditablePropertiesForGlyph(out, 66)); // not letter mode 1: the letter A
    ASSERT_EQ(Kinds(out), (std::vector<uint32_t>{3, 3, 16}));
    EXPECT_EQ(LengthOf(out, 0), 30u);
    EXPECT_EQ(LengthOf(out, 1), 45u);
    EXPECT_EQ(static_cast<const SSatinLine&>(*out.entries().back()->object).width, 55u);

    Font own({{65, {RunOf(20)}}, {66, {Make(18)}}, {QorSoftware::kPropertyTemplateCode, {RunOf(30), Make(18)}}}, 1);
    ASSERT_TRUE(own.db.GetEditablePropertiesForGlyph(out, 66));
    EXPECT_EQ(Kinds(out), (std::vector<uint32_t>{18}));
    EXPECT_FALSE(own.db.GetEditablePropertiesForGlyph(out, 67));

    Font noTemplate({{65, {RunOf(20)}}});
    EXPECT_FALSE(noTemplate.db.GetEditablePropertiesForGlyph(out, 65));
}

TEST(EditableGlyphProperties, ApplyGivesTheKthPropertySetTheKthSampleOfItsKind)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> target;
        std::vector<uint32_t> reference; // empty: none
        std::vector<uint32_t> expected;
    } cases[] = {
        {"two sets", {20, 25, 20}, {}, {50, 60, 50}},
        {"reference fixes the numbering", {20, 25, 20}, {25}, {60, 50, 60}},
        {"more sets than samples", {20, 25, 30}, {}, {50, 60, 30}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<MyObject>> objects;
        for (uint32_t l : c.target)
            objects.push_back(RunOf(l));
        objects.push_back(SatinOf(40));
        ListOf target(objects);
        ListOf source({SatinOf(70), RunOf(50), RunOf(60)});
        std::vector<std::shared_ptr<MyObject>> refObjects;
        for (uint32_t l : c.reference)
            refObjects.push_back(RunOf(l));
        ListOf reference(refObjects);
        EXPECT_TRUE(CFontDatabase::ApplyProperties(target, source, c.reference.empty() ? nullptr : &reference)) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(LengthOf(target, i), c.expected[i]) << c.name << " " << i;
        EXPECT_EQ(static_cast<const SSatinLine&>(*target.entries().back()->object).width, 70u) << c.name;
    }
    ListOf target({RunOf(20)});
    EXPECT_FALSE(CFontDatabase::ApplyProperties(target, CShapeList{}, nullptr));
    EXPECT_EQ(LengthOf(target, 0), 20u);
}
