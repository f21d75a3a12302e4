/*
 * Exercises hoop catalogues and the references that point into them. A small in-memory catalogue
 * stands behind the database interface, and references carry a shared pointer to it, which they
 * use to look up the areas of their hoop. The tests cover choosing machines by manufacturer,
 * turning a reference and its areas, and the byte form of a reference, which leaves out the
 * catalogue, so the reader has to supply it again.
 */
#include "Databases/HoopCatalogue.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Hoops;

namespace {
// A catalogue of three machines of two manufacturers.
class FakeCatalogue : public IDatabase {
public:
    using IDatabase::GetMachines;
    std::vector<Manufacturer> GetManufacturers() const override { return {{"acme", "Acme"}, {"zed", "Zed"}}; }
    // A missing manufacturer and an empty one both mean all machines. The result keeps the order
    // of the stored list.
    std::vector<Machine> GetMachines(optional<std::string> manufacturer) const override
    {
        std::vector<Machine> out;
        for (const Machine& m : m_machines)
            if (!manufacturer || manufacturer->empty() || m.manufacturer == *manufacturer)
                out.push_back(m);
        return out;
    }
    std::vector<std::string> GetHoopListForMachine(const std::string& id) const override
    {
        for (const Machine& m : m_machines)
            if (m.identifier == id)
                return m.hoopList;
        return {};
    }
    // The caller passes the shared pointer to the catalogue itself, so the returned reference can
    // share ownership of it.
    HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const override
    {
        HoopRef ref;
        ref.id = "H1";
        ref.database = self;
        return ref;
    }
    // The result follows the order of the requested ids. Unknown ids are skipped, and an id asked
    // for twice gives its hoop twice.
    std::vector<Hoop> GetHoops(const std::vector<std::string>& ids) const override
    {
        std::vector<Hoop> out;
        for (const auto& id : ids)
            for (const Hoop& h : m_hoops)
                if (h.id == id)
                    out.push_back(h);
        return out;
    }
    std::vector<Hoop> GetHoops() const override { return m_hoops; }
    Graphic GetGraphic(const std::string&) const override { return {}; }
    std::string GetXamlTxt(const std::string&) const override { return {}; }
    std::vector<Graphic> GetAllGraphics() const override { return {}; }
    using IDatabase::Draw;
    bool Draw(const std::string&, float, float, DrawTarget, QORHoopDrawType, const DbDrawInfo&, void*, const FRect*,
              HoopOrientation) const override
    {
        return false;
    }
    std::string GetHoopIdFromZoruId(std::uint16_t) const override { return {}; }
    optional<std::uint16_t> GetZoruIdFromHoopId(const std::string&) const override { return nullopt; }

    // The list is built by a lambda that is called on the spot, since its members are filled in
    // step by step.
    std::vector<Hoop> m_hoops = [] {
        Hoop split;
        split.id = "SPLIT";
        split.overlapAreas = {{-100, -1500, 100, 1500}};
        // The parts reach from -1000 to 100 and from -100 to 1000, so they share the strip from
        // -100 to 100 given as the overlap. Neither part is symmetric across its width, which lets
        // a test see the direction of a turn.
        split.multiparts = {{0xFF0000, {-1000, -1500, 100, 1500}}, {0x0000FF, {-100, -1500, 1000, 1500}}};
        Hoop plain;
        plain.id = "H1";
        return std::vector<Hoop>{split, plain};
    }();
    std::vector<Machine> m_machines = [] {
        Machine a;
        a.identifier = "a1";
        a.displayName = "A One";
        a.hoopList = {"H1", "H2"};
        a.manufacturer = "acme";
        a.brotherMachineType = std::string("PES1");
        // Copies the first machine and changes a few members, so hoop list and display name stay
        // the same. The third is also made from the first and therefore keeps its manufacturer,
        // which puts two 'acme' machines around one of 'zed'.
        Machine b = a;
        b.identifier = "z1";
        b.manufacturer = "zed";
        b.brotherMachineType = nullopt;
        b.janomeMachineType = std::string("J");
        Machine c = a;
        c.identifier = "a2";
        return std::vector<Machine>{a, b, c};
    }();
};
} // namespace

TEST(HoopCatalogue, MachinesOfOneManufacturerOrAll)
{
    const auto db = std::make_shared<const FakeCatalogue>();
    const IDatabase& catalogue = *db;
    const auto acme = catalogue.GetMachines(std::string("acme"));
    ASSERT_EQ(acme.size(), 2u);
    EXPECT_EQ(acme[0].identifier, "a1");
    // The machine of the other manufacturer lies between these two in the list, so filtering must
    // keep order while skipping it.
    EXPECT_EQ(acme[1].identifier, "a2");
    EXPECT_EQ(catalogue.GetMachines(std::string()), catalogue.GetMachines(optional<std::string>()));
    EXPECT_EQ(catalogue.GetMachines(std::string()).size(), 3u);
    EXPECT_TRUE(catalogue.GetMachines(std::string("none")).empty());
    EXPECT_EQ(catalogue.GetDefaultHoop(db).database, db);
}

