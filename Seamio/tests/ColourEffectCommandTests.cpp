// The colour-effect text commands over test doubles of the effect, its native
// effect and the effect factory: schemes printed, control points read and
// changed on a clone given back only on success, effects made by the factory,
// kind settings, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColourBlockTestSupport.h"
#include "DesignTestSupport.h"
#include "SeamioTestLibrary.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Interfaces/QORColourEffect.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

using namespace colourblocktest;

namespace {
using Points = std::vector<QORColourEffect::COLOUR_SCHEME_CP>;

class TestNative : public QORColourEffect, public QORDontCareSettings {
public:
    int GetColourScheme(unsigned int scheme, Points& points) const override
    {
        if (scheme >= schemes.size()) return 1;
        points = schemes[scheme];
        return 0;
    }
    int SetColourScheme(unsigned int scheme, Points const& points) override
    {
        if (refuseSet || scheme >= schemes.size() + 1) return 1;
        if (scheme == schemes.size()) schemes.emplace_back();
        schemes[scheme] = points;
        return 0;
    }
    QORDontCareSettings* GetDontCareSettings() override { return dontCare ? this : nullptr; }
    void SetSettings(unsigned char const (&c)[3]) override { colour = {c[0], c[1], c[2]}; }

    std::vector<Points> schemes;
    bool refuseSet = false;
    bool dontCare = false;
    std::vector<int> colour;
};

class NativeEffect : public ifcSDColourEffect {
public:
    ifcSDColourEffect* Clone() const override { return new NativeEffect(*this); }
    ifcSDColourEffectSerialization* CreateSerialization() const override { return nullptr; }
    unsigned char GetMaterialType() const override { return 0; }
    QORColourEffect* GetNativeColourEffect() override { return &native; }
    TestNative native;
    std::string kind;
};

class TestEffectFactory : public ifcSDColourEffectFactory {
public:
    ifcSDColourEffect* make(std::string kind)
    {
        auto* e = new NativeEffect;
        e->kind = std::move(kind);
        return e;
    }
    ifcSDColourEffect* CreateDontCare() override { return make("dc"); }
    ifcSDColourEffect* CreatePrintPattern() override { return make("pp"); }
    ifcSDColourEffect* CreateRNDNoise(ColourScheme s) override { return make("noise " + name(s)); }
    ifcSDColourEffect* CreateRNDSwapperChoice(ColourScheme a, ColourScheme b) override { return make("choice " + name(a) + name(b)); }
    ifcSDColourEffect* CreateRNDSwapperLength(ColourScheme a, ColourScheme b) override { return make("length " + name(a) + name(b)); }
    ifcSDColourEffect* CreateSimple(ColourScheme s) override { return make("simple " + name(s)); }
    ColourScheme CreateGradientScheme() override { return &gradient; }
    ColourScheme CreateSolidScheme() override { return &solid; }
    ColourScheme CreateVariegatedScheme() override { return &variegated; }
    ifcSDThread* CreateThread(ifcSDColourEffect const*) override { return nullptr; }
    std::string name(ColourScheme s) { return s == &gradient ? "g" : s == &solid ? "s" : "v"; }
    int gradient = 0, solid = 0, variegated = 0;
};

class ColourEffectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        normal = new SDE_NormalDesign(root.GetSharedMutex());
        ifcSDColourBlock* b = normal->CreateColourBlock();
        b->AddStitchData(Chunk(Steps(4, 10, 0)), SD_STITCH_DATA_DESIGN);
        normal->AddColourBlock(b);
        root.AddChildDesign(normal);
        std::list<unsigned short> ids;
        normal->GetColourBlocks(ids);
        block = ids.front();
        colourBlock = SDE_NodeDB::Instance()->GetNode(block)->GetNodeColourBlockIfc();
    }
    std::string Call(std::list<OMString> const& words, unsigned short id = 0)
    {
        OMString output;
        SDE_NodeDB::Instance()->CallNodeFunction(id ? id : block, words, output);
        return output.GetBuffer();
    }
    void Give(Points scheme0, Points scheme1 = {}, bool two = false)
    {
        NativeEffect e;
        e.native.schemes.push_back(std::move(scheme0));
        if (two) e.native.schemes.push_back(std::move(scheme1));
        colourBlock->SetColourEffect(&e);
    }
    // The block's effect now.
    std::unique_ptr<NativeEffect> Effect()
    {
        return std::unique_ptr<NativeEffect>(dynamic_cast<NativeEffect*>(colourBlock->CreateColourEffectClone()));
    }

    SeamioTestLibrary library;
    designtest::TestComposite root;
    SDE_NormalDesign* normal = nullptr;
    unsigned short block = 0;
    SDE_IfcColourBlock* colourBlock = nullptr;
};
} // namespace

