// Writes the source file that holds the replacement character of the monogram letters
// (a question mark stitched as a tatami fill with a satin outline in the default thread)
// as the Base64 text of the VOD container our VOD writer makes of it. Run through
// tools/make-replacement-character: MakeReplacementCharacter <output file>.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Base64.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace ShapeListObjects;

namespace {

constexpr size_t kLineLength = 76;
constexpr uint32_t kOutlineWidth = 10; // 0.1 mm

// Working units, y downwards; 1 is a corner, 0 a curve point.
const PointI kHook[] = {{-14, -510}, {-59, -498}, {-100, -460}, {-109, -414}, {-39, -412}, {-5, -450},
                        {43, -421},  {27, -366},  {-27, -323},  {-46, -268},  {25, -266},  {39, -307},
                        {78, -334},  {107, -375}, {116, -416},  {107, -457},  {73, -494},  {30, -510}};
const int32_t kHookTypes[] = {1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const PointI kDot[] = {{-46, -231}, {-46, -172}, {25, -170}, {27, -231}};
const int32_t kDotTypes[] = {1, 1, 1, 1};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    CShapeList list;
    list.push_back(std::unique_ptr<MyObject>(std::make_unique<SColourStitch>(kHook[0], QorSoftware::Qh4::MakeSoldierBlue())));
    auto fill = std::make_unique<SFillStitch>(kHook, PointTypeView(kHookTypes), int32_t(std::size(kHook)));
    fill->AddHole(kDot, PointTypeView(kDotTypes), int32_t(std::size(kDot)), MyObjectWithHoles::VerifyLevel::None);
    // A narrow outline, so that the stitched mark stays close to its outline's height.
    auto outline = std::make_unique<SSatinLine>();
    outline->width = kOutlineWidth;
    list.push_back(std::unique_ptr<MyObject>(std::make_unique<SArea>(std::move(fill), true, std::move(outline), true)));

    QorSoftware::Archivers::MemoryStreamRW stream;
    Save(list, stream, HoopInfo{}, TextFieldMap{}, nullptr, {}, {}, SchemaWriteVersion::Current);
    const std::string base64 = QorPlatform::Foundation::Base64Encode(stream.GetBytes());

    std::string text = "// Written by tools/make-replacement-character: the VOD container of the monogram\n"
                       "// letters' replacement character, " +
                       std::to_string(stream.GetBytes().size()) +
                       " bytes, as Base64 text. Do not edit.\n"
                       "#include \"Monogramming/Transforms/ShapeListData.h\"\n\n"
                       "const std::string MonoTransforms::replaceCharsVOD_base64 = R\"(\n";
    for (size_t at = 0; at < base64.size(); at += kLineLength)
        text += base64.substr(at, kLineLength) + "\n";
    text += ")\";\n";
    if (!QorPlatform::Foundation::WriteFileAtomically(argv[1], text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