TEST(HoopCatalogue, CopiedMachineKeepsEveryMember)
{
    const FakeCatalogue catalogue;
    for (const Machine& m : catalogue.m_machines) {
        const Machine copy(m);
        EXPECT_EQ(copy, m);
        // Checked apart from the equality above, which would still hold if the comparison itself
        // passed over these members. The machines differ here: 'z1' has no value in the first and
        // has one in the second.
        EXPECT_EQ(copy.brotherMachineType.has_value(), m.brotherMachineType.has_value());
        EXPECT_EQ(copy.janomeMachineType.has_value(), m.janomeMachineType.has_value());
        EXPECT_EQ(copy.hoopList, m.hoopList);
    }
    HoopRef ref;
    EXPECT_EQ(ref.width, 1000u);
    // The id alone decides whether a reference counts as an enter-size hoop; no other member is
    // set here.
    ref.id = kEnterSizeHoopId;
    EXPECT_TRUE(ref.IsEnterSizeHoop());
    ref.EnterSizeAssertCheck(); // no effect
    EXPECT_EQ(ref.id, kEnterSizeHoopId);
}

TEST(HoopRef, FactoriesAndTurning)
{
    auto ref = HoopRef::Make("H2", HoopOrientation::Natural, 2000, 2600, "m1", nullptr);
    // Turning flips the orientation and exchanges width and height, so a second turn restores the
    // start.
    ref.SwapOrientation();
    EXPECT_EQ(ref.orientation, HoopOrientation::Rotated);
    EXPECT_EQ(ref.width, 2600u);
    EXPECT_EQ(ref.height, 2000u);
    ref.SwapOrientation();
    EXPECT_EQ(ref.orientation, HoopOrientation::Natural);
    EXPECT_EQ(ref.width, 2000u);

    auto enter = HoopRef::MakeEnterSizeHoop(2600, 2000, "zovudezar", nullptr);
    EXPECT_TRUE(enter.IsEnterSizeHoop());
    // An enter-size hoop is not turned: orientation and width stay as they were.
    enter.SwapOrientation();
    EXPECT_EQ(enter.orientation, HoopOrientation::Natural);
    EXPECT_EQ(enter.width, 2600u);

    // The value 7 is neither of the two named orientations. Turning then changes nothing, not even
    // the sizes.
    auto odd = HoopRef::Make("H2", static_cast<HoopOrientation>(7), 1, 2, "", nullptr);
    odd.SwapOrientation();
    EXPECT_EQ(odd.orientation, static_cast<HoopOrientation>(7));
    EXPECT_EQ(odd.width, 1u);
}

TEST(HoopRef, OverlapAndPartAreasTurnWithTheHoop)
{
    const auto db = std::make_shared<const FakeCatalogue>();
    const CommonTypes::RectI overlap{-100, -1500, 100, 1500};
    auto ref = HoopRef::Make("SPLIT", HoopOrientation::Rotated, 3000, 2000, "", db);
    // With false the stored rectangles come back as they are, although the reference is rotated.
    EXPECT_EQ(ref.GetOverlapHoops(false), std::vector<CommonTypes::RectI>{overlap});
    EXPECT_EQ(ref.GetOverlapHoops(true), (std::vector<CommonTypes::RectI>{{-1500, -100, 1500, 100}}));
    // The new top is the old right side negated, and the new bottom is the old left side negated:
    // {-1000, -1500, 100, 1500} becomes {-1500, -100, 1500, 1000}. The overlap alone could not
    // show these signs, because it is symmetric.
    EXPECT_EQ(ref.GetMultipartHoopAreas(true),
              (std::vector<CommonTypes::RectI>{{-1500, -100, 1500, 1000}, {-1500, -1000, 1500, 100}}));
    // Unlike SwapOrientation, which ignores such a value, the area functions treat anything but
    // Natural as turned.
    ref.orientation = static_cast<HoopOrientation>(7); // counts as turned here
    EXPECT_EQ(ref.GetOverlapHoops(true), (std::vector<CommonTypes::RectI>{{-1500, -100, 1500, 100}}));
    ref.orientation = HoopOrientation::Natural;
    EXPECT_EQ(ref.GetOverlapHoops(true), std::vector<CommonTypes::RectI>{overlap});
    // No areas come back for a hoop without parts, for an id that is not in the catalogue and for
    // a reference without a catalogue.
    EXPECT_TRUE(HoopRef::Make("H1", HoopOrientation::Rotated, 1, 1, "", db).GetMultipartHoopAreas(true).empty());
    EXPECT_TRUE(HoopRef::Make("NONE", HoopOrientation::Rotated, 1, 1, "", db).GetOverlapHoops(true).empty());
    EXPECT_TRUE(HoopRef::Make("SPLIT", HoopOrientation::Rotated, 1, 1, "", nullptr).GetOverlapHoops(true).empty());
}

