/*
 * Tests the reading of embroidery shape lists from JSON, given either as a string or as a stream
 * with a number line in front. The shared input is a table of valid settings, one entry per type
 * name. Helpers fill in its points, wrap the result in a numbered document, read that into a
 * CShapeList and return the typed object for field checks. Many tests break one key, count or
 * point list by text replacement, so they depend on the exact spelling of the fixture strings.
 * Later tests nest wrappers up to the parser's depth cap, compare read objects with ones built in
 * code and with jq output, and stitch a design of every fixture.
 */
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListJson.h"
#include "CanFileManager/ShapeListJsonValues.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonPath.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace ShapeListObjects;
using QorSoftware::ColourData;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::CommonTypes::PointI;

namespace {

// One object member: the type name and the settings members.
std::string Obj(const std::string& type, const std::string& body) { return "\"" + type + "\":{" + body + "}"; }

// A design of the objects, numbered from 0, with the given count.
std::string Doc(const std::vector<std::string>& objects, const std::string& count)
{
    // The count is text of its own, apart from the number of objects, so a test can make the two
    // disagree. Two objects with the count "5" give {"count":"5","0":{..},"1":{..}}. Numbers are
    // written as JSON strings here, as in the fixtures.
    std::string text = "{\"count\":\"" + count + "\"";
    for (size_t i = 0; i < objects.size(); ++i)
        text += ",\"" + std::to_string(i) + "\":{" + objects[i] + "}";
    return text + "}";
}

std::string Doc(const std::vector<std::string>& objects) { return Doc(objects, std::to_string(objects.size())); }

// The colours text is a list of colour and length pairs: the default "255,1;" reads back as
// colours[0] = 255 and lengths[0] = 1. The result is a member with its name and no braces around
// it, so it can be joined to other members with a comma.
std::string ColourNode(const std::string& name, const std::string& colours = "255,1;")
{
    return "\"" + name +
           "\":{\"manufacturerName\":\"Qor\",\"serialNumber\":\"1001\",\"nickName\":\"Red\","
           "\"materialType\":\"2\",\"threadWeight\":\"3\",\"blend\":\"0\",\"colours\":\"" +
           colours + "\"}";
}

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty: it would be found
    // at every position and the loop would not end. Without a match the text comes back unchanged
    // and nothing reports it, which is why several tests first assert that the text is there.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Each record is x, y and a point type, where 1 is a corner. The four points, without their types,
// must equal Square(), and they allow the start and end indices 0 to 3 that the area fixtures use.
const char* const kSquare = "0,0,1;100,0,1;100,100,1;0,100,1;";
// Two rungs of a corner-flag column.
const char* const kColumn = "0,0,1;0,40,1;100,0,1;100,40,1;";

// Settings of one object per class the form reads; "@P@" stands for its point list.
struct Fixture {
    // The member name in the JSON, which need not be the only one for its type: SMotifLine and
    // SMotifRunningStitch both read to MotifLine, and SSatinLine and SSatinBorder both read to
    // SatinLine.
    const char* type;
    ObjectTypes expected;
    // Members without the surrounding braces, which Obj adds. The "@P@" slot can occur more than
    // once: the SArea body has it in its fill and in its line, and both then get the same points.
    std::string body;
    const char* points;
};

std::string FillBody()
{
    // The holes are numbered 0 and 2 on purpose for the tests that expect the reading to stop at
    // the gap. Other tests search this text for the empty densityMarkers member, for isGradient
    // directly followed by isMultiColour, and for the whole hole member, so a change of spelling
    // or order here must be made there too.
    return R"("pointData":{"outline":"@P@","hole":{"0":"40,40,1;60,40,1;60,60,1;","2":"1,1,1;2,2,1;3,1,1;"}},)"
           R"("startIndex":"2","endIndex":"3","angle":"45","compensation":"4",)"
           R"("densityMarkers":{"count":"0"},"isGradient":"0","isMultiColour":"0","overallDensity":"6",)"
           R"("pattern":"9","underlay":"2","tileBitmapPoint":"7,8;")";
}

std::string MotifLineBody()
{
    // Serves both motif line names. BuiltInCode repeats these values for an object made without
    // JSON, so a value changed here must be changed there as well.
    return R"("pointData":{"outline":"@P@"},"fitToLine":"1","motifHeight":"50","isSingleRun":"0","kerning":"1",)"
           R"("minimumGap":"3","mirror":"1","motifId":"580","reverse":"1","stitchLength":"22","motifWidth":"70")";
}

std::string WaveFillBody()
{
    // The count of 2 matches the two wave lines given, and the tests replace the second line and
    // the count by their exact text. The switches mirror, regeneratePts and useMotif are 1, while
    // flip and randomize are 0; BuiltInCode states the same choice as a set of flags.
    return R"("pointData":{"outline":"@P@","hole":{"0":"40,40,1;60,40,1;60,60,1;","2":"1,1,1;2,2,1;3,1,1;"}},)"
           R"("startIndex":"1","endIndex":"2","vadadAderLines":{"count":"2","0":"0,10,1;100,10,1;",)"
           R"("1":"0,90,1;100,90,1;"},"density":"25","fillPattern":"40","flip":"0","mirror":"1",)"
           R"("motifFitToLine":"1","motifHeight":"60","motifIsSingleRun":"0","motifKerning":"1",)"
           R"("motifMinimumGap":"4","motifMirror":"1","motifPatternNumber":"590","motifReverse":"1",)"
           R"("motifStitchLength":"30","motifWidth":"65","randomize":"0","regeneratePts":"1","smooth":"2",)"
           R"("stitchLength":"28","useMotif":"1")";
}

std::string SatinLineBody() { return R"("pointData":{"outline":"@P@"},"width":"55","underlay":"0","density":"6")"; }

std::string MarkerNode()
{
    // Unlike the settings bodies this node has its own braces, since it is placed directly behind
    // an index such as "0":. The same string is used to build the fixture and to find the marker
    // again when a test replaces or removes it.
    return R"({"halfWayPosition":"0.25","position":"0.5","singleColDensity":"3",)" + ColourNode("multiColThread") + "}";
}

std::string SpecialityBody()
{
    // A gradient that is not multi-coloured gives density mode 1. The densityMarkers member stands
    // last, so a test can cut it out together with the comma before it and still have valid JSON.
    return R"("pointData":{"outline":"@P@"},"startIndex":"0","endIndex":"2","fillStyle":"1","isSingleRun":"0",)"
           R"("stitchLength":"18","singleDensity":"25","stitchRunType":"2","radialPoint":"30,40;","isGradient":"1",)"
           R"("isMultiColour":"0","overallDensity":"7","curveLine":"0","spacing":"45","motifId":"600",)"
           R"("motifReverse":"1","motifMirror":"0","motifKerning":"1","motifFitToLine":"1","motifMinimumGap":"2",)"
           R"("motifWidth":"70","motifHeight":"60","shapeId":"12","shapeUseMotif":"1",)"
           R"("densityMarkers":{"count":"1","0":)" +
           MarkerNode() + "}";
}

std::vector<Fixture> Fixtures()
{
    // Settings shared by the circle column, the column stitch and the curved column. Their rows
    // add the point data with a leading comma, each under the point group name of its type.
    const std::string circle = R"("density":"5","compensation":"2","patternNumber":"7")";
    return {
        {"SAlignment", ObjectTypes::Alignment, R"("type":"3","pointData":{"single":"@P@"})", "5,6;"},
        {"SStopStitch", ObjectTypes::StopStitch, R"("pointData":{"single":"@P@"})", "5,6;"},
        {"SColourStitch", ObjectTypes::ColourStitch, ColourNode("colourData") + R"(,"pointData":{"single":"@P@"})",
         "5,6;"},
        {"SJumpStitch", ObjectTypes::JumpStitch, R"("pointData":{"outline":"@P@"})", "0,0,0;100,50,0;"},
        {"SNormalStitch", ObjectTypes::NormalStitch, R"("pointData":{"outline":"@P@"},"stitchLength":"35")",
         "1,2;3,4;"},
        {"_Legacy_SCircleStitch", ObjectTypes::LegacyCircleStitch,
         R"("stitchLength":"25","pointData":{"circle":"@P@"})", "10,10;40,10;"},
        {"_Legacy_SCircleColumn", ObjectTypes::LegacyCircleColumn, circle + R"(,"pointData":{"circle":"@P@"})",
         "1,1;2,2;3,3;"},
        {"_Legacy_SColumnStitch", ObjectTypes::LegacyColumnStitch, circle + R"(,"pointData":{"outline":"@P@"})",
         "0,0;0,20;50,0;50,20;"},
        {"_Legacy_SCurvedColumn", ObjectTypes::LegacyCurvedColumn, circle + R"(,"pointData":{"column":"@P@"})",
         "0,0;0,20;10,0;10,20;20,0;20,20;30,0;30,20;"},
        {"_Legacy_SCurvedFeather", ObjectTypes::LegacyCurvedFeather,
         R"("density":"5","stitchLength":"33","pointData":{"column":"@P@"})",
         "0,0;0,20;10,0;10,20;20,0;20,20;30,0;30,20;"},
        {"_Legacy_SCurvedFeatherOneSide", ObjectTypes::LegacyCurvedFeatherOneSide,
         R"("density":"5","side":"1","stitchLength":"33","pointData":{"column":"@P@"})",
         "0,0;0,20;10,0;10,20;20,0;20,20;30,0;30,20;"},
        {"SRunningStitch", ObjectTypes::RunningStitch,
         R"("pointData":{"outline":"@P@"},"stitchLength":"31","cutworkLeaveTabs":"0",)"
         R"("cutworkTabDistance":"120","cutworkType":"1","isCutworkNeedle":"1")",
         "0,0,1;100,0,0;100,100,1;"},
        {"SDoubleStitch", ObjectTypes::DoubleStitch, R"("pointData":{"outline":"@P@"},"stitchLength":"32")",
         "0,0,1;100,0,0;100,100,1;"},
        {"SDoubleStitchZZR", ObjectTypes::DoubleStitchZZR,
         R"("pointData":{"outline":"@P@"},"stitchLength":"32","isLinkingStitch":"0","zigzagWidth":"9")",
         "0,0,1;100,0,0;100,100,1;"},
        {"STripleStitch", ObjectTypes::TripleStitch, R"("pointData":{"outline":"@P@"},"stitchLength":"33")",
         "0,0,1;100,0,0;100,100,1;"},
        {"SFillStitch", ObjectTypes::FillStitch, FillBody(), kSquare},
        {"SMotifFill", ObjectTypes::MotifFill,
         R"("pointData":{"outline":"@P@"},"startIndex":"1","endIndex":"2","angle":"30","centreOnMotif":"1",)"
         R"("gapHeight":"3","gapWidth":"4","isTripleRun":"1","offsetWidth":"5","offsetHeight":"6",)"
         R"("stitchLength":"25","usingMotif2":"0",)"
         R"("motifs":{"0":{"motifId":"600","width":"90","height":"70","bReverse":"1","bMirror":"0"},)"
         R"("1":{"motifId":"601","width":"91","height":"71","bReverse":"0","bMirror":"1"}})",
         kSquare},
        {"SCrosshatchFill", ObjectTypes::CrosshatchFill,
         R"("pointData":{"outline":"@P@"},"startIndex":"0","endIndex":"2","angles":"30;",)"
         R"("gap":"40","innerStitchLength":"25","stitchType":"2","zigzagWidth":"8")",
         kSquare},
        {"SEchoFill", ObjectTypes::EchoFill,
         R"("pointData":{"outline":"@P@"},"startIndex":"0","endIndex":"1","gap":"44","echoCount":"3",)"
         R"("echoStyle":"1","echoDirection":"2","stitchType":"1","stitchLength":"17")",
         kSquare},
        {"SSatinArea", ObjectTypes::SatinArea,
         R"("pointData":{"outline":"@P@"},"density":"6","patternNumber":"0","compensation":"3",)"
         R"("startIndex":"0","endIndex":"2","directionLines":{"count":"1","0":"0.5,2.5"},)"
         R"("edgeWalkUnderlay":"1","stitchLength":"22","zigZagUnderlay":"0")",
         kSquare},
        {"SArea", ObjectTypes::Area,
         R"("fill":{"SFillStitch":{)" + FillBody() + R"(}},"line":{"SRunningStitch":{"pointData":{"outline":"@P@"},)"
             R"("stitchLength":"31","cutworkLeaveTabs":"0","cutworkTabDistance":"120","cutworkType":"1",)"
             R"("isCutworkNeedle":"1"}},"hasFill":"1","hasLine":"0","hasColourForLine":"1",)" +
             ColourNode("colourForLine") +
             R"(,"applique":"258","emboss":{"count":"2","0":"0,0,1;50,50,1;","1":"10,0,1;10,90,1;"})",
         kSquare},
        {"SContinuousSatin", ObjectTypes::ContinuousSatin,
         R"("pointData":{"column":"@P@"},"compensation":"10","density":"6","edgewalkUnderlay":"1",)"
         R"("patternNumber":"3","zigzagUnderlay":"0")",
         kColumn},
        {"SFeatheredSatin", ObjectTypes::FeatheredSatin,
         R"("pointData":{"column":"@P@"},"density":"12","featherSide":"1","stitchLength":"250")", kColumn},
        {"SRichelieuBars", ObjectTypes::RichelieuBars,
         R"("pointData":{"column":"@P@"},"satinWidth":"25","satinDensity":"5","type":"1","minGapSize":"70",)"
         R"("barCount":"4","includeFirstLastBar":"0","edgeWalkUnderlay":"0","additionalDZRUnderlay":"1",)"
         R"("withLinkStitchUnderlay":"0")",
         kColumn},
        {"STaperedMotifs", ObjectTypes::TaperedMotifs,
         R"("pointData":{"outline":"@P@"},"motifId":"580","motifReverse":"1","motifMirror":"0","createType":"1",)"
         R"("minGapSize":"5","motifCount":"7","proportional":"0","stitchLength":"55","tripleStitch":"1",)"
         R"("fitToLine":"1","fixedWidth":"140")",
         kColumn},
        {"SMotifLine", ObjectTypes::MotifLine, MotifLineBody(), "0,0,1;100,0,0;100,100,1;"},
        {"SMotifRunningStitch", ObjectTypes::MotifLine, MotifLineBody(), "0,0,1;100,0,0;100,100,1;"},
        {"SVadadAderFill", ObjectTypes::VadadAderFill, WaveFillBody(), kSquare},
        {"SSatinLine", ObjectTypes::SatinLine, SatinLineBody(), "0,0,1;100,0,0;100,100,1;"},
        {"SSatinBorder", ObjectTypes::SatinLine, SatinLineBody(), "0,0,1;100,0,0;100,100,1;"},
        {"SSpecialityFill", ObjectTypes::SpecialityFill, SpecialityBody(), kSquare},
        {"SContinuousSatinLike", ObjectTypes::ContinuousSatinLike,
         R"("satin":{"SFeatheredSatin":{"pointData":{"column":"@P@"},"density":"12","featherSide":"1",)"
         R"("stitchLength":"250"}},"emboss":{"count":"2","0":"10,0,1;10,40,1;","1":"50,0,1;50,40,1;"})",
         kColumn},
    };
}

std::string FixtureObject(const Fixture& f, const std::string& points)
{
    return Obj(f.type, Replace(f.body, "@P@", points));
}

// The single object a document of one fixture-like object reads to.
template <class T>
std::shared_ptr<T> ReadOne(const std::string& type, const std::string& body)
{
    // The returned pointer shares ownership, so the object outlives this local list. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value. A wrong object
    // count and a wrong type both give null, so callers must assert the pointer before they use
    // it.
    CShapeList list;
    EXPECT_TRUE(list.ReadFromJson(Doc({Obj(type, body)})));
    EXPECT_EQ(list.size(), 1u) << type;
    if (list.size() != 1)
        return nullptr;
    auto object = std::dynamic_pointer_cast<T>(list.entries().front()->object);
    EXPECT_NE(object, nullptr) << type;
    return object;
}

Fixture FixtureOf(const std::string& type)
{
    // Fixtures() builds a new vector on each call, which lives only as long as this loop, so the
    // match is returned by value. An unknown name throws and thereby fails the test that asked for
    // it.
    for (const auto& f : Fixtures())
        if (type == f.type)
            return f;
    throw std::logic_error("no fixture " + type);
}

template <class T>
std::shared_ptr<T> ReadFixture(const std::string& type)
{
    const Fixture f = FixtureOf(type);
    return ReadOne<T>(f.type, Replace(f.body, "@P@", f.points));
}

std::vector<PointI> OutlineOf(const MyObjectWithHoles& o)
{
    // A missing shape or outline gives an empty list, so a comparison with the expected points
    // fails in the normal way instead of following a null pointer.
    return o.Shape() && o.Shape()->outline ? o.Shape()->outline->points : std::vector<PointI>{};
}

std::vector<PointI> Square() { return {{0, 0}, {100, 0}, {100, 100}, {0, 100}}; }

std::vector<ObjectTypes> TypesOf(const CShapeList& list)
{
    std::vector<ObjectTypes> types;
    for (const auto& e : list.entries())
        types.push_back(e->object->ObjectName());
    return types;
}

std::string StreamBytes(const std::string& numberLine, const std::string& json)
{
    // The number is passed as text so that tests can put signs, letters or thousands of digits
    // into the line.
    return "CanJsonBytes=" + numberLine + "\n" + json;
}

bool ReadStream(CShapeList& list, const std::string& bytes)
{
    BufferStreamRO in(bytes.data(), bytes.size());
    return list.ReadFromJson(in);
}

} // namespace

