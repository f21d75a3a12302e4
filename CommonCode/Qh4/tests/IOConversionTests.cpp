/*
 * Checks the conversion between sub-designs in memory and the libQh4 records that stand for them
 * in the container. Going out, the stitch list is cut at its colour changes into colour blocks
 * holding a start point, a thread and encoded stitches; coming back, the blocks are joined into
 * one list again. Most tests make the round trip and compare the result as a line of text. The
 * others feed single threads, appliqué records or damaged stitch bytes straight to a converter.
 * Some values change on the way, and the expectations state those changes.
 */
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/IOConversion.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

// Writes a stitch as "type@x,y " with the numeric value of its type. In the expected strings 0 is
// a stitch, 1 a colour change, 3 a trim and 4 an appliqué. The blank after the last item stays, so
// expected strings end with one.
std::string Describe(const IEmbSubDesign& d)
{
    std::string out;
    d.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        out += std::to_string(int(s.stitchType)) + "@" + std::to_string(s.pt.x) + "," + std::to_string(s.pt.y) + " ";
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

CEmbStitch St(int x, int y, EmbStitchType t = EmbStitchType::Stitch) { return CEmbStitch(PointI{x, y}, t, true, true); }

} // namespace

TEST(IOConversion, SubDesignToRecordAndBack)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(MakeSoldierBlue(), {10, 20});
    d->AddStitch(St(15, 25));
    d->AddStitch(St(15, 25, EmbStitchType::Trim));
    d->AddColourStitch(MakeEmbThread(1, 2, 3, 40, MaterialType::Poly, "M", "C", "N"), {40, 40});
    d->AddStitch(St(45, 45));
    libQh4::SubDesign record;
    const auto counts = IOConversion::ConvertSubDesign(d, record, false);
    // The pair holds the number of colour blocks and the number of stitches. The five stitches
    // include both colour changes and the trim.
    EXPECT_EQ(counts.first, 2u);
    EXPECT_EQ(counts.second, 5u);
    ASSERT_EQ(record.colourBlocks.size(), 2u);
    // The position of a colour change is kept as the start of its block, and reading back rebuilds
    // the colour change from it.
    EXPECT_EQ(record.colourBlocks[0].start, (libQh4::Qh4Point{10, 20}));
    EXPECT_EQ(record.colourBlocks[1].start, (libQh4::Qh4Point{40, 40}));
    auto back = IOConversion::ConvertSubDesign(record);
    EXPECT_EQ(Describe(*back), "1@10,20 0@15,25 3@15,25 1@40,40 0@45,45 ");
    EXPECT_EQ(back->GetColour(1).serialNumber, "C");
}

TEST(IOConversion, NothingOfTheSubDesignIsDropped)
{
    // Stitches before the first colour change, an empty block that is not last and a
    // thread without colours all survive.
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddStitch(St(1, 1));
    d->AddStitch(St(2, 2));
    CEmbThread noColour = MakeSoldierBlue();
    noColour.colours.clear();
    d->AddColourStitch(MakeSoldierBlue(), {3, 3});
    d->AddColourStitch(noColour, {4, 4});
    d->AddStitch(St(5, 5));
    d->AddColourStitch(MakeSoldierBlue(), {6, 6});
    libQh4::SubDesign record;
    IOConversion::ConvertSubDesign(d, record, false);
    // Three colour changes give three blocks, and the two stitches ahead of them need one of their
    // own. The empty block at (4, 4) - (3, 3) included - is not merged with its neighbour.
    ASSERT_EQ(record.colourBlocks.size(), 4u);
    auto back = IOConversion::ConvertSubDesign(record);
    // Six stitches go in and seven come out. The leading block must begin with a colour change
    // like the others, so one is added at the position of its first stitch, (1, 1).
    EXPECT_EQ(Describe(*back), "1@1,1 0@1,1 0@2,2 1@3,3 1@4,4 0@5,5 1@6,6 ");
    // The added leading block brings its own thread, so the thread without colours moves from
    // index 1 to 2. It comes back with one colour, not with an empty list.
    EXPECT_EQ(back->GetColour(2).colours.size(), 1u);
}

TEST(IOConversion, TypesHoopSideAndTexts)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->SetType(EmbSubDesignType::AlignmentLast);
    d->SetHoopSide(EmbHoopSide::Second);
    d->SetDesignText(EmbTextType::Notes, optional<std::string>("a\r\nb"));
    libQh4::SubDesign keep, drop;
    // The last argument decides whether the hoop side is written. With false the second side is
    // lost and the record holds 0.
    IOConversion::ConvertSubDesign(d, keep, true);
    IOConversion::ConvertSubDesign(d, drop, false);
    EXPECT_EQ(keep.HoopSide, 1);
    EXPECT_EQ(drop.HoopSide, 0);
    EXPECT_EQ(keep.Type, 2);
    ASSERT_EQ(keep.notation.blocks.size(), 1u);
    EXPECT_EQ(keep.notation.blocks[0].text,
              "a\xE2\x80\xA8"
              "b");
    // Not all types have a number in the record: Yarn is written as 0, so it cannot be told apart
    // after reading.
    d->SetType(EmbSubDesignType::Yarn);
    libQh4::SubDesign yarn;
    IOConversion::ConvertSubDesign(d, yarn, true);
    EXPECT_EQ(yarn.Type, 0);
}