TEST_F(ColourEffectCommands, SchemesAndControlPointsArePrinted)
{
    Give({{0, 1, 2, 3}, {50, 255, 0, 9}}, {}, true);
    EXPECT_EQ(Call({"ps"}), "ps: schemes [0002]\n[0000][Scheme: ---]\n[0001][Scheme: ---]\nOK\n");
    EXPECT_EQ(Call({"cecp", "0", "GetCP"}),
              "cecp: ControlPoints [0002]\n[0000][ControlPoint: 000 001 002 003]\n[0001][ControlPoint: 050 255 000 009]\nOK\n");
    EXPECT_EQ(Call({"cecp", "3", "getcp"}), "cecp: colour scheme: not able to obtain container\n");
}

TEST_F(ColourEffectCommands, ControlPointChangesReachTheBlockOnlyWhenTheyWork)
{
    Give({{0, 1, 2, 3}, {10, 4, 5, 6}, {20, 7, 8, 9}});
    struct Case {
        std::list<OMString> words;
        std::string answer;
    };
    const Case refused[] = {
        {{"cecp", "0", "item", "7", "50", "1", "2", "3"}, "cecp: colour scheme: point outside range\n"},
        {{"cecp", "0", "item", "1", "50"}, "cecp: invalid argument(s)\n"},
        {{"cecp", "0", "nocp"}, "cecp: invalid argument(s)\n"},
        {{"cecp", "0", "nocp", "-1"}, "cecp: invalid argument(s)\n"},
        {{"cecp", "0", "swap"}, "cecp: invalid sub command\n"},
        {{"cecp", "0"}, "cecp: invalid argument(s)\n"},
    };
    for (Case const& c : refused) {
        EXPECT_EQ(Call(c.words), c.answer);
        EXPECT_EQ(Effect()->native.schemes[0].size(), 3u);
    }
    EXPECT_EQ(Call({"cecp", "0", "item", "1", "55", "257", "2", "3"}), "cecp: OK\n");
    EXPECT_EQ(Effect()->native.schemes[0][1].position, 55);
    EXPECT_EQ(Effect()->native.schemes[0][1].c1, 1);
    EXPECT_EQ(Call({"cecp", "0", "nocp", "5"}), "cecp: OK\n");
    ASSERT_EQ(Effect()->native.schemes[0].size(), 5u);
    EXPECT_EQ(Effect()->native.schemes[0][4].position, 20);
    EXPECT_EQ(Call({"cecp", "0", "nocp", "0"}), "cecp: OK\n");
    EXPECT_TRUE(Effect()->native.schemes[0].empty());
    // An empty scheme has no last point to copy.
    EXPECT_EQ(Call({"cecp", "0", "nocp", "2"}), "cecp: invalid argument(s)\n");
}

TEST_F(ColourEffectCommands, RefusalsWithoutABlockAnEffectOrItsKind)
{
    EXPECT_EQ(Call({"ps"}), "ps: colour effect: clone NULL\n");
    EXPECT_EQ(Call({"cecp"}), "cecp: colour effect: clone NULL\n");
    EXPECT_EQ(Call({"ps"}, normal->GetNodeId()), "ps: colour block: NULL\n");
    EXPECT_EQ(Call({"cdc"}), "cdc: colour effect: factory NULL\n");
    Give({});
    EXPECT_EQ(Call({"dcs", "1", "2", "3"}), "dcs: native colour effect: does not support extended ifc\n");
    EXPECT_EQ(Call({"dcs", "1"}).substr(0, 25), "dcs: invalid argument(s)\n");
    EXPECT_NE(Call({"dcs", "1"}).find("Updates setting for a colour effect of \"Dont Care\" type."), std::string::npos);
    NativeEffect kinded;
    kinded.native.dontCare = true;
    colourBlock->SetColourEffect(&kinded);
    EXPECT_EQ(Call({"DontCareSettings", "1", "2", "300"}), "DontCareSettings: OK\n");
    EXPECT_EQ(Effect()->native.colour, (std::vector<int> {1, 2, 44}));
}

TEST_F(ColourEffectCommands, CreationCommandsSetWhatTheFactoryMakes)
{
    TestEffectFactory factory;
    ASSERT_EQ(ifcSDColourEffectFactory::Instance(), &factory);
    const std::pair<const char*, const char*> cases[] = {
        {"cdc", "dc"}, {"cpp", "pp"}, {"crn", "noise s"}, {"crsc", "choice gg"}, {"crsl", "length gg"},
        {"css", "simple s"}, {"csg", "simple g"}, {"CreateSimpleVariegated", "simple v"},
    };
    for (auto const& [word, kind] : cases) {
        EXPECT_EQ(Call({word}), std::string(word) + ": OK\n");
        ASSERT_NE(Effect(), nullptr);
        EXPECT_EQ(Effect()->kind, kind);
    }
    Points variegated = Effect()->native.schemes.at(0);
    ASSERT_EQ(variegated.size(), 3u);
    EXPECT_EQ(variegated[0].position + variegated[1].position + variegated[2].position, 150);
    EXPECT_EQ(variegated[1].c1 + variegated[1].c2 + variegated[1].c3, 233 + 238 + 126);
}