TEST(ShapeListJsonValues, NumberListsCloseRecordsAtThreeNumbersOrASemicolon)
{
    using R = std::array<int32_t, 3>;
    // A comma or semicolon ends a number, and a record closes at its third number or at a
    // semicolon, with zeros for what is missing. "1,2,3;" gives one record, since the semicolon
    // after the third number closes that same record. Text after the last separator is dropped:
    // "10,20" keeps the 10 and loses the 20, and "7" gives nothing. A lone semicolon gives a
    // record of zeros, letters read as 0, and numbers too large for 32 bits stop at the limits.
    const struct {
        const char* text;
        std::vector<R> records;
    } cases[] = {
        {"1,2;3,4;", {{1, 2, 0}, {3, 4, 0}}},
        {"1,2,3,4,5,6,", {{1, 2, 3}, {4, 5, 6}}},
        {"1,2,3;4,5,6;", {{1, 2, 3}, {4, 5, 6}}},
        {"10,20", {{10, 0, 0}}},
        {"", {}},
        {"7", {}},
        {";", {{0, 0, 0}}},
        {" -5 ,+7x,;", {{-5, 7, 0}}},
        {"a,b;", {{0, 0, 0}}},
        {"99999999999,-99999999999;", {{2147483647, -2147483648, 0}}},
        {"1;2;3", {{1, 0, 0}, {2, 0, 0}}},
    };
    for (const auto& c : cases) {
        VN16 list;
        GetIntArray(c.text, list);
        EXPECT_EQ(list.records, c.records) << c.text;
    }
    // A second call adds to the list instead of replacing it, so three records come out of the two
    // calls. The third number of a record becomes its point type by a plain cast, 0 where it was
    // missing, as in "7,8;". Asking for a position beyond the three numbers gives one 0 per
    // record.
    VN16 list;
    GetIntArray("1,2,3;4,5,6;", list);
    GetIntArray("7,8;", list);
    EXPECT_EQ(list.PointsOf(), (std::vector<PointI>{{1, 2}, {4, 5}, {7, 8}}));
    EXPECT_EQ(list.CornersOf(), (std::vector<ECurvePointType>{ECurvePointType(3), ECurvePointType(6),
                                                              ECurvePointType(0)}));
    EXPECT_EQ(list.VectorOfNths(1), (std::vector<int32_t>{2, 5, 8}));
    EXPECT_EQ(list.VectorOfNths(9), (std::vector<int32_t>{0, 0, 0}));
}