TEST(IOConversion, StopsWithoutDataAndAppliqueTables)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(MakeSoldierBlue(), {0, 0});
    // Three stitches go in and two come back. A stop without data is still written and returns
    // with an empty text, so code reading it back finds a StopData object; an appliqué without
    // data has nothing to write and is left out.
    d->AddStitch(St(0, 0, EmbStitchType::Stop));
    d->AddStitch(St(0, 0, EmbStitchType::Applique)); // no data: nothing written
    libQh4::SubDesign record;
    IOConversion::ConvertSubDesign(d, record, false);
    auto back = IOConversion::ConvertSubDesign(record);
    ASSERT_EQ(back->GetStitchCount(), 2u);
    // The copy must stay in scope, as the pointer taken from it below refers to data it holds.
    const CEmbStitch stopStitch = back->GetStitchAt(1);
    auto* stop = dynamic_cast<const StopData*>(stopStitch.GetEmbStitchData());
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->text, "");

    // Shows what the three numbers 9, 12 and 3 become: fabric appliqué, woven texture and no
    // image. The image data pointer is set although the test supplies no picture.
    libQh4::Applique a;
    a.Type = 9;
    a.QuickAppliqueTexture = 12;
    a.ImageType = 3;
    const AppliqueData data = IOConversion::ConvertApplique(a);
    EXPECT_EQ(data.type, AppliqueType::FabricApplique);
    EXPECT_EQ(data.quickAppliqueTexture, AppliqueData::TextureType::Woven);
    EXPECT_EQ(data.imageType, AppliqueData::ImageType::NoImage);
    EXPECT_TRUE(data.imageData);
}

TEST(IOConversion, DefaultAppliqueDataSurvivesTheContainer)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(MakeSoldierBlue(), {0, 0});
    CEmbStitch a = St(0, 0, EmbStitchType::Applique);
    a.stitchData = std::make_unique<AppliqueData>(); // quick appliqué without picture
    d->AddStitch(a);
    // A stitch after the appliqué shows that decoding finds its way back to ordinary stitches once
    // the appliqué data has been read.
    d->AddStitch(St(5, 5));
    libQh4::SubDesign record;
    IOConversion::ConvertSubDesign(d, record, false);
    auto back = IOConversion::ConvertSubDesign(record);
    EXPECT_EQ(Describe(*back), "1@0,0 4@0,0 0@5,5 ");
    const CEmbStitch applique = back->GetStitchAt(1);
    auto* data = dynamic_cast<const AppliqueData*>(applique.GetEmbStitchData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->type, AppliqueType::QuickApplique);
    EXPECT_EQ(data->quickAppliqueColor, (AppliqueData::RGB{250, 250, 240}));
}

TEST(IOConversion, UndecodableStitchBytesFailTheConversion)
{
    // One block with undecodable bytes makes the whole conversion throw; no partly filled
    // sub-design is returned. Callers can tell the cause by the code, -2.
    libQh4::SubDesign record;
    libQh4::ColourBlock block;
    block.stitchData = {1, 1, 0x80, 0x02, 3, 3};
    record.colourBlocks = {block};
    try {
        IOConversion::ConvertSubDesign(record);
        // Without this line the test would pass when nothing is thrown at all.
        ADD_FAILURE() << "no exception";
    } catch (const libQh4::Qh4Exception& e) {
        EXPECT_EQ(e.code, -2);
    }
}

TEST(IOConversion, ThreadsBothWays)
{
    CEmbThread one = MakeSoldierBlue();
    // A thread of one colour is written with length 0, and reading turns that into 1.
    auto r1 = IOConversion::ConvertThread(one);
    EXPECT_EQ(r1.PrimaryColourLength, 0);
    EXPECT_EQ(IOConversion::ConvertThread(r1).colours.at(0).length, 1u);

    CEmbThread three = MakeSoldierBlue();
    // Several colours keep their order and exact lengths, up to 65535, the largest value of 16
    // bits. Material 12 is not kept but comes back as Rayon.
    three.colours = {{0x010203, 7}, {0x040506, 8}, {0x070809, 65535}};
    three.materialType = MaterialType(12);
    auto back = IOConversion::ConvertThread(IOConversion::ConvertThread(three));
    EXPECT_EQ(back.colours, three.colours);
    EXPECT_EQ(back.materialType, MaterialType::Rayon);

    CEmbThread cut = MakeSoldierBlue();
    auto cn = std::make_shared<CE_CutworkNeedle>();
    cn->needleType = 3;
    cut.colourEffect = cn;
    // The effect is held by a base pointer, so the cast checks its kind as well as its presence
    // before the needle type is compared.
    const CEmbThread cutBack = IOConversion::ConvertThread(IOConversion::ConvertThread(cut));
    auto* e = dynamic_cast<const CE_CutworkNeedle*>(cutBack.colourEffect.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->needleType, 3);

    // This effect exists in the record but has no counterpart on the thread after conversion: the
    // thread arrives without an effect and without an error.
    libQh4::Thread cording;
    cording.colourEffect = std::make_unique<libQh4::CordingAndRibbon>();
    EXPECT_FALSE(IOConversion::ConvertThread(cording).colourEffect);
}
