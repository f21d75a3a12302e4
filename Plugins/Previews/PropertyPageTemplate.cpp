// The English property page: tags and sections as GenerateHTMLPreview fills them.
#include "Plugins/Previews/PropertyPage.h"

namespace QorSoftware::Previews {

// The page is built on the first call and kept in a function-local static, so the reference stays
// valid until the program ends, and C++ makes that first call thread-safe. It is const because
// ReplaceDesignTags and ExtractSection edit their text in place: a caller fills a copy, and the
// next page starts from the untouched template.
const std::string& PropertyPageTemplate()
{
    // In a raw string everything up to the closing delimiter is page text, C++ comments included,
    // and quotes need no escape. Section markers pair by name, and each name stands once, as
    // ExtractSection demands; DecorationRow lies inside DecorationInformation, so it belongs to
    // the outer section's text. An end marker opens the line after its row, so the row's line
    // break is part of the section and repeats with it. The stop row spans 1 + 7 = 8 cells, the
    // number of colour headings; change them together.
    static const std::string page = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{%FileName%}</title>
<style type="text/css">
body { font-family: sans-serif; font-size: 13px; margin: 12px; color: #222; }
h1 { font-size: 17px; margin: 0 0 8px 0; }
h2 { font-size: 14px; margin: 16px 0 6px 0; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; }
td, th { padding: 2px 8px; text-align: left; vertical-align: middle; }
th { font-weight: bold; background: #eee; }
.preview { text-align: center; margin: 8px 0; }
.text { white-space: pre-wrap; }
</style>
</head>
<body>
<h1>{%FileName%}</h1>
<div class="preview"><img src="cid:qorPreviewImage.png" alt="{%FileName%}"></div>
<h2>{%DesignInformationTxt%}</h2>
<table>
<tr><td>{%StitchCountTxt%}</td><td>{%StitchCount%}</td></tr>
<tr><td>{%NumberOfColorsTxt%}</td><td>{%NumberOfColors%}</td></tr>
<tr><td>{%WidthTxt%}</td><td>{%Width%}</td></tr>
<tr><td>{%HeightTxt%}</td><td>{%Height%}</td></tr>
</table>
{%BeginSection::Notes%}<h2>{%NotesTxt%}</h2>
<p class="text">{%Notes%}</p>
{%EndSection::Notes%}{%BeginSection::Settings%}<h2>{%SettingsTxt%}</h2>
<p class="text">{%Settings%}</p>
{%EndSection::Settings%}<h2>{%ColorInformationTxt%}</h2>
<table>
<tr><th>{%ColorOrderTxt%}</th><th>{%ColorTxt%}</th><th>{%ThreadPaletteTxt%}</th><th>{%NumberTxt%}</th><th>{%NameTxt%}</th><th>{%StitchesTxt%}</th><th>{%LengthTxt%}</th><th>{%EffectTxt%}</th></tr>
{%BeginSection::ColorCmdRow%}<tr><td>{%ColorOrder%}</td><td><img src="cid:{%ColorImageSrc%}" width="{%ColorImageWidth%}" height="{%ColorImageHeight%}" alt=""></td><td>{%ColorPalette%}</td><td>{%ColorNumber%}</td><td>{%ColorName%}</td><td>{%ColorStitches%}</td><td>{%ThreadLength%}</td><td>{%ColorEffect%}</td></tr>
{%EndSection::ColorCmdRow%}{%BeginSection::StopCmdRow%}<tr><td></td><td colspan="7">{%StopCmd%}: {%StopCmdMsg%}</td></tr>
{%EndSection::StopCmdRow%}</table>
{%BeginSection::DecorationInformation%}<h2>{%DecorationInformationTxt%}</h2>
<table>
<tr><th>{%ImageTxt%}</th><th>{%ColorTxt%}</th><th>{%NameTxt%}</th><th>{%SizeTxt%}</th><th>{%NumberRequiredTxt%}</th></tr>
{%BeginSection::DecorationRow%}<tr><td><img src="cid:{%DecorationImage%}" width="{%DecorationImageWidth%}" height="{%DecorationImageHeight%}" alt=""><img src="cid:{%DecorationColorImg%}" width="{%DecorationColorImgWidth%}" height="{%DecorationColorImgHeight%}" alt=""></td><td>{%DecorationColorIndex%}</td><td>{%DecorationName%}</td><td>{%DecorationSize%}</td><td>{%DecorationNumberRequired%}</td></tr>
{%EndSection::DecorationRow%}</table>
{%EndSection::DecorationInformation%}<h2>{%TechnicalInformationTxt%}</h2>
<table>
<tr><td>{%TopTxt%}</td><td>{%DistanceTop%}</td></tr>
<tr><td>{%LeftTxt%}</td><td>{%DistanceLeft%}</td></tr>
<tr><td>{%BottomTxt%}</td><td>{%DistanceBottom%}</td></tr>
<tr><td>{%RightTxt%}</td><td>{%DistanceRight%}</td></tr>
</table>
</body>
</html>
)html";
    return page;
}

} // namespace QorSoftware::Previews