TEST(ShapeListJsonValues, ColourRecordFromTheColourNode)
{
    // The name of 50 letters is longer than the record's field. The expected 39 letters are read
    // up to the terminator, so the cut must leave room for it.
    const std::string longName(50, 'm');
    const auto root = QorSoftware::Json::Parse(
        "{\"c\":{\"manufacturerName\":\"" + longName +
        "\",\"serialNumber\":\"12345678901234567\",\"nickName\":\"Caf\\u00e9 \xe2\x82\xac \xe6\xbc\xa2\","
        "\"materialType\":\"4\",\"threadWeight\":\"6\",\"blend\":\"2\","
        "\"colours\":\"1,2;3,4;5,6;7,8;9,10;11,12;13,14;15,16;17,18;19,20;21,22;23,24;\"}}");
    const ColourData c = GetColourData(root["c"]);
    EXPECT_EQ(std::string(c.manufacturer), std::string(39, 'm'));
    // The serial number of 17 digits is cut to the 14 that fill this field completely. No
    // terminator is left, so the comparison must use the size of the field and not treat it as a C
    // string.
    EXPECT_EQ(std::string(c.code, sizeof c.code), "12345678901234");
    // The name is stored in the Windows-1252 code page and not as UTF-8: the accented e becomes
    // the byte E9, the euro sign becomes 80, and the Chinese character, which that code page
    // lacks, becomes a question mark.
    EXPECT_STREQ(c.name, "Caf\xe9 \x80 ?");
    EXPECT_EQ(c.materialType, 4u);
    EXPECT_EQ(c.weightIndex, 6u);
    EXPECT_EQ(c.blended, 1);
    // Twelve pairs are given and the record holds ten, so the last two are dropped. Index 9 is the
    // pair "19,20", which shows that the cut comes at the end of the list. The "blend" of 2 just
    // above is stored as 1, so it is kept as a yes or no.
    EXPECT_EQ(c.colourCount, 10u);
    EXPECT_EQ(c.colours[9], 19u);
    EXPECT_EQ(c.lengths[9], 20u);

    // Members that are present but empty are accepted and read as zero or as no colours. Only a
    // member that is absent makes the reader throw, as the last part of this test checks.
    const ColourData none = GetColourData(QorSoftware::Json::Parse(
        R"({"manufacturerName":"","serialNumber":"","nickName":"","materialType":"","threadWeight":"","blend":"",)"
        R"("colours":""})"));
    EXPECT_EQ(none.colourCount, 0u);
    EXPECT_EQ(none.lengths[0], 0u);
    // The key/value dump's nested form of the colours is no list.
    const ColourData nested = GetColourData(QorSoftware::Json::Parse(
        R"({"manufacturerName":"","serialNumber":"","nickName":"","materialType":"","threadWeight":"","blend":"",)"
        R"("colours":{"count":"1","0":{"colour":"255","length":"1"}}})"));
    EXPECT_EQ(nested.colourCount, 0u);

    // Written as try and catch because the message counts too: it must name the first member not
    // found, serialNumber, as manufacturerName is given.
    try {
        GetColourData(QorSoftware::Json::Parse(R"({"manufacturerName":"x"})"));
        FAIL() << "a colour node without its members must throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("serialNumber"), std::string::npos) << e.what();
    }
}

TEST(ShapeListJson, EveryFixtureReadsToItsType)
{
    const auto all = Fixtures();
    std::vector<std::string> objects;
    std::vector<ObjectTypes> expected;
    for (const auto& f : all) {
        objects.push_back(FixtureObject(f, f.points));
        expected.push_back(f.expected);
    }
    // All fixtures go into one document, each under its row number. Comparing the whole list of
    // types also checks the order, and it shows a row that gave no object, because the types after
    // it would move up.
    CShapeList list;
    EXPECT_TRUE(list.ReadFromJson(Doc(objects)));
    EXPECT_EQ(TypesOf(list), expected);
}

TEST(ShapeListJson, EveryKeyButTheOptionalOnesIsRequired)
{
    // The tested object stands between two stops. If its missing key ends the reading, only the
    // first stop is in the list; if the object were merely skipped, both would be.
    const std::string stop = Obj("SStopStitch", R"("pointData":{"single":"2,2;"})");
    for (const auto& f : Fixtures()) {
        const std::string body = Replace(f.body, "@P@", f.points);
        const auto settings = QorSoftware::Json::Parse("{" + body + "}");
        // The key is renamed, not removed, so the text stays valid JSON without any care for
        // commas. The pattern includes both quotes and the colon, so renaming "density": leaves
        // "singleDensity": alone. Keys that may be absent are passed over, as their loss does not
        // fail the object.
        for (const std::string& key : QorSoftware::Json::OldAPI::GetKids(settings)) {
            // "isMultiColour" is read only for a gradient, which the fixture is not.
            if (key == "angles" || key == "emboss" || key == "isMultiColour" || key == "vadadAderLines" ||
                (key == "densityMarkers" && std::string(f.type) == "SSpecialityFill"))
                continue;
            CShapeList list;
            // The call still returns true when a key is missing. The failure shows only in the
            // number of objects that reached the list.
            EXPECT_TRUE(list.ReadFromJson(
                Doc({stop, Obj(f.type, Replace(body, "\"" + key + "\":", "\"" + key + "_\":")), stop})));
            // A wrapper without its "satin" is no object, and the reading goes on.
            EXPECT_EQ(list.size(), key == "satin" ? 2u : 1u) << f.type << " without " << key;
        }
    }
}

TEST(ShapeListJson, MalformedPointListsNeverBreakAnObject)
{
    // The lists cover no points, an unfinished number, empty records, point types outside the
    // known range, letters, coordinates at both ends of the 32-bit range, and one point repeated
    // many times.
    const char* const lists[] = {"",          "7",          ";;;;;;;;",          "1,2,-7;3,4,99;5,6,2;7,8,5;",
                                 "2,2,2;",    "a,b,c,d,e,", "2147483647,-2147483648,1;-2147483648,2147483647,1;",
                                 "0,0,3;1,1,2;2,2,4;3,3,2;", "1,1,1;1,1,1;1,1,1;1,1,1;1,1,1;1,1,1;1,1,1;1,1,1;"};
    for (const auto& f : Fixtures())
        for (const char* points : lists) {
            CShapeList list;
            // Whether such points still give an object depends on the type, so the test asks only
            // that the call succeeds and adds at most one object.
            EXPECT_TRUE(list.ReadFromJson(Doc({FixtureObject(f, points)}))) << f.type << " " << points;
            EXPECT_LE(list.size(), 1u);
        }
}

TEST(ShapeListJson, FixedPointGroupsTakeTheirPointsOnlyAtTheirSize)
{
    auto jump = ReadFixture<SJumpStitch>("SJumpStitch");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->start, (PointI{0, 0}));
    EXPECT_EQ(jump->end, (PointI{100, 50}));

    // Three points for an object that takes exactly two: the object is still made, but none of the
    // points is used and both ends stay at 0,0. The first two points are not taken as a best
    // guess.
    jump = ReadOne<SJumpStitch>("SJumpStitch", R"("pointData":{"outline":"1,2;3,4;5,6;"})");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->start, (PointI{0, 0}));
    EXPECT_EQ(jump->end, (PointI{0, 0}));

    const auto alignment = ReadFixture<SAlignment>("SAlignment");
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->alignmentType, SAlignment::AlignmentType::eBottomLeft);
    EXPECT_EQ(alignment->point, (PointI{5, 6}));

    const auto stop = ReadFixture<SStopStitch>("SStopStitch");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->point, (PointI{5, 6}));

    const auto colour = ReadFixture<SColourStitch>("SColourStitch");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->point, (PointI{5, 6}));
    const ColourData cd = colour->GetColourData();
    EXPECT_STREQ(cd.name, "Red");
    EXPECT_EQ(cd.colours[0], 255u);

    const auto normal = ReadFixture<SNormalStitch>("SNormalStitch");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->start, (PointI{1, 2}));
    EXPECT_EQ(normal->end, (PointI{3, 4}));
    EXPECT_EQ(normal->stitchLength, 35);

    const auto circle = ReadFixture<_Legacy_SCircleStitch>("_Legacy_SCircleStitch");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->stitchLength, 25u);
    // "circle.0" is p1 and "circle.1" is p0.
    EXPECT_EQ(circle->p1, (PointI{10, 10}));
    EXPECT_EQ(circle->p0, (PointI{40, 10}));

    const auto ring = ReadFixture<_Legacy_SCircleColumn>("_Legacy_SCircleColumn");
    ASSERT_TRUE(ring);
    // The points "1,1;2,2;3,3;" go to p1, p2 and p0 in this order, so p0 takes the last point here
    // as it does in the circle stitch.
    EXPECT_EQ(ring->p1, (PointI{1, 1}));
    EXPECT_EQ(ring->p2, (PointI{2, 2}));
    EXPECT_EQ(ring->p0, (PointI{3, 3}));
    EXPECT_EQ(ring->density, 5u);
    EXPECT_EQ(ring->compensation, 2u);
    EXPECT_EQ(ring->patternNumber, 7u);

    const auto column = ReadFixture<_Legacy_SColumnStitch>("_Legacy_SColumnStitch");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->Points().points, (std::vector<PointI>{{0, 0}, {0, 20}, {50, 0}, {50, 20}}));
    EXPECT_EQ(column->patternNumber, 7u);

    const auto curved = ReadFixture<_Legacy_SCurvedColumn>("_Legacy_SCurvedColumn");
    ASSERT_TRUE(curved);
    EXPECT_EQ(curved->Points().points.at(7), (PointI{30, 20}));
    EXPECT_EQ(curved->density, 5u);

    const auto feather = ReadFixture<_Legacy_SCurvedFeather>("_Legacy_SCurvedFeather");
    ASSERT_TRUE(feather);
    EXPECT_EQ(feather->Points().points.at(5), (PointI{20, 20}));
    EXPECT_EQ(feather->stitchLength, 33u);

    const auto oneSide = ReadFixture<_Legacy_SCurvedFeatherOneSide>("_Legacy_SCurvedFeatherOneSide");
    ASSERT_TRUE(oneSide);
    EXPECT_EQ(oneSide->side, 1);
    EXPECT_EQ(oneSide->stitchLength, 33u);
    EXPECT_EQ(oneSide->Points().points.at(1), (PointI{0, 20}));
}

