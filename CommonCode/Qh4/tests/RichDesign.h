/*
 * Builds sub-designs and whole designs in memory as input for container tests. MakeStitchedDesign
 * gives one small colour block, while MakeRichDesign first prepares a list of threads, sews all of
 * them into a first sub-design, fills a second one with appliqués, and then adds hoop, background
 * and splitting. The values come from fixed numbers and loop counters, so repeated calls build the
 * same content. The functions are inline so that several test sources can include the header.
 */
#pragma once
// A design that uses every part of the container: all colour effects, variegated
// threads, stops with texts, trims, each appliqué type, long moves, notes with CR LF,
// hoop, background and cuts.
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/Qh4DesignData.h"

#include <memory>

namespace Qh4Test {

// One colour block in Soldier Blue starting at the first point, stitches through the rest.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign>
MakeStitchedDesign(std::initializer_list<QorSoftware::CommonTypes::PointI> points)
{
    using namespace QorSoftware::Qh4;
    // An empty list gives a sub-design without stitches. Three points give one colour stitch and
    // two plain ones, as the count is 0 only for the first point.
    auto d = std::make_shared<CEmbSubDesign>();
    for (const auto& p : points) {
        if (d->GetStitchCount() == 0)
            d->AddColourStitch(MakeSoldierBlue(), p);
        else
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    return d;
}

inline QorSoftware::Qh4::Qh4DesignData MakeRichDesign()
{
    using namespace QorSoftware;
    using namespace QorSoftware::Qh4;
    using CommonTypes::PointI;
    Qh4DesignData design;

    // The fields are derived from i so that no two threads look alike: i = 3 gives colour parts
    // 30, 197 and 7, code "1003" and name "Colour 3". The modulo keeps the material number from 0
    // to 10.
    auto effectThread = [](int i, std::shared_ptr<const IColourEffect> effect) {
        CEmbThread t = MakeEmbThread(uint8_t(10 * i), uint8_t(200 - i), 7, 40, MaterialType(i % 11), "Maker",
                                     std::to_string(1000 + i), "Colour " + std::to_string(i));
        t.colourEffect = std::move(effect);
        return t;
    };
    std::vector<CEmbThread> threads;
    auto pf = std::make_shared<CE_PuffyFoam>();
    pf->height = 30;
    threads.push_back(effectThread(0, pf));
    auto tn = std::make_shared<CE_TwinNeedle>();
    tn->width = 25;
    // The second thread has its own colour, maker and code, so mixing it up with the main thread
    // would show.
    tn->SetSecondThread(MakeEmbThread(1, 2, 3, 30, MaterialType::Poly, "Second", "2", "two"));
    threads.push_back(effectThread(1, tn));
    auto dn = std::make_shared<CE_DualNeedle>();
    dn->SetSecondThread(MakeEmbThread(4, 5, 6, 60, MaterialType::Silk, "Dual", "3", "three"));
    threads.push_back(effectThread(2, dn));
    auto wn = std::make_shared<CE_WingNeedle>();
    wn->width = 9;
    threads.push_back(effectThread(3, wn));
    auto cn = std::make_shared<CE_CutworkNeedle>();
    cn->needleType = 3;
    threads.push_back(effectThread(4, cn));
    auto fn = std::make_shared<CE_FeltingNeedle>();
    fn->colour = 0x00123456;
    threads.push_back(effectThread(5, fn));
    // The seventh thread has no effect at all; instead its colour list is replaced by three
    // entries, each a colour with a number, and it gets a blend value.
    CEmbThread variegated = effectThread(6, nullptr);
    variegated.colours = {{0x000000FF, 3}, {0x0000FF00, 4}, {0x00FF0000, 5}};
    variegated.blend = 1;
    threads.push_back(variegated);

    auto first = std::make_shared<CEmbSubDesign>();
    first->SetDesignText(EmbTextType::Notes, optional<std::string>("line one\r\nline two"));
    first->SetDesignText(EmbTextType::Settings, optional<std::string>("speed=3"));
    first->SetGroupId("00112233445566778899aabbccddeeff");
    // The position runs on through all blocks and is not reset, so each colour starts where the
    // one before it ended.
    int x = 0, y = 0;
    for (size_t i = 0; i < threads.size(); ++i) {
        first->AddColourStitch(threads[i], {x, y});
        for (int k = 0; k < 20; ++k) {
            // Even steps go 29 back and odd ones 37 forward, so twenty steps add 80 to x and 220
            // to y. With the long move below, the second block starts at (980, 220).
            x += (k % 2 ? 37 : -29);
            y += 11;
            first->AddStitch(CEmbStitch(PointI{x, y}, EmbStitchType::Stitch, true, true));
        }
        // 900 is more than the 127 that a one-byte step of the stitch code can hold, so this
        // stitch needs the long form.
        x += 900; // a long move
        first->AddStitch(CEmbStitch(PointI{x, y}, EmbStitchType::Stitch, true, true));
        first->AddStitch(CEmbStitch(PointI{x, y}, EmbStitchType::Trim, true, true));
        CEmbStitch stop(PointI{x, y}, EmbStitchType::Stop, true, true);
        // Quotes, a line break and a backslash are the characters most easily lost or doubled
        // where a text is escaped. The stop owns this data, so it is moved into the sub-design.
        stop.stitchData = std::make_unique<StopData>("change to \"" + std::to_string(i) + "\"\n\\ok");
        first->AddStitch(std::move(stop));
    }

    auto second = std::make_shared<CEmbSubDesign>();
    second->SetType(EmbSubDesignType::AlignmentFirst);
    second->SetHoopSide(EmbHoopSide::Second);
    second->AddColourStitch(MakeSoldierBlue(), {-500, -400});
    PointI last{-500, -400};
    for (int type = 0; type < 4; ++type) {
        // An appliqué lies where the needle is: the container keeps no position for it.
        CEmbStitch a(last, EmbStitchType::Applique, true, true);
        auto data = std::make_unique<AppliqueData>();
        data->type = AppliqueType(type);
        data->shapes = {{{{0, 0}, true}, {{100, 0}, false}, {{100, 80}, true}, {{0, 80}, false}},
                        {{{10, 10}, true}, {{20, 10}, true}, {{20, 20}, true}}};
        data->thickness = uint16_t(type + 1);
        data->fabricUUID = type == 0 ? "0f0e0d0c0b0a09080706050403020100" : "";
        data->quickAppliqueTexture = AppliqueData::TextureType::Knit;
        data->quickAppliqueColor = {1, 2, 3};
        if (type == 1) {
            data->imageType = AppliqueData::ImageType::Png;
            data->setShAppliqueImageData(
                std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
            data->renderingSize = {100, 80};
            data->position = {-5, 5};
            data->rotation = 450;
        } else {
            // Types without an image get a pointer to an empty vector rather than a null pointer.
            data->setShAppliqueImageData(std::make_shared<const std::vector<uint8_t>>());
        }
        a.stitchData = std::move(data);
        second->AddStitch(std::move(a));
        // The next appliqué is placed at this stitch: type 0 leaves the needle at (-500, -390),
        // type 2 at (-480, -390).
        last = PointI{-500 + 10 * type, -390};
        second->AddStitch(CEmbStitch(last, EmbStitchType::Stitch, true, true));
    }
    second->AddColourStitch(MakeSoldierBlue(), {-400, -300}); // an empty block that is not last
    // This thread is also the first one of the first sub-design, so one thread with an effect
    // occurs in both.
    second->AddColourStitch(threads[0], {-300, -300});
    second->AddStitch(CEmbStitch(PointI{-200, -200}, EmbStitchType::Stitch, true, true));

    design.subDesigns = {first, second};
    // The call takes no arguments and has only the design's own content to work on, so the
    // sub-designs must be assigned first.
    design.CalculateNotation();
    design.hoop = std::make_shared<libQh4::Hoop>(
        libQh4::Hoop{"BCMolne_240x150_Special_Techniques_Hoop", "Special", 1, 2400, 1500});
    auto bg = std::make_shared<libQh4::Background>();
    bg->Type = 1;
    bg->ImageFormat = 2;
    bg->ImageData = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    bg->ImageID = "bg-1";
    bg->RenderingSize = {240.5f, 150};
    bg->ImageOffset = {-10, 20};
    bg->Rotation = 1800;
    bg->Alpha = 128;
    design.background = bg;
    auto split = std::make_shared<libQh4::Splitting>();
    split->Alignment = 1;
    split->multiHoop = {{2000, 1500}, 2, 1, 100, {"H", "", 0, 200, 150}};
    // The cut line is vertical: both points have x = 150 and run from 0 to 1500 along the tangent
    // (0, 1). The cut is copied into the list below, so it must be complete by then.
    libQh4::Cut cut;
    cut.RectOverlap = {100, 0, 200, 1500};
    cut.vxTang = 0;
    cut.vyTang = 1;
    cut.vxPerp = 1;
    cut.polyPoints = {{150, 0}, {150, 1500}};
    split->cuts = {cut};
    design.splitting = split;
    return design;
}

} // namespace Qh4Test