TEST(HoopRef, ByteFormOfTheEnterSizeHoop)
{
    const auto ref = HoopRef::MakeEnterSizeHoop(2600, 2000, "zovudezar", nullptr);
    const auto bytes = HoopRefToBytes(ref);
    ASSERT_TRUE(bytes);
    // Numbers are stored low byte first: 2600 is 0x0A28 and gives 28 0A 00 00. The total is 16 for
    // the mark, 2 + 15 for the id, 1 for the orientation, 2 + 9 for the hint and 8 for the sizes,
    // which makes 53.
    const std::vector<std::uint8_t> expected = {
        '%', 'Q', 'O', 'R', '_', 'H', 'O', 'O', 'P', 'R', 'E', 'F', '_', 'V', '1', '%', // mark
        0x0F, 0x00,                                                                     // id length 15
        'E', 'N', 'T', 'E', 'R', '_', 'S', 'I', 'Z', 'E', '_', 'H', 'O', 'O', 'P',      // id
        0x00,                                                                           // orientation
        0x09, 0x00,                                                                     // hint length 9
        'z', 'o', 'v', 'u', 'd', 'e', 'z', 'a', 'r',                                    // hint
        0x28, 0x0A, 0x00, 0x00,                                                         // width 2600
        0xD0, 0x07, 0x00, 0x00,                                                         // height 2000
    };
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(bytes->size(), 53u);

    const auto db = std::make_shared<const FakeCatalogue>();
    auto withExtra = expected;
    // Bytes after the height are ignored, so a longer record still reads.
    withExtra.push_back(0x99);
    const auto back = HoopRefFromBytes(withExtra, db);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, "ENTER_SIZE_HOOP");
    EXPECT_EQ(back->uiHint, "zovudezar");
    EXPECT_EQ(back->width, 2600u);
    EXPECT_EQ(back->height, 2000u);
    EXPECT_EQ(back->database, db);

    // The id is counted in bytes, so the accented letter takes two of its three. The unnamed
    // orientation and the largest 32-bit height must both survive the trip.
    auto turned = HoopRef::Make("H\xC3\xA9", static_cast<HoopOrientation>(7), 1, 0xFFFFFFFF, "", nullptr);
    const auto again = HoopRefFromBytes(*HoopRefToBytes(turned), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, turned.id);
    EXPECT_EQ(again->orientation, static_cast<HoopOrientation>(7));
    EXPECT_EQ(again->height, 0xFFFFFFFFu);
}

TEST(HoopRef, BadBytesGiveNoReference)
{
    const auto good = *HoopRefToBytes(HoopRef::MakeEnterSizeHoop(2600, 2000, "zovudezar", nullptr));
    // Tries each length from 0 to 52, so the record ends once inside or before every field.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(HoopRefFromBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + long(cut)), nullptr))
            << cut;
    for (std::size_t i = 0; i < kHoopRefMarkLength; ++i) {
        auto wrong = good;
        // Flips one bit in one byte of the mark; for a letter that merely changes its case, so the
        // mark must match exactly.
        wrong[i] ^= 0x20;
        EXPECT_FALSE(HoopRefFromBytes(wrong, nullptr)) << i;
    }
    auto longId = good;
    // Byte 16 is the low byte of the id length, right behind the mark. The length grows from 15 to
    // 255, while 35 bytes follow it.
    longId[16] = 0xFF; // the id claims more bytes than there are
    EXPECT_FALSE(HoopRefFromBytes(longId, nullptr));

    // Texts longer than their length field give no bytes rather than a broken record.
    EXPECT_FALSE(HoopRefToBytes(HoopRef::Make(std::string(65536, 'x'), HoopOrientation::Natural, 1, 1, "", nullptr)));
    EXPECT_FALSE(HoopRefToBytes(HoopRef::Make("x", HoopOrientation::Natural, 1, 1, std::string(70000, 'h'), nullptr)));
    // The length field has two bytes, so 65535 is the longest text that fits, one less than the id
    // refused above.
    const auto longest = HoopRefToBytes(HoopRef::Make(std::string(65535, 'x'), HoopOrientation::Natural, 1, 1, "", nullptr));
    ASSERT_TRUE(longest);
    EXPECT_EQ(HoopRefFromBytes(*longest, nullptr)->id.size(), 65535u);
}