TEST(ShapeListJson, LineObjectsTakeTheirPointsAndSettings)
{
    const std::vector<PointI> points{{0, 0}, {100, 0}, {100, 100}};
    const auto running = ReadFixture<SRunningStitch>("SRunningStitch");
    ASSERT_TRUE(running);
    EXPECT_EQ(running->Store().points, points);
    EXPECT_EQ(running->stitchLength, 31u);
    EXPECT_FALSE(running->cutworkLeaveTabs);
    EXPECT_EQ(running->cutworkTabDistance, 120);
    EXPECT_EQ(running->cutworkType, 1);
    EXPECT_TRUE(running->isCutworkNeedle);

    const auto doubled = ReadFixture<SDoubleStitch>("SDoubleStitch");
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->Store().points, points);
    EXPECT_EQ(doubled->stitchLength, 32u);

    const auto zzr = ReadFixture<SDoubleStitchZZR>("SDoubleStitchZZR");
    ASSERT_TRUE(zzr);
    EXPECT_EQ(zzr->isLinkingStitch, 0u);
    EXPECT_EQ(zzr->zigzagWidth, 9u);
    EXPECT_EQ(zzr->stitchLength, 32u);

    const auto triple = ReadFixture<STripleStitch>("STripleStitch");
    ASSERT_TRUE(triple);
    EXPECT_EQ(triple->Store().points, points);
    // The second record of the fixture is "100,0,0", and its last number, 0, makes the point a
    // curve point. The points around it end in 1 and are corners.
    EXPECT_EQ(triple->Store().types[1], ECurvePointType::CurvePoint);
    EXPECT_EQ(triple->stitchLength, 33u);
}

TEST(ShapeListJson, PatternFillReadsShapeSettingsAndDensityData)
{
    const auto fill = ReadFixture<SFillStitch>("SFillStitch");
    ASSERT_TRUE(fill);
    EXPECT_EQ(OutlineOf(*fill), Square());
    EXPECT_EQ(fill->GetStartIndex(), 2);
    EXPECT_EQ(fill->GetEndIndex(), 3);
    // Hole 2 is not read: hole 1 is missing.
    ASSERT_EQ(fill->Shape()->holes.size(), 1u);
    EXPECT_EQ(fill->Shape()->holes[0].points, (std::vector<PointI>{{40, 40}, {60, 40}, {60, 60}}));
    EXPECT_EQ(fill->angle, 45);
    EXPECT_EQ(fill->compensation, 4u);
    EXPECT_EQ(fill->pattern, 9u);
    EXPECT_EQ(fill->underlay, 2u);
    EXPECT_EQ(fill->tileBitmapPoint, (PointI{7, 8}));
    EXPECT_EQ(fill->densityData.baseDensity, 6);
    EXPECT_TRUE(fill->densityData.markers.empty());

    // Two markers that differ in each value checked below, so a reader that mixed them up would be
    // seen. The second one leaves the thread at the default colour.
    const std::string markers =
        R"("densityMarkers":{"count":"2","0":{"halfWayPosition":"0.25","position":"0.5","singleColDensity":"1.5",)" +
        ColourNode("multiColThread", "16711680,1;") +
        R"(},"1":{"halfWayPosition":"0","position":"1","singleColDensity":"3",)" + ColourNode("multiColThread") +
        "}}";
    // Without a gradient the mode is 0 whatever isMultiColour says. With one it is 1, or 2 when
    // multi-coloured. Any number other than 0 counts as yes, so "7" and "-1" together give mode 2.
    const struct {
        const char* isGradient;
        const char* isMultiColour;
        int32_t mode;
    } modes[] = {{"0", "1", 0}, {"1", "0", 1}, {"1", "1", 2}, {"7", "-1", 2}};
    for (const auto& m : modes) {
        // The points and the markers go in first, then both switches are replaced as one piece of
        // text. This works only while they stand next to each other in FillBody, in this order.
        std::string body = Replace(Replace(FillBody(), "@P@", kSquare), R"("densityMarkers":{"count":"0"})", markers);
        body = Replace(body, R"("isGradient":"0","isMultiColour":"0")",
                       std::string(R"("isGradient":")") + m.isGradient + R"(","isMultiColour":")" + m.isMultiColour +
                           "\"");
        const auto f = ReadOne<SFillStitch>("SFillStitch", body);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->densityData.mode, m.mode) << m.isGradient << m.isMultiColour;
        // Both markers are expected in mode 0 as well, where a single density applies: the markers
        // are read whatever the mode is.
        ASSERT_EQ(f->densityData.markers.size(), 2u);
        EXPECT_FLOAT_EQ(f->densityData.markers[0].halfway, 0.25f);
        EXPECT_FLOAT_EQ(f->densityData.markers[0].position, 0.5f);
        EXPECT_FLOAT_EQ(f->densityData.markers[0].density, 1.5f);
        // The marker holds its thread in another form than the colour record, so it is converted
        // back before the colour is compared with the one in the JSON.
        ColourData thread = QorSoftware::Qh4::ConvertEmbThreadToColourData(f->densityData.markers[0].thread);
        EXPECT_EQ(thread.colours[0], 16711680u);
        EXPECT_FLOAT_EQ(f->densityData.markers[1].density, 3.0f);
    }
}

// A negative count once asked the marker list for about 4 G markers.
TEST(ShapeListJson, DensityMarkerCountBeyondTheRecordFailsTheObject)
{
    const std::string marker = R"({"halfWayPosition":"0","position":"0","singleColDensity":"1",)" +
                               ColourNode("multiColThread") + "}";
    for (const std::string& markers : std::vector<std::string>{
             R"("densityMarkers":{"count":"-1"})", R"("densityMarkers":{"count":"-2147483648","0":)" + marker + "}",
             R"("densityMarkers":{"count":"100","0":)" + marker + R"(,"1":)" + marker + "}",
             std::string(R"("densityMarkers":{"count":"50"})")}) {
        // The fill with the bad count stands between two stops. Only the first stop may come out,
        // which shows that the count fails the fill and also ends the reading there.
        const std::string fill =
            Obj("SFillStitch", Replace(Replace(FillBody(), "@P@", kSquare), R"("densityMarkers":{"count":"0"})",
                                       markers));
        CShapeList list;
        EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SStopStitch", R"("pointData":{"single":"1,1;"})"), fill,
                                           Obj("SStopStitch", R"("pointData":{"single":"2,2;"})")})))
            << markers;
        EXPECT_EQ(TypesOf(list), std::vector<ObjectTypes>{ObjectTypes::StopStitch}) << markers;
    }
    // A count below the markers present keeps that many.
    const std::string two = R"("densityMarkers":{"count":"1","0":)" + marker + R"(,"1":)" + marker + "}";
    const auto f = ReadOne<SFillStitch>(
        "SFillStitch", Replace(Replace(FillBody(), "@P@", kSquare), R"("densityMarkers":{"count":"0"})", two));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->densityData.markers.size(), 1u);
}

TEST(ShapeListJson, MissingDensityMarkersKeepTheirValues)
{
    // Marker 1 alone is given: marker 0 keeps the fill's own, marker 2 is a default one.
    const std::string markers = R"("densityMarkers":{"count":"3","1":)" + MarkerNode() + "}";
    // Swaps the fixture's single marker at index 0 for a count of 3 with only index 1 given. A
    // count above the number of markers present is thus accepted here, while the much larger
    // counts of the previous test are refused.
    const std::string body = Replace(Replace(SpecialityBody(), "@P@", kSquare),
                                     R"("densityMarkers":{"count":"1","0":)" + MarkerNode() + "}", markers);
    // Makes sure the replacement took place. Had the searched text not matched, the body would
    // still hold the old marker and the checks below would test the wrong input.
    ASSERT_NE(body.find(markers), std::string::npos);
    const auto o = ReadOne<SSpecialityFill>("SSpecialityFill", body);
    ASSERT_TRUE(o);
    Properties::FillDensityData2 own, read;
    // The expected values come from a newly constructed fill, not from fixed numbers, so the test
    // holds when the class defaults change. Where that fill has too few markers of its own, a
    // default marker is the expected one.
    SSpecialityFill().GetSpiralDensityData(own);
    o->GetSpiralDensityData(read);
    ASSERT_EQ(read.markers.size(), 3u);
    const Properties::FillDensityMarker fresh;
    const Properties::FillDensityMarker& first = own.markers.empty() ? fresh : own.markers[0];
    EXPECT_EQ(read.markers[0].position, first.position);
    EXPECT_EQ(read.markers[0].density, first.density);
    EXPECT_FLOAT_EQ(read.markers[1].position, 0.5f);
    EXPECT_FLOAT_EQ(read.markers[1].halfway, 0.25f);
    EXPECT_FLOAT_EQ(read.markers[1].density, 3.0f);
    const Properties::FillDensityMarker& third = own.markers.size() > 2 ? own.markers[2] : fresh;
    EXPECT_EQ(read.markers[2].position, third.position);
    EXPECT_EQ(read.markers[2].density, third.density);
}

TEST(ShapeListJson, DecorativeFillsReadTheirSettings)
{
    const auto motif = ReadFixture<SMotifFill>("SMotifFill");
    ASSERT_TRUE(motif);
    EXPECT_EQ(OutlineOf(*motif), Square());
    EXPECT_EQ(motif->GetStartIndex(), 1);
    EXPECT_EQ(motif->GetEndIndex(), 2);
    EXPECT_EQ(motif->angle, 30);
    EXPECT_TRUE(motif->centreOnMotif);
    EXPECT_EQ(motif->gapHeight, 3);
    EXPECT_EQ(motif->gapWidth, 4);
    EXPECT_TRUE(motif->isTripleRun);
    EXPECT_EQ(motif->offsetWidth, 5);
    EXPECT_EQ(motif->offsetHeight, 6);
    EXPECT_EQ(motif->stitchLength, 25u);
    EXPECT_FALSE(motif->usingMotif2);
    // The second motif is read whatever "usingMotif2" says.
    EXPECT_EQ(motif->motifs[0].motifId, 600u);
    EXPECT_EQ(motif->motifs[0].width, 90u);
    EXPECT_EQ(motif->motifs[0].height, 70u);
    EXPECT_TRUE(motif->motifs[0].bReverse);
    EXPECT_EQ(motif->motifs[1].motifId, 601u);
    EXPECT_TRUE(motif->motifs[1].bMirror);

    auto hatch = ReadFixture<SCrosshatchFill>("SCrosshatchFill");
    ASSERT_TRUE(hatch);
    EXPECT_EQ(hatch->angles[0], 30);
    // The list "30;" has just one angle, and the second becomes 0. A list that is present
    // therefore sets both angles, while the removal of the whole key, tested below, leaves both at
    // the constructor's values.
    EXPECT_EQ(hatch->angles[1], 0);
    EXPECT_EQ(hatch->gap, 40u);
    EXPECT_EQ(hatch->stitchLengthInner, 25u);
    EXPECT_EQ(hatch->stitchType, 2u);
    EXPECT_EQ(hatch->zigzagWidth, 8u);
    const Fixture f = FixtureOf("SCrosshatchFill");
    // The removed text includes the comma behind the list, so the rest is still valid JSON. A
    // Replace that did not match would leave 30 as the first angle.
    hatch = ReadOne<SCrosshatchFill>("SCrosshatchFill", Replace(Replace(f.body, "@P@", kSquare), R"("angles":"30;",)", ""));
    ASSERT_TRUE(hatch);
    EXPECT_EQ(hatch->angles[0], SCrosshatchFill().angles[0]);
    EXPECT_EQ(hatch->angles[1], SCrosshatchFill().angles[1]);

    const auto echo = ReadFixture<SEchoFill>("SEchoFill");
    ASSERT_TRUE(echo);
    EXPECT_EQ(OutlineOf(*echo), Square());
    EXPECT_EQ(echo->gap, 44u);
    EXPECT_EQ(echo->echoCount, 3u);
    EXPECT_EQ(echo->echoStyle, 1u);
    EXPECT_EQ(echo->echoDirection, 2u);
    EXPECT_EQ(echo->stitchType, 1u);
    EXPECT_EQ(echo->stitchLength, 17u);
}

