#pragma once
// What the worksheet tests print: small zig-zag designs and a catalogue of two hoops.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <memory>

namespace QorTest {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;

// "Wide" lies on its side, in two parts; "Square" is one field.
inline const char* const kHoops = R"({
 "Square": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "type": "Standard", "naturalWidth": "1000", "naturalHeight": "1000"},
 "Wide": {"nameMm": "260 x 150 mm", "nameInch": "10 x 6 in", "type": "Multipart",
          "naturalWidth": "2600", "naturalHeight": "1500",
          "multiparts": "-1300,-750,1400,1500;#123456;-100,-750,1400,1500;#0000FF;"}
})";

// A zig-zag of stitches over the square of the given half side around the centre.
inline std::shared_ptr<CEmbSubDesign> Zigzag(int half, EmbSubDesignType type = EmbSubDesignType::Embroidery, PointI centre = {})
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->SetType(type);
    d->AddColourStitch(QorSoftware::Qh4::MakeEmbThread(200, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "M", "1", "Red"),
                       PointI{centre.x - half, centre.y - half});
    for (int i = 0; i <= 20; ++i)
        d->AddStitch(CEmbStitch(PointI{centre.x + (i % 2 ? half : -half), centre.y - half + i * half / 10},
                                EmbStitchType::Stitch, false, true));
    return d;
}

} // namespace QorTest