// Where the key/value dump spells a setting differently, the dump's spelling is not read.
TEST(ShapeListJson, DumpSpellingsOfRequiredKeysFailTheObject)
{
    // Each row gives the spelling that is read and the one the dump uses. In the last row the
    // first motif moves into flat keys such as "motifs.0.motifId", and "motifs" keeps only its
    // member "1", so motif 0 can no longer be found.
    const struct {
        const char* type;
        std::string reader;
        std::string dump;
    } cases[] = {
        {"SCrosshatchFill", "\"innerStitchLength\"", "\"stitchLengthInner\""},
        {"SArea", "\"applique\"", "\"appliqueMethod\""},
        {"SFillStitch", R"("densityMarkers":{"count":"0"})", R"("densityData":{"markers":{"count":"0"}})"},
        {"SMotifFill", R"("motifs":{"0":{"motifId":"600","width":"90","height":"70","bReverse":"1","bMirror":"0"},)",
         R"("motifs.0.motifId":"600","motifs.0.width":"90","motifs.0.height":"70","motifs.0.bReverse":"1",)"
         R"("motifs.0.bMirror":"0","motifs":{)"},
    };
    for (const auto& c : cases) {
        const Fixture f = FixtureOf(c.type);
        const std::string body = Replace(f.body, "@P@", f.points);
        ASSERT_NE(body.find(c.reader), std::string::npos) << c.type;
        CShapeList list;
        // The document holds the object twice, first as it is and then with the dump's spelling.
        // One object in the list means that the first was read and the second failed, so a wrong
        // body cannot pass for a refused spelling.
        EXPECT_TRUE(list.ReadFromJson(Doc({Obj(c.type, body), Obj(c.type, Replace(body, c.reader, c.dump))})));
        EXPECT_EQ(list.size(), 1u) << c.type << " " << c.dump;
    }
}

TEST(ShapeListJson, SatinAreaReadsDirectionLinesUpToTheFirstMissingOne)
{
    auto satin = ReadFixture<SSatinArea>("SSatinArea");
    ASSERT_TRUE(satin);
    EXPECT_EQ(satin->GetOutline()->points, Square());
    EXPECT_EQ(satin->GetEndIndex(), 2);
    EXPECT_EQ(satin->density, 6u);
    EXPECT_EQ(satin->compensation, 3u);
    EXPECT_TRUE(satin->edgeWalkUnderlay);
    EXPECT_FALSE(satin->zigZagUnderlay);
    EXPECT_EQ(satin->stitchLength, 22u);
    // Asking for a line that does not exist gives an empty result and no error, so the test can
    // count the lines by asking for the next index.
    const auto only = satin->GetDirectionLine(0);
    ASSERT_TRUE(only);
    EXPECT_FALSE(satin->GetDirectionLine(1));

    // Line 1 is missing, so line 2 is not read; a line of one number is skipped.
    const Fixture f = FixtureOf("SSatinArea");
    for (const char* lines : {R"("directionLines":{"count":"3","0":"0.5,2.5","2":"1.5,3.5"})",
                              R"("directionLines":{"count":"2","0":"0.5,2.5","1":"1.5"})"}) {
        satin = ReadOne<SSatinArea>("SSatinArea", Replace(Replace(f.body, "@P@", kSquare),
                                                          R"("directionLines":{"count":"1","0":"0.5,2.5"})", lines));
        ASSERT_TRUE(satin);
        EXPECT_TRUE(satin->GetDirectionLine(0)) << lines;
        EXPECT_FALSE(satin->GetDirectionLine(1)) << lines;
    }
}

TEST(ShapeListJson, AreaReadsItsPartsColourAppliqueAndEmboss)
{
    const auto area = ReadFixture<SArea>("SArea");
    ASSERT_TRUE(area);
    auto* fill = dynamic_cast<SFillStitch*>(area->FillPart());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->angle, 45);
    auto* line = dynamic_cast<SRunningStitch*>(area->LinePart());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Store().points, Square());
    EXPECT_TRUE(area->hasFill);
    EXPECT_FALSE(area->hasLine);
    EXPECT_TRUE(area->hasColourForLine);
    ColourData colour;
    area->GetColourForLine(colour);
    EXPECT_EQ(colour.colours[0], 255u);
    // The fixture has 258, which is 256 + 2, and 2 is expected: the method behaves like a value
    // kept in one byte, with the higher bits dropped.
    EXPECT_EQ(area->appliqueMethod, 2);
    ASSERT_NE(area->GetSelfEmboss(), nullptr);
    EXPECT_EQ(area->GetSelfEmboss()->lines.size(), 2u);

    // A part whose type is not read, or whose fill is no closed shape, is left empty.
    const Fixture f = FixtureOf("SArea");
    const std::string body = Replace(f.body, "@P@", kSquare);
    // Together the two replacements do one thing: they rename the fill's member from SFillStitch
    // to SJumpStitch and leave its settings as they are. The inner one adds a jump and an "x"
    // member, and the outer one takes both away again. The area itself is still read, only its
    // fill part is null.
    auto other = ReadOne<SArea>(
        "SArea", Replace(Replace(body, R"("fill":{"SFillStitch")", R"("fill":{"SJumpStitch":{"pointData":{"outline":"1,1;2,2;"}},"x")"),
                         R"("fill":{"SJumpStitch":{"pointData":{"outline":"1,1;2,2;"}},"x")", R"("fill":{"SJumpStitch")"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->FillPart(), nullptr);
    // An unknown type name under "line" costs only that part. The area and its fill must come
    // through.
    other = ReadOne<SArea>("SArea", Replace(body, R"("line":{"SRunningStitch")", R"("line":{"Foo")"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->LinePart(), nullptr);
    EXPECT_NE(other->FillPart(), nullptr);
}

TEST(ShapeListJson, AreaWithTwoFillMembersEndsTheReading)
{
    const Fixture f = FixtureOf("SArea");
    const std::string body = Replace(f.body, "@P@", kSquare);
    // Puts a second member beside the fill, so that "fill" no longer names a single type. An
    // unknown single type leaves the part empty, but here the whole area fails.
    const std::string twoFills =
        Replace(body, R"("fill":{"SFillStitch")", R"("fill":{"SJumpStitch":{"pointData":{"outline":"1,1;2,2;"}},"SFillStitch")");
    // The second text gives the area an empty "line" and moves the running stitch under a key that
    // is not read. A part needs exactly one member, so none at all is treated like two.
    for (const std::string& bad : std::vector<std::string>{Obj("SArea", twoFills), Obj("SArea", Replace(body, R"("line":{"SRunningStitch")",
                                                                                   R"("line":{},"unused":{"SRunningStitch")"))}) {
        CShapeList list;
        // The stop put in beforehand must stay, and the jump read before the bad area must stay
        // too. Only the area and the stop behind it are absent, although the call returns true.
        list.push_back(std::make_shared<SStopStitch>(PointI{9, 9}));
        EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SJumpStitch", R"("pointData":{"outline":"1,1;2,2;"})"), bad,
                                           Obj("SStopStitch", R"("pointData":{"single":"2,2;"})")})));
        EXPECT_EQ(TypesOf(list), (std::vector<ObjectTypes>{ObjectTypes::StopStitch, ObjectTypes::JumpStitch}));
    }
}

TEST(ShapeListJson, ColumnsReadTheirPointsAndSettings)
{
    const std::vector<PointI> rungs{{0, 0}, {0, 40}, {100, 0}, {100, 40}};
    const auto satin = ReadFixture<SContinuousSatin>("SContinuousSatin");
    ASSERT_TRUE(satin);
    EXPECT_EQ(satin->Column().points, rungs);
    EXPECT_EQ(satin->compensation, 10);
    EXPECT_EQ(satin->patternNumber, 3);
    // The whole value is compared, not a single bit: edgewalkUnderlay is 1 and sets its flag,
    // while zigzagUnderlay is 0 and must leave nothing set.
    EXPECT_EQ(satin->flags, SContinuousSatin::kEdgeWalkUnderlay);
    // A continuous satin has one "density" in the JSON but keeps it in density data with a mode.
    // The plain number 6 must arrive as the base density in the single density mode.
    EXPECT_EQ(satin->densityData.mode, Properties::FillDensityData2::SingleDensity);
    EXPECT_EQ(satin->densityData.baseDensity, 6);

    const auto feathered = ReadFixture<SFeatheredSatin>("SFeatheredSatin");
    ASSERT_TRUE(feathered);
    EXPECT_EQ(feathered->Column().points, rungs);
    EXPECT_EQ(feathered->density, 12);
    EXPECT_EQ(feathered->featherSide, 1);
    EXPECT_EQ(feathered->stitchLength, 250);

    const auto bars = ReadFixture<SRichelieuBars>("SRichelieuBars");
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->Column().points, rungs);
    EXPECT_EQ(bars->satinWidth, 25);
    EXPECT_EQ(bars->satinDensity, 5);
    EXPECT_EQ(bars->type, 1);
    EXPECT_EQ(bars->minGapSize, 70);
    EXPECT_EQ(bars->barCount, 4);
    EXPECT_FALSE(bars->includeFirstLastBar);
    EXPECT_FALSE(bars->edgeWalkUnderlay);
    EXPECT_TRUE(bars->additionalDZRUnderlay);
    EXPECT_FALSE(bars->withLinkStitchUnderlay);

    const auto tapered = ReadFixture<STaperedMotifs>("STaperedMotifs");
    ASSERT_TRUE(tapered);
    EXPECT_EQ(tapered->Column().points, rungs);
    EXPECT_EQ(tapered->motifId, 580);
    EXPECT_TRUE(tapered->motifReverse);
    EXPECT_FALSE(tapered->motifMirror);
    EXPECT_EQ(tapered->createType, 1);
    EXPECT_EQ(tapered->minGapSize, 5);
    EXPECT_EQ(tapered->motifCount, 7);
    EXPECT_FALSE(tapered->proportional);
    EXPECT_EQ(tapered->stitchLength, 55);
    EXPECT_TRUE(tapered->tripleStitch);
    EXPECT_TRUE(tapered->fitToLine);
    EXPECT_EQ(tapered->fixedWidth, 140);

    // The tapered motifs keep their points under "outline", the other columns under "column".
    for (const auto& [type, from, to] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"STaperedMotifs", "\"outline\"", "\"column\""}, {"SContinuousSatin", "\"column\"", "\"outline\""}}) {
        const Fixture f = FixtureOf(type);
        CShapeList list;
        // The points are valid but stand under the name of the other point group, so a required
        // key is missing and the only object of the document fails.
        EXPECT_TRUE(list.ReadFromJson(Doc({Obj(type, Replace(Replace(f.body, "@P@", f.points), from, to))})));
        EXPECT_TRUE(list.empty()) << type;
    }
}

TEST(ShapeListJson, SatinLikeWrapsTheObjectOfItsSatinMember)
{
    auto like = ReadFixture<SContinuousSatinLike>("SContinuousSatinLike");
    ASSERT_TRUE(like);
    const auto* feathered = dynamic_cast<const SFeatheredSatin*>(like->GetOneObj());
    ASSERT_NE(feathered, nullptr);
    EXPECT_EQ(feathered->Column().points, (std::vector<PointI>{{0, 0}, {0, 40}, {100, 0}, {100, 40}}));
    EXPECT_EQ(feathered->stitchLength, 250);
    ASSERT_NE(like->GetSelfEmboss(), nullptr);
    ASSERT_EQ(like->GetSelfEmboss()->lines.size(), 2u);
    // The emboss lines keep the order of their indices. Member "1" of the fixture is the line from
    // 50,0 to 50,40, so the second line must have these two points.
    EXPECT_EQ(like->GetSelfEmboss()->lines[1].points, (std::vector<PointI>{{50, 0}, {50, 40}}));

    // Any object the table reads is wrapped.
    like = ReadOne<SContinuousSatinLike>(
        "SContinuousSatinLike", R"("satin":{"_Legacy_SColumnStitch":{"density":"5","compensation":"2",)"
                                R"("patternNumber":"7","pointData":{"outline":"0,0;0,20;50,0;50,20;"}}})");
    ASSERT_TRUE(like);
    const auto* column = dynamic_cast<const _Legacy_SColumnStitch*>(like->GetOneObj());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Points().points, (std::vector<PointI>{{0, 0}, {0, 20}, {50, 0}, {50, 20}}));

    // No single readable member under "satin": no object, and the next ones are read.
    const std::string jump = R"("SJumpStitch":{"pointData":{"outline":"1,1;2,2;"}})";
    // The cases are no "satin", an empty one, two members (a jump and the same one named
    // SJuXmpStitch), an unknown type, and plain text in place of an object. In contrast to a
    // missing required key, none of them ends the reading: the stop that follows must be in the
    // list.
    for (const std::string& satin : std::vector<std::string>{
             R"("emboss":{"count":"0"})", R"("satin":{},"emboss":{"count":"0"})",
             R"("satin":{)" + jump + "," + jump.substr(0, 4) + "X" + jump.substr(4) + "}",
             R"("satin":{"Foo":{}})", R"("satin":"text")"}) {
        CShapeList list;
        EXPECT_TRUE(list.ReadFromJson(
            Doc({Obj("SContinuousSatinLike", satin), Obj("SStopStitch", R"("pointData":{"single":"2,2;"})")})));
        EXPECT_EQ(TypesOf(list), std::vector<ObjectTypes>{ObjectTypes::StopStitch}) << satin;
    }
}

// Type names are compared with upper and lower case kept apart, so "sjumpstitch" is as unknown as
// "Foo". An unknown type only leaves out its own object. The stop behind it proves that the
// reading went on, which a missing key would have prevented.
TEST(ShapeListJson, UnreadTypesGiveNoObjectAndTheNextOnesAreRead)
{
    // The tie stitch never reads an object.
    for (const char* type : {"STieStitch", "SAppliqueDrawing", "SCurvedCrosshatchFill", "_SGroup_", "Foo", "sjumpstitch",
                             "smotifline"}) {
        CShapeList list;
        EXPECT_TRUE(list.ReadFromJson(Doc({Obj(type, R"("pointData":{"outline":"0,0,1;10,10,1;"},"width":"40")"),
                                           Obj("SStopStitch", R"("pointData":{"single":"2,2;"})")})))
            << type;
        EXPECT_EQ(TypesOf(list), std::vector<ObjectTypes>{ObjectTypes::StopStitch}) << type;
    }
}

TEST(ShapeListJson, TheFirstMemberNameInByteOrderDecides)
{
    const Fixture area = FixtureOf("SArea");
    CShapeList list;
    // One index member holds two types, the jump first in the text. Both names start with S, and
    // then A comes before J, so the area is read and the jump is left out. The place in the text
    // has no influence.
    EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SJumpStitch", R"("pointData":{"outline":"1,1;2,2;"})") + "," +
                                       FixtureObject(area, kSquare)})));
    EXPECT_EQ(TypesOf(list), std::vector<ObjectTypes>{ObjectTypes::Area});
}

TEST(ShapeListJson, CountAndIndexMembersBoundTheObjects)
{
    const std::string stop = Obj("SStopStitch", R"("pointData":{"single":"2,2;"})");
    // The count is an upper limit and the members present are another, and the smaller one wins.
    // With three stops, "2" reads two, while "5" and the largest 32-bit number read three. A
    // negative count or one without digits reads none, and this is no error.
    const struct {
        std::string count;
        size_t read;
    } cases[] = {{"0", 0}, {"-4", 0}, {"x", 0}, {"2", 2}, {"5", 3}, {"2147483647", 3}};
    for (const auto& c : cases) {
        CShapeList list;
        EXPECT_TRUE(list.ReadFromJson(Doc({stop, stop, stop}, c.count))) << c.count;
        EXPECT_EQ(list.size(), c.read) << c.count;
    }
    // An empty index member is skipped; a missing required key ends the reading.
    CShapeList list;
    // Index 0 is empty and skipped, and index 1 gives the one object. Index 2 has point data
    // without "single", which ends the reading, so the valid stop at index 3 is not reached.
    EXPECT_TRUE(list.ReadFromJson(R"({"count":"4","0":{},"1":{"SStopStitch":{"pointData":{"single":"1,1;"}}},)"
                                  R"("2":{"SStopStitch":{"pointData":{}}},"3":{"SStopStitch":{"pointData":{"single":"1,1;"}}}})"));
    EXPECT_EQ(list.size(), 1u);
}

TEST(ShapeListJson, RefusedTextsThrowAndLeaveTheList)
{
    CShapeList list;
    list.push_back(std::make_shared<SStopStitch>(PointI{9, 9}));
    // These texts fail as a whole, before any object is read. "[]" is correct JSON but is refused
    // too, as the document must be an object.
    for (const char* text : {"", "  ", "[]", "{\"count\":\"1\"", "x{}"})
        EXPECT_THROW(list.ReadFromJson(std::string(text)), QorSoftware::Json::BadParse) << text;
    // A document without "count" throws, unlike an object without a required key, where the call
    // returns true with a shorter list. Callers therefore need to handle both an exception and a
    // list with fewer objects than expected.
    EXPECT_THROW(list.ReadFromJson(std::string(R"({"0":{"SStopStitch":{"pointData":{"single":"1,1;"}}}})")),
                 std::out_of_range);
    EXPECT_EQ(list.size(), 1u);

    // Objects already in the list stay in front of the new ones.
    EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SJumpStitch", R"("pointData":{"outline":"1,1;2,2;"})")})));
    EXPECT_EQ(TypesOf(list), (std::vector<ObjectTypes>{ObjectTypes::StopStitch, ObjectTypes::JumpStitch}));
}

TEST(ShapeListJson, StreamFormChecksItsHeaderAndNumberLine)
{
    const std::string doc = Doc({Obj("SStopStitch", R"("pointData":{"single":"2,2;"})")});
    // The number line must start with a number above 0. Blanks and a plus sign before it and
    // letters behind it are accepted, so "12x" passes and "x1" does not. The header is compared
    // with upper and lower case kept apart. The last pair marks the length limit: 16382 digits
    // pass and 16383 do not. Apart from this limit the size of the number is no obstacle.
    const struct {
        std::string bytes;
        bool result;
    } cases[] = {
        {StreamBytes("1", doc), true},
        {StreamBytes("12x", doc), true},
        {StreamBytes(" +3", doc), true},
        {StreamBytes("0", doc), false},
        {StreamBytes("-3", doc), false},
        {StreamBytes("x1", doc), false},
        {"CanJsonBytes", false},
        {"canJsonBytes=1\n" + doc, false},
        {"CanJsonBytes=1", false},
        {"CanJsonBytes=" + std::string(16383, '1') + "\n" + doc, false},
        {"CanJsonBytes=" + std::string(16382, '1') + "\n" + doc, true},
        {"", false},
    };
    for (const auto& c : cases) {
        CShapeList list;
        // A refused header or number line is reported by the result false and leaves the list
        // empty. It throws nothing, in contrast to a bad JSON text behind a good header.
        EXPECT_EQ(ReadStream(list, c.bytes), c.result) << c.bytes.substr(0, 40);
        EXPECT_EQ(list.size(), c.result ? 1u : 0u) << c.bytes.substr(0, 40);
    }
}

TEST(ShapeListJson, StreamFormReadsTheTextToItsEnd)
{
    // Far more than the number line says and more than one piece of the stream buffer.
    std::vector<std::string> objects(3000, Obj("SJumpStitch", R"("pointData":{"outline":"1,1;2,2;"})"));
    const std::string doc = Doc(objects);
    // Guards the input: the test shows a reading over several pieces only while the document is
    // longer than three times 16384 bytes. The number 5 in the line is far below this size, so a
    // reader that took it as a length would cut the text and fail.
    ASSERT_GT(doc.size(), 3u * 16384);
    CShapeList list;
    EXPECT_TRUE(ReadStream(list, StreamBytes("5", doc)));
    EXPECT_EQ(list.size(), objects.size());

    // A text the JSON reader refuses passes its error on.
    EXPECT_THROW(ReadStream(list, StreamBytes("5", "not json")), QorSoftware::Json::BadParse);
}

namespace {

// An object wrapped `levels` times; the innermost object's points lie two levels below it.
std::string Nested(int levels, const std::function<std::string(const std::string&)>& wrap, std::string inner)
{
    // Builds from the inside out: two levels give wrap(wrap(inner)). Both the text that goes into
    // wrap and the one that comes out must be a single named member without outer braces, which is
    // also what the index object needs.
    for (int i = 0; i < levels; ++i)
        inner = wrap(inner);
    return "{\"count\":\"1\",\"0\":{" + inner + "}}";
}

std::string AreaAround(const std::string& line)
{
    // The fill lies beside the line, and its hole object would be one level deeper than the
    // innermost line's point data. At the full number of wrappers that alone would pass the cap,
    // so the holes are taken out. The text must match the one in FillBody exactly, or nothing is
    // removed.
    const std::string holes = R"(,"hole":{"0":"40,40,1;60,40,1;60,60,1;","2":"1,1,1;2,2,1;3,1,1;"})";
    return R"("SArea":{"fill":{"SFillStitch":{)" + Replace(Replace(FillBody(), holes, ""), "@P@", kSquare) +
           R"(}},"line":{)" + line + R"(},"hasFill":"1","hasLine":"1","hasColourForLine":"0",)" +
           ColourNode("colourForLine") + R"(,"applique":"0"})";
}

std::string SatinLikeAround(const std::string& satin) { return R"("SContinuousSatinLike":{"satin":{)" + satin + "}}"; }

} // namespace

TEST(ShapeListJson, NestedPartsAreBoundedByTheParserDepth)
{
    // The slot "@X@" lies inside the point data, the deepest object of the chain. It is emptied
    // for the text that just fits and filled with an empty object for the one that is a level too
    // deep.
    const std::string running = R"("SRunningStitch":{"pointData":{"outline":"0,0,1;5,5,1;"@X@},"stitchLength":"20",)"
                                R"("cutworkLeaveTabs":"0","cutworkTabDistance":"1","cutworkType":"0","isCutworkNeedle":"0"})";
    const std::string column = R"("_Legacy_SColumnStitch":{"density":"4","compensation":"0","patternNumber":"0",)"
                               R"("pointData":{"outline":"0,0;0,20;50,0;50,20;"@X@}})";
    // Each chain pairs a function that puts a wrapper around a text with one that takes the
    // wrapped object out again. The second gives null for an object that is not its wrapper, which
    // is what ends the walk down the chain.
    const struct {
        std::function<std::string(const std::string&)> wrap;
        std::string innermost;
        std::function<const MyObject*(const MyObject*)> unwrap;
    } chains[] = {
        {AreaAround, running,
         [](const MyObject* o) -> const MyObject* {
             auto* area = dynamic_cast<const SArea*>(o);
             return area ? area->LinePart() : nullptr;
         }},
        {SatinLikeAround, column,
         [](const MyObject* o) -> const MyObject* {
             auto* like = dynamic_cast<const SContinuousSatinLike*>(o);
             return like ? like->GetOneObj() : nullptr;
         }},
    };
    // The document, index and wrapper objects give two levels per wrapper and two more
    // below the innermost object, which reaches the cap exactly.
    const int levels = int(QorSoftware::Json::kMaxJsonDepth - 4) / 2;
    for (const auto& chain : chains) {
        CShapeList list;
        EXPECT_TRUE(list.ReadFromJson(Nested(levels, chain.wrap, Replace(chain.innermost, "@X@", ""))));
        ASSERT_EQ(list.size(), 1u);
        int depth = 0;
        const MyObject* o = list.entries().front()->object.get();
        // Goes down one wrapper at a time and counts. At the end the object is the innermost one,
        // and the count must equal the wrappers written, so no level was lost on the way.
        for (const MyObject* next = chain.unwrap(o); next; next = chain.unwrap(o)) {
            ++depth;
            o = next;
        }
        EXPECT_EQ(depth, levels);
        EXPECT_EQ(chain.unwrap(o), nullptr);

        CShapeList past;
        // Just one more object at the deepest place makes the parser refuse the whole text. No
        // outer part of the chain may reach the list.
        EXPECT_THROW(past.ReadFromJson(Nested(levels, chain.wrap, Replace(chain.innermost, "@X@", ",\"x\":{}"))),
                     QorSoftware::Json::BadParse);
        EXPECT_TRUE(past.empty());
    }
}

namespace {

// The order matters: it sets the index of each type in the document. The tests use e[2], e[4] and
// e[5], and the jq filters use ".[\"5\"]" and the like, so a new name belongs at the end.
const char* const kNewTypes[] = {"SMotifLine", "SMotifRunningStitch", "SVadadAderFill",
                                 "SSatinLine", "SSatinBorder",        "SSpecialityFill"};

std::string Dump(const MyObject& o)
{
    // Two objects count as equal when they write the same key/value text. Only settings that
    // WriteKeyValue puts out take part in the comparison.
    StringKeyValueTreeWriter w;
    o.WriteKeyValue(w);
    return w.text;
}

std::string RunJq(const std::string& filter, const std::string& path)
{
    // The option -r prints strings without quotes, so "580" in the JSON can be compared with the
    // number as text. Error output is mixed into the result, so a failing jq shows up as a wrong
    // value with its message. Filter and path stand in single quotes for the shell and must not
    // contain any themselves.
    std::string out = QorTest::RunCommand("jq -r '" + filter + "' '" + path + "' 2>&1").output;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Must match the points "0,0,1;100,0,0;100,100,1;" of the motif and satin line fixtures, and the
// types below their last numbers, where 1 is a corner and 0 a curve point.
const std::vector<PointI> kLine = {{0, 0}, {100, 0}, {100, 100}};
const std::vector<ECurvePointType> kLineTypes = {ECurvePointType::CornerPoint, ECurvePointType::CurvePoint,
                                                 ECurvePointType::CornerPoint};

// The objects of the fixtures, built in code.
std::unique_ptr<MyObject> BuiltInCode(const std::string& type)
{
    // Four corner types serve every point list below, including the hole of three points and the
    // wave lines of two. A longer list would read past the end, so it needs more entries here.
    const std::vector<ECurvePointType> corners(4, ECurvePointType::CornerPoint);
    if (type == "SMotifLine" || type == "SMotifRunningStitch") {
        auto o = std::make_unique<SMotifLine>(kLine.data(), kLineTypes.data(), 3);
        o->fitToLine = true;
        o->motifHeight = 50;
        o->isSingleRun = false;
        o->kerning = true;
        o->minimumGap = 3;
        o->mirror = true;
        o->motifId = 580;
        o->reverse = true;
        o->stitchLength = 22;
        o->motifWidth = 70;
        return o;
    }
    if (type == "SSatinLine" || type == "SSatinBorder") {
        // The last two arguments are the fixture's width of 55 and density of 6. Only the underlay
        // has to be set afterwards.
        auto o = std::make_unique<SSatinLine>(kLine.data(), kLineTypes.data(), 3, 55, 6);
        o->underlay = false;
        return o;
    }
    const auto square = Square();
    if (type == "SVadadAderFill") {
        auto o = std::make_unique<SVadadAderFill>(square.data(), corners.data(), 4);
        o->SetStartIndex(1, ESetIndexFailure::Accept);
        o->SetEndIndex(2, ESetIndexFailure::Accept);
        const std::vector<PointI> hole = {{40, 40}, {60, 40}, {60, 60}};
        // Only the fixture's hole 0 is added. Hole 2 lies behind a gap in the numbers and is not
        // read, so adding it here would make the two objects differ.
        o->ModifyPointGroup("hole", hole.data(), corners.data(), 3, EModifyPointGroupOperation::Add);
        for (int32_t y : {10, 90}) {
            const std::vector<PointI> wave = {{0, y}, {100, y}};
            o->ModifyPointGroup("vadadAderLines", wave.data(), corners.data(), 2, EModifyPointGroupOperation::Add);
        }
        o->density = 25;
        o->fillPattern = 40;
        // The five JSON switches flip, mirror, randomize, regeneratePts and useMotif are bits of
        // one value. The assignment sets the three that are 1 in the fixture and clears the
        // others, whatever the constructor put there.
        o->flags = SVadadAderFill::Mirror | SVadadAderFill::RegeneratePoints | SVadadAderFill::UseMotif;
        o->motifFitToLine = true;
        o->motifHeight = 60;
        o->motifIsSingleRun = false;
        o->motifKerning = true;
        o->motifMinimumGap = 4;
        o->motifMirror = true;
        o->motifPatternNumber = 590;
        o->motifReverse = true;
        o->motifStitchLength = 30;
        o->motifWidth = 65;
        o->smooth = 2;
        o->stitchLength = 28;
        return o;
    }
    // Each name not handled above ends up here, so a type added to kNewTypes needs its own branch,
    // or it will be compared with a speciality fill.
    auto o = std::make_unique<SSpecialityFill>(square.data(), corners.data(), 4);
    o->SetStartIndex(0, ESetIndexFailure::Accept);
    o->SetEndIndex(2, ESetIndexFailure::Accept);
    o->subType = SSpecialityFill::Radial;
    o->singleRun = false;
    o->stitchLength = 18;
    o->singleDensity = 25;
    o->stitchType = 2;
    o->radialPoint = {30, 40};
    Properties::FillDensityData2 spiral;
    // The density data is fetched, changed and stored back, so what is not set here keeps the
    // object's own values, as it does when the JSON is read. Changes to the local copy have no
    // effect without the call that stores it.
    o->GetSpiralDensityData(spiral);
    spiral.mode = Properties::FillDensityData2::MultiDensity;
    spiral.baseDensity = 7;
    spiral.markers.resize(1);
    spiral.markers[0].halfway = 0.25f;
    spiral.markers[0].position = 0.5f;
    spiral.markers[0].density = 3.0f;
    // The colour record itself is the colour reader's (tested above).
    const auto colourNode = QorSoftware::Json::Parse("{" + ColourNode("c") + "}");
    const ColourData colour = GetColourData(QorSoftware::Json::OldAPI::GetNode(colourNode, "c", "."));
    spiral.markers[0].thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(colour);
    o->SetSpiralDensityData(spiral);
    o->curveLine = false;
    o->spacing = 45;
    // Some settings have other names in the JSON: motifId is patternNumber here, shapeId is
    // shapeNumber, and fillStyle is the subType set above. The fixture's motifMirror is 0 and is
    // not set here, so it rests on the constructor's value.
    o->patternNumber = 600;
    o->reverse = true;
    o->kerning = true;
    o->fitToLine = true;
    o->minimumGap = 2;
    o->width = 70;
    o->height = 60;
    o->shapeNumber = 12;
    o->useMotif = true;
    return o;
}

std::string NewTypesDocument()
{
    std::vector<std::string> objects;
    for (const char* type : kNewTypes) {
        const Fixture f = FixtureOf(type);
        objects.push_back(FixtureObject(f, f.points));
    }
    return Doc(objects);
}

} // namespace

// Each new type read from its fixture equals the object built in code; jq reads the
// same values out of the fixture file.
TEST(ShapeListJson, MotifSatinWaveAndSpecialityObjectsEqualTheirObjectsBuiltInCode)
{
    const std::string text = NewTypesDocument();
    CShapeList list;
    ASSERT_TRUE(list.ReadFromJson(text));
    ASSERT_EQ(list.size(), std::size(kNewTypes));
    std::vector<std::shared_ptr<MyObject>> e;
    for (const auto& entry : list.entries())
        e.push_back(entry->object);
    // Compares the whole written text, so one wrong setting fails the type and both texts appear
    // in the message.
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(Dump(*e[i]), Dump(*BuiltInCode(kNewTypes[i]))) << kNewTypes[i];
    const auto line = std::dynamic_pointer_cast<SMotifLine>(e[0]);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsDirty()); // settings that differ from the constructor's mark it
    // The wave fill's holes are numbered 0 and 2: the gap at 1 ends the reading.
    const auto& waveFill = dynamic_cast<const SVadadAderFill&>(*e[2]);
    ASSERT_NE(text.find(R"("hole":{"0":"40,40,1;60,40,1;60,60,1;","2":)"), std::string::npos);
    ASSERT_EQ(waveFill.Shape()->holes.size(), 1u);
    EXPECT_EQ(waveFill.Shape()->holes[0].points.front(), (PointI{40, 40}));

    // Stands after the comparisons with the objects built in code, because the skip leaves the
    // test at once. Without jq these comparisons have still run, but the test is then reported as
    // skipped.
    if (std::system("jq --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "jq is not installed";
    const QorTest::TempFolder folder("shapelist-json");
    const std::string path = folder.file("shapelist-json.json").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before jq opens it.
    std::ofstream(path) << text;
    const auto& wave = dynamic_cast<const SVadadAderFill&>(*e[2]);
    const auto& satin = dynamic_cast<const SSatinLine&>(*e[4]);
    const auto& special = dynamic_cast<const SSpecialityFill&>(*e[5]);
    Properties::FillDensityData2 spiral;
    special.GetSpiralDensityData(spiral);
    // Each row puts a value of the read object beside the filter that finds the same one in the
    // file, so a mistake shared by the reader and BuiltInCode can still be seen. The values are
    // widened to 64 bits so that fields of different types fit one table.
    const struct {
        const char* filter;
        int64_t value;
    } checks[] = {
        {".[\"0\"].SMotifLine.motifId", line->motifId},
        {".[\"1\"].SMotifRunningStitch.stitchLength",
         dynamic_cast<const SMotifLine&>(*e[1]).stitchLength},
        {".[\"2\"].SVadadAderFill.motifPatternNumber", wave.motifPatternNumber},
        {".[\"2\"].SVadadAderFill.vadadAderLines.count", int64_t(wave.GuideLines().lines.size())},
        {".[\"2\"].SVadadAderFill.pointData.hole | length", 2}, // of which hole 0 alone is read
        {".[\"4\"].SSatinBorder.width", satin.width},
        {".[\"4\"].SSatinBorder.density", satin.density},
        {".[\"5\"].SSpecialityFill.motifId", special.patternNumber},
        {".[\"5\"].SSpecialityFill.shapeId", special.shapeNumber},
        {".[\"5\"].SSpecialityFill.fillStyle", special.subType},
        {".[\"5\"].SSpecialityFill.densityMarkers.count", int64_t(spiral.markers.size())},
        {".[\"5\"].SSpecialityFill.overallDensity", spiral.baseDensity},
    };
    for (const auto& c : checks)
        EXPECT_EQ(RunJq(c.filter, path), std::to_string(c.value)) << c.filter;
}

TEST(ShapeListJson, SpecialityFillStyleRadialPointAndSpiralDensity)
{
    const std::string body = Replace(SpecialityBody(), "@P@", kSquare);
    // An object without points, used for its constructor values. The rows that expect a setting to
    // be kept refer to it and do not repeat the numbers.
    const SSpecialityFill defaults(nullptr, PointTypeView(nullptr), 0);
    // Each row changes one piece of the valid body and lists the style, density mode and radial
    // point to expect. The unchanged values are style 1, mode 1 and the point 30,40. Switching the
    // gradient off gives mode 0 even with isMultiColour at 1. Of the two points in "7,8;9,10;" the
    // first is used.
    const struct {
        std::string what, with;
        int32_t subType, mode;
        PointI radial;
    } cases[] = {
        {R"("fillStyle":"1")", R"("fillStyle":"7")", defaults.subType, 1, {30, 40}}, // out of range: kept
        {R"("fillStyle":"1")", R"("fillStyle":"4")", SSpecialityFill::Contour, 1, {30, 40}},
        {R"("isGradient":"1","isMultiColour":"0")", R"("isGradient":"0","isMultiColour":"1")", 1, 0, {30, 40}},
        {R"("isMultiColour":"0")", R"("isMultiColour":"1")", 1, 2, {30, 40}},
        {R"("radialPoint":"30,40;")", R"("radialPoint":"")", 1, 1, defaults.radialPoint}, // no point: kept
        {R"("radialPoint":"30,40;")", R"("radialPoint":"7,8;9,10;")", 1, 1, {7, 8}},
    };
    for (const auto& c : cases) {
        const auto o = ReadOne<SSpecialityFill>("SSpecialityFill", Replace(body, c.what, c.with));
        ASSERT_TRUE(o) << c.with;
        Properties::FillDensityData2 spiral;
        o->GetSpiralDensityData(spiral);
        EXPECT_EQ(std::make_tuple(o->subType, spiral.mode), std::make_tuple(c.subType, c.mode)) << c.with;
        EXPECT_EQ(o->radialPoint, c.radial) << c.with;
    }
    // The markers go through the one marker reader: a count beyond the record fails the
    // object (a missing marker within it keeps its values).
    CShapeList list;
    // Raises the marker count from 1 to 1000 while one marker is present. The stop in front shows
    // that the reading got as far as the fill before it failed.
    EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SStopStitch", R"("pointData":{"single":"2,2;"})"),
                                       Obj("SSpecialityFill", Replace(body, R"("count":"1")", R"("count":"1000")"))})));
    EXPECT_EQ(TypesOf(list), std::vector<ObjectTypes>{ObjectTypes::StopStitch});
    // Without markers the spiral density keeps its own.
    const auto none = ReadOne<SSpecialityFill>(
        "SSpecialityFill", Replace(body, R"(,"densityMarkers":{"count":"1","0":)" + MarkerNode() + "}", ""));
    ASSERT_TRUE(none);
    Properties::FillDensityData2 spiral;
    none->GetSpiralDensityData(spiral);
    EXPECT_EQ(spiral.markers.size(), defaults.spiralDensity.markers.size());
}

TEST(ShapeListJson, WaveFillAddsOnlyWaveLinesAndHolesWithPoints)
{
    const std::string body = Replace(Replace(WaveFillBody(), "@P@", kSquare), R"("1":"0,90,1;100,90,1;")",
                                     R"("1":"")");
    const auto o = ReadOne<SVadadAderFill>("SVadadAderFill", body);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GuideLines().lines.size(), 1u);
    // A wave line count beyond the lines present fails the object.
    CShapeList list;
    EXPECT_TRUE(list.ReadFromJson(Doc({Obj("SVadadAderFill", Replace(body, R"("count":"2")", R"("count":"3")"))})));
    EXPECT_EQ(list.size(), 0u);
}

// QOR_JSON_SEED_DIR=<folder> writes one fuzz seed per new object type there (shapelist_json/).
TEST(ShapeListJson, WritesFuzzSeedsWhenAsked)
{
    // An unset variable and an empty one are treated alike, so a normal test run writes no files.
    const char* dir = std::getenv("QOR_JSON_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_JSON_SEED_DIR is not set";
    const std::filesystem::path root = std::filesystem::path(dir) / "shapelist_json";
    std::filesystem::create_directories(root);
    // The file name is the type name in lower case, such as smotifline.json, and holds a complete
    // document with one object. Existing files of that name are overwritten.
    for (const char* type : kNewTypes) {
        const Fixture f = FixtureOf(type);
        std::string name = type;
        // tolower is defined only for values of unsigned char and for EOF, hence the cast before
        // the call.
        for (char& ch : name)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        std::ofstream(root / (name + ".json")) << Doc({FixtureObject(f, f.points)}) << '\n';
    }
}

// A design holding every type the form reads loads and every object that sews stitches
// (an alignment, a stop and a jump are commands).
TEST(ShapeListJson, DesignOfEveryTypeLoadsAndEveryObjectStitches)
{
    std::vector<std::string> objects;
    for (const auto& f : Fixtures())
        objects.push_back(FixtureObject(f, f.points));
    CShapeList list;
    ASSERT_TRUE(list.ReadFromJson(Doc(objects)));
    // Asserted before the loop, because a type that gave no object would otherwise just not be
    // visited and the test would pass without it.
    ASSERT_EQ(list.size(), objects.size());
    for (const auto& entry : list.entries()) {
        const ObjectTypes type = entry->object->ObjectName();
        if (type == ObjectTypes::Alignment || type == ObjectTypes::StopStitch || type == ObjectTypes::JumpStitch)
            continue;
        // A new context for each object, so the count checked below holds the stitches of this
        // object alone. A shared one would hide an object that adds nothing behind one that does.
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        entry->object->CreateStitches(*ctx);
        EXPECT_GT(ctx->GetStitchesCount(), 0u) << int(type);
    }
}
