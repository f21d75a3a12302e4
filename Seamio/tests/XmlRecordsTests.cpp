// The records of the XML pattern form: user settings, optional parameters and
// stitch data written from patterns and read into patterns being built.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>
#include <string>

#include "SeamioTestLibrary.h"
#include "SpxVersionsGuard.h"
#include "XmlTestSupport.h"
#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
// The document's rows with the first section current, as a class parser has
// its class element current.
void loadRows(XMLHelper& xml, const std::string& text)
{
    // The rows must be in the XMLHelper before the scan, since GetXMLRows and GetXMLRow below look
    // at what this call stored.
    xmltest::LoadRows(xml, text);
    for (int row = 0; row < static_cast<int>(xml.GetXMLRows().size()); ++row) {
        OMString name;
        // DecodeRow classifies the row and fills in the section name in the same call, so the name
        // passed to SetScoope belongs to the row just decoded. The scan stops at the first section
        // begin; for text from enclosed() or wrap() that is "Pattern". Without any begin row the
        // current section stays as it was.
        if (xml.DecodeRow(xml.GetXMLRow(row), name) == XMLHelper::ROW_BEGIN) {
            xml.SetScoope(name, row);
            return;
        }
    }
}

// A record written inside an enclosing section "Pattern".
template <class Write>
std::string enclosed(Write write, int* result = nullptr)
{
    // The writer's return code leaves through the optional pointer because the return value is
    // already taken by the text. "Pattern" is closed whatever the writer returned, so the text of
    // a failed write still has its outer pair of tags.
    XMLHelper xml;
    xml.Begin("Pattern");
    const int r = write(&xml);
    if (result) *result = r;
    xml.End("Pattern");
    return xml.xmlData();
}

// For records written by hand. The closing tag follows the body directly, so the body has to end
// with a newline if the tag is to stand on a row of its own.
std::string wrap(const std::string& body) { return "<Pattern>\n" + body + "</Pattern>\n"; }
} // namespace

// Fixture for all tests here. The members are built in the order library, versions, parser and
// destroyed in reverse, so the library object is there before the other two and outlives them. A
// new fixture is made for each test, so no parser is carried from one test to the next.
class XmlRecords : public ::testing::Test {
protected:
    std::unique_ptr<ifcSDPatternCreate> normal()
    {
        // Create returns a bare pointer. Wrapping it at once means the pattern is deleted on every
        // way out of a test, including the early return of a failed ASSERT.
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDNormalPatternFactory::Instance()->Create());
    }
    std::unique_ptr<ifcSDPatternCreate> buttonHole()
    {
        // The 002 records (US002, OP002, SD002) are tested with this kind of pattern, because
        // their readers take a part or button hole interface that a pattern has to offer.
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDButtonHole4PatternFactory::Instance()->Create());
    }
    std::unique_ptr<ifcSDPatternCreate> outline()
    {
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDOutlinePatternFactory::Instance()->Create());
    }
    // Gives the part interface of a pattern the caller still owns; the result is used beside the
    // owning unique_ptr and is not deleted by the tests.
    static ifcSDPartPatternCreate* partOf(ifcSDPatternCreate* p) { return p->GetPartPatternCreateIfc(); }

    SeamioTestLibrary library{true};
    // The writers take no version argument: tests choose it through the static
    // SpxVersionsGuard::all before serializing. The readers get theirs as a parameter, so a test
    // has to pass the same number on both sides for a true round trip.
    SpxVersionsGuard versions;
    SDF_XMLParser parser;
};

namespace {
// Fills the user settings with numbers that differ from each other, so that two elements swapped
// by a writer or reader show up as wrong values. The flags can only be on, so they share the value
// 1 in their low bits.
void setDistinctUserSettings(ifcSDPatternCreate* p)
{
    // The change starts from the pattern's present settings, so a field not named here keeps its
    // value instead of becoming undefined.
    SD_SETTING u = p->GetUserSettings();
    u.maxNumberOfRepetitions = 7;
    u.needleStartPos = -1250;
    u.startOffsetY = -250;
    u.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(0x102); // 8 bits travel
    u.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(3);
    u.taperingBeginAngle = 45;
    u.taperingEndAngle = 90;
    u.threadTension = 0xFD;
    // Above 2147483647, the largest signed 32-bit number, so it survives only if the writer and
    // the reader both treat the length as unsigned.
    u.length = 4000000000u;
    u.width = 6000;
    u.lengthMirrored = 1;
    u.widthMirrored = 1;
    u.lengthBalance = -5;
    u.widthBalance = 4;
    u.density = 9;
    u.presserFootPressure = 40;
    u.feedTeethLowered = 0x101; // low 8 bits 1
    p->SetUserSettings(u);
    // The width baseline lives in the static parameters and not in SD_SETTING, yet the user
    // settings records carry it too. It therefore needs its own get, change and set.
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    sp.widthBaseline = 1;
    p->SetStaticParameters(sp);
}
} // namespace

// Writes each record class in both versions from a filled pattern, reads it into a second pattern
// of the same kind and compares. The second pattern first gets its own density and pressure, so
// that a value that travelled, one that was reset and one left alone can be told apart.
TEST_F(XmlRecords, UserSettingsRoundTripInEveryClassAndVersion)
{
    struct Case {
        const char* name;
        int cls; // 1 US001, 2 US002 (button hole), 3 US003
        std::uint8_t version;
    } cases[] = {{"US001 v1", 1, 1}, {"US001 v2", 1, 2}, {"US002 v2", 2, 2}, {"US002 v1", 2, 1},
                 {"US003 v1", 3, 1}, {"US003 v2", 3, 2}};
    for (const Case& c : cases) {
        // The trace puts the case name into each failure message of this pass. An ASSERT that
        // fails inside the loop leaves the whole test, so the cases after it are then not run.
        SCOPED_TRACE(c.name);
        SpxVersionsGuard::all(c.version);
        // US002 needs a button hole on both sides: its writer returns 0 for a normal pattern, and
        // its reader takes the part interface.
        auto source = c.cls == 2 ? buttonHole() : normal();
        setDistinctUserSettings(source.get());
        int written = 0;
        const std::string text = enclosed(
            [&](XMLHelper* x) {
                return c.cls == 1 ? parser.serializeUS001(source.get(), x)
                    : c.cls == 2  ? parser.serializeUS002(source.get(), x)
                                  : parser.serializeUS003(source.get(), x);
            },
            &written);
        ASSERT_EQ(written, 1);
        // The prefix alone is searched because the full name depends on the class, such as
        // ExtendedUS001 or ExtendedUS003. Its presence has to follow the version exactly, in both
        // directions.
        EXPECT_EQ(text.find("<Extended") != std::string::npos, c.version > 1) << text;

        auto back = c.cls == 2 ? buttonHole() : normal();
        SD_SETTING before = back->GetUserSettings();
        // 5 and 11 differ from the source's 9 and 40, so the checks at the end show whether the
        // reader touched these two fields.
        before.density = 5;
        before.presserFootPressure = 11;
        back->SetUserSettings(before);
        XMLHelper xml;
        loadRows(xml, text);
        // The readers move the current section while they descend into the record. The index is
        // kept here to check that they put it back, which a caller needs in order to go on reading
        // its own section.
        const int start = xml.GetScoopeStartIndex();
        const int read = c.cls == 1 ? parser.deserializeUS001(&xml, c.version, back.get())
            : c.cls == 2            ? parser.deserializeUS002(&xml, c.version, partOf(back.get()))
                                    : parser.deserializeUS003(&xml, c.version, back.get());
        ASSERT_EQ(read, 1);
        EXPECT_EQ(xml.GetScoopeStartIndex(), start); // the caller's section is current again

        const SD_SETTING got = back->GetUserSettings();
        EXPECT_EQ(got.maxNumberOfRepetitions, 7u);
        EXPECT_EQ(got.needleStartPos, -1250);
        EXPECT_EQ(got.startOffsetY, -250);
        // 0x102 is 258 and is written as such; the reader keeps the low 8 bits, 258 - 256 = 2. The
        // end shape 3 fits and comes back unchanged.
        EXPECT_EQ(got.taperingBeginShape, 2);
        EXPECT_EQ(got.taperingEndShape, 3);
        EXPECT_EQ(got.taperingBeginAngle, 45);
        EXPECT_EQ(got.taperingEndAngle, 90);
        EXPECT_EQ(got.threadTension, 0xFD);
        EXPECT_EQ(got.length, 4000000000u);
        EXPECT_EQ(got.width, 6000u);
        EXPECT_EQ(got.lengthMirrored, 1);
        EXPECT_EQ(got.widthMirrored, 1);
        EXPECT_EQ(got.lengthBalance, -5);
        EXPECT_EQ(got.widthBalance, 4);
        EXPECT_EQ(back->GetStaticParameters().widthBaseline, 1u);
        // Version 1 has no extension: pressure and feed teeth stay as they were.
        EXPECT_EQ(got.presserFootPressure, c.version > 1 ? 40 : 11);
        // The source holds 0x101, of which 1 arrives in version 2. In version 1 nothing is read,
        // and 0 is what a new pattern holds, since the preparation above did not set this field.
        EXPECT_EQ(got.feedTeethLowered, c.version > 1 ? 1 : 0);
        // Three outcomes: US003 carries the density, so 9 arrives; US001 and US002 in version 2
        // set it to SD_DENSITY_NOT_SET; in version 1 they leave the prepared 5 in place.
        const int density = c.cls == 3 ? 9 : c.version > 1 ? SD_DENSITY_NOT_SET : 5;
        EXPECT_EQ(got.density, density);
    }
}

// Compares whole text, not values, so element names, their order and the indentation of two spaces
// a level are all fixed here. The spellings are part of the written form: a corrected spelling in
// the writer changes the documents and fails this test.
TEST_F(XmlRecords, UserSettingsElementsAsWritten)
{
    SpxVersionsGuard::all(2);
    auto source = normal();
    setDistinctUserSettings(source.get());
    XMLHelper xml;
    ASSERT_EQ(parser.serializeUS001(source.get(), &xml), 1);
    // The record is written without an outer section, so it starts at the left edge. Numbers are
    // decimal, thus 0xFD appears as 253. The mirrored flags are written as TRUE, but the feed
    // teeth of US001 as a number, where 0x101 gives 1.
    EXPECT_EQ(xml.xmlData(),
        "<US001>\n"
        "  <ClassId>1281</ClassId>\n"
        "  <Version>2</Version>\n"
        "  <US001V1>\n"
        "    <MaxNumberOfRepitions>7</MaxNumberOfRepitions>\n"
        "    <NeedleStartPos>-1250</NeedleStartPos>\n"
        "    <StartOffsetY>-250</StartOffsetY>\n"
        "    <TaperingBeginShape>258</TaperingBeginShape>\n"
        "    <TaperingEndShape>3</TaperingEndShape>\n"
        "    <TaperingBeginAngle>45</TaperingBeginAngle>\n"
        "    <TaperingEndAngle>90</TaperingEndAngle>\n"
        "    <TreadTension>253</TreadTension>\n"
        "    <CurrentLength>4000000000</CurrentLength>\n"
        "    <CurrentWidth>6000</CurrentWidth>\n"
        "    <WidthBaseLine>1</WidthBaseLine>\n"
        "    <LengthMirrored>TRUE</LengthMirrored>\n"
        "    <WidthMirrored>TRUE</WidthMirrored>\n"
        "    <LengthBalance>-5</LengthBalance>\n"
        "    <WidthBalance>4</WidthBalance>\n"
        "  </US001V1>\n"
        "  <ExtendedUS001>\n"
        "    <PresserFootPreasure>40</PresserFootPreasure>\n"
        "    <FeedTeethLowered>1</FeedTeethLowered>\n"
        "  </ExtendedUS001>\n"
        "</US001>\n");

    // US003: the density beside the body, one level below the class element;
    // the feed teeth as a truth word (0x100 is lowered, though its low byte is 0).
    SD_SETTING u = source->GetUserSettings();
    u.feedTeethLowered = 0x100;
    source->SetUserSettings(u);
    XMLHelper us3;
    ASSERT_EQ(parser.serializeUS003(source.get(), &us3), 1);
    const std::string t = us3.xmlData();
    // The searched piece runs from the end of the body into the extension, so it also fixes where
    // the density stands and not only that it exists.
    EXPECT_NE(t.find("  </US001V1>\n  <Density>9</Density>\n  <ExtendedUS003>\n"
                     "    <PresserFootPressure>40</PresserFootPressure>\n"
                     "    <FeedtethLowered>TRUE</FeedtethLowered>\n"),
        std::string::npos)
        << t;

    // US002 of a pattern that is no button hole: the header alone, and failure.
    XMLHelper us2;
    // The header is already written when the writer finds that the pattern does not fit. The
    // section is closed all the same, so the text stays well paired although the result is 0, and
    // callers have to look at the return code.
    EXPECT_EQ(parser.serializeUS002(source.get(), &us2), 0);
    EXPECT_EQ(us2.xmlData(), "<US002>\n  <ClassId>1282</ClassId>\n  <Version>2</Version>\n</US002>\n");
    XMLHelper in;
    loadRows(in, wrap(us2.xmlData()));
    // The same header is handed to the reader with a null pattern; it has to answer 0 without
    // using the pointer.
    EXPECT_EQ(parser.deserializeUS002(&in, 2, nullptr), 0);
}

// Feeds the reader text no writer here produced. It accepts ThreadTension here as well as the
// writer's TreadTension from the round trip, and leaves every member without an element alone. The
// values 3, 2500 and 11 are set first so that "left alone" can be seen.
TEST_F(XmlRecords, UserSettingsReaderTakesItsOwnSpellingsAndOnlyWhatIsThere)
{
    auto p = normal();
    SD_SETTING before = p->GetUserSettings();
    before.maxNumberOfRepetitions = 3;
    before.width = 2500;
    before.presserFootPressure = 11;
    p->SetUserSettings(before);
    XMLHelper xml;
    loadRows(xml, wrap("<US001>\n<ClassId>1281</ClassId>\n<Version>2</Version>\n<US001V1>\n"
                       "<ThreadTension>12</ThreadTension>\n<WidthBaseline>7</WidthBaseline>\n"
                       "<LengthMirrored>1</LengthMirrored>\n<WidthMirrored>FALSE</WidthMirrored>\n"
                       "</US001V1>\n<ExtendedUS001>\n<FeedTeethLowered>TRUE</FeedTeethLowered>\n"
                       "</ExtendedUS001>\n</US001>\n"));
    ASSERT_EQ(parser.deserializeUS001(&xml, 2, p.get()), 1);
    const SD_SETTING got = p->GetUserSettings();
    EXPECT_EQ(got.threadTension, 12);
    EXPECT_EQ(p->GetStaticParameters().widthBaseline, 2u); // any other number is 2
    // The writer puts out TRUE, yet the digit 1 counts as true as well, and the word FALSE clears
    // the flag.
    EXPECT_EQ(got.lengthMirrored, 1);
    EXPECT_EQ(got.widthMirrored, 0);
    // In US001 the writer gives this field as a number, but the reader also understands the truth
    // word.
    EXPECT_EQ(got.feedTeethLowered, 1);
    // Members without an element keep the pattern's values.
    EXPECT_EQ(got.maxNumberOfRepetitions, 3u);
    EXPECT_EQ(got.width, 2500u);
    EXPECT_EQ(got.presserFootPressure, 11);
    EXPECT_EQ(got.needleStartPos, before.needleStartPos);

    // Without its body section the values are found in the class element, and
    // the sections stay paired: the caller's section is current afterwards.
    XMLHelper flat;
    // The values stand directly under US003, with no US001V1 section around them. The pattern from
    // the first part is used again, so 500 and 4 below have to come from this second read.
    loadRows(flat, wrap("<US003>\n<ClassId>1283</ClassId>\n<Version>1</Version>\n"
                        "<NeedleStartPos>500</NeedleStartPos>\n<Density>4</Density>\n</US003>\n"));
    const int start = flat.GetScoopeStartIndex();
    ASSERT_EQ(parser.deserializeUS003(&flat, 1, p.get()), 1);
    EXPECT_EQ(flat.GetScoopeStartIndex(), start);
    EXPECT_EQ(p->GetUserSettings().needleStartPos, 500);
    EXPECT_EQ(p->GetUserSettings().density, 4);
}

namespace {
// Two length steps and one width step, as the row table of the record shows them.
void setOptionalParameters(ifcSDPatternCreate* p)
{
    // Sets up everything the OP records can carry, across four structures of the pattern. The
    // numbers are chosen to match the expected text of the golden test, so a change here has to be
    // repeated there.
    SD_SCALE_SETTINGS s = p->GetScaleSettings();
    // The writer accepts micrometres; the golden test shows that it stops after the header and
    // returns 0 for SD_SCALE_KIND_RELATIVE.
    s.scaleKind = SD_SCALE_KIND_MICROMETRES;
    // A table of n steps uses n + 1 range limits: two length steps go with the limits 1000, 5000
    // and 9000, one width step with 0 and 7000. Entries beyond these counts stay as the pattern
    // had them.
    s.lengthStepCount = 2;
    s.lengthRangeLimits[0] = 1000;
    s.lengthRangeLimits[1] = 5000;
    s.lengthRangeLimits[2] = 9000;
    s.lengthSteps[0] = 100;
    s.lengthSteps[1] = 500;
    s.lengthMin = 1000;
    s.lengthDefault = 3000;
    s.lengthMax = 9000;
    s.widthStepCount = 1;
    s.widthRangeLimits[0] = 0;
    s.widthRangeLimits[1] = 7000;
    s.widthSteps[0] = 250;
    s.widthMin = 0;
    s.widthDefault = 3500;
    s.widthMax = 7000;
    p->SetScaleSettings(s);
    SD_PATTERN_STATIC_PARAMETERS sp = p->GetStaticParameters();
    sp.maxSpeed = SD_SPEED_UNLIMITED;
    sp.needlePositioningAllowed = 1;
    sp.lockMode = 3;
    sp.lockType = 1;
    sp.widthBaseline = 2;
    sp.densityMin = 2;
    sp.densityMax = 30;
    p->SetStaticParameters(sp);
    SD_SEW_RECOMMENDATIONS r = p->GetRecommendations();
    r.flags = SD_RECOMMEND_STABILIZER | SD_RECOMMEND_GLIDE_PLATE;
    r.presserFoot = static_cast<SD_P_FOOT_TYPE>(3);
    r.needleType = 4;
    p->SetRecommendations(r);
    // The OP records carry what GetSettings returns, while the US records carry GetUserSettings.
    // Filling the wrong one of the two would leave the record with untouched values.
    SD_SETTING u = p->GetSettings();
    u.maxNumberOfRepetitions = 5;
    u.threadTension = 6;
    u.lengthBalance = -2;
    u.startOffsetY = -300;
    u.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(1);
    u.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(2);
    u.taperingBeginAngle = 30;
    u.taperingEndAngle = 60;
    u.widthBalance = 3;
    u.density = 12;
    u.presserFootPressure = 7;
    u.feedTeethLowered = 1;
    p->SetSettings(u);
}
} // namespace

// Fixes the complete text of an OP001 record in version 2. Both scale blocks lie inside the body
// OP001V01, and the extension comes after it.
TEST_F(XmlRecords, OptionalParametersGoldenDocument)
{
    SpxVersionsGuard::all(2);
    auto p = normal();
    setOptionalParameters(p.get());
    XMLHelper xml;
    ASSERT_EQ(parser.serializeOP001(p.get(), &xml), 1);
    // Several fields are mapped, not copied: the presser foot is 3 in the pattern and 4 in the
    // text, and SD_SPEED_UNLIMITED becomes 0. The top feeder and wing needle elements are 1
    // although no such flag was set, so the reader must not make flags of them. The densities 2,
    // 30 and 12 are missing because OP001 does not carry them.
    EXPECT_EQ(xml.xmlData(),
        "<OP001>\n"
        "  <ClassId>1537</ClassId>\n"
        "  <Version>2</Version>\n"
        "  <OP001V01>\n"
        "    <LockModeAllowed>1</LockModeAllowed>\n"
        "    <MaxSpeedAllowed>0</MaxSpeedAllowed>\n"
        "    <NeedlePositioningAllowed>1</NeedlePositioningAllowed>\n"
        "    <GlidePlateRecomended>1</GlidePlateRecomended>\n"
        "    <PresserFootRecommendation>4</PresserFootRecommendation>\n"
        "    <TopFeederRecommended>1</TopFeederRecommended>\n"
        "    <StabilizerRecommended>1</StabilizerRecommended>\n"
        "    <WingNeedleRecommended>1</WingNeedleRecommended>\n"
        "    <LockTypeBegin>0</LockTypeBegin>\n"
        "    <LockTypeEnd>2</LockTypeEnd>\n"
        "    <NumberOfRepetitions>5</NumberOfRepetitions>\n"
        "    <ThreadTension>6</ThreadTension>\n"
        "    <LengthBalanceCompensations>-2</LengthBalanceCompensations>\n"
        "    <StartOffsetY>-300</StartOffsetY>\n"
        "    <TaperingBeginShape>1</TaperingBeginShape>\n"
        "    <TaperingEndShape>2</TaperingEndShape>\n"
        "    <TaperingBeginAngle>30</TaperingBeginAngle>\n"
        "    <TaperingEndAngle>60</TaperingEndAngle>\n"
        "    <WidthBalanceCompensation>3</WidthBalanceCompensation>\n"
        "    <WidthBaseline>2</WidthBaseline>\n"
        "    <LengthScaleParams>\n"
        "      <LengthScaleMin>1000</LengthScaleMin>\n"
        "      <LengthScaleDefault>3000</LengthScaleDefault>\n"
        "      <LengthScaleMax>9000</LengthScaleMax>\n"
        "      <NumbersOfScaleSteps>2</NumbersOfScaleSteps>\n"
        "      <Range0>1000</Range0>\n"
        "      <Range1>5000</Range1>\n"
        "      <Range2>9000</Range2>\n"
        "      <Step0>100</Step0>\n"
        "      <Step1>500</Step1>\n"
        "    </LengthScaleParams>\n"
        "    <WidthScaleParams>\n"
        "      <WidthScalMin>0</WidthScalMin>\n"
        "      <WidthScaleDefault>3500</WidthScaleDefault>\n"
        "      <WidthScaleMax>7000</WidthScaleMax>\n"
        "      <NumberOfScaleSteps>1</NumberOfScaleSteps>\n"
        "      <Range0>0</Range0>\n"
        "      <Range1>7000</Range1>\n"
        "      <Step0>250</Step0>\n"
        "    </WidthScaleParams>\n"
        "  </OP001V01>\n"
        "  <ExtendedOP001>\n"
        "    <PFootPressure>7</PFootPressure>\n"
        "    <FeedTeethLowered>TRUE</FeedTeethLowered>\n"
        "  </ExtendedOP001>\n"
        "</OP001>\n");

    // Scale settings in another kind: the class element with its header alone.
    SD_SCALE_SETTINGS s = p->GetScaleSettings();
    s.scaleKind = SD_SCALE_KIND_RELATIVE;
    p->SetScaleSettings(s);
    XMLHelper relative;
    EXPECT_EQ(parser.serializeOP001(p.get(), &relative), 0);
    EXPECT_EQ(relative.xmlData(), "<OP001>\n  <ClassId>1537</ClassId>\n  <Version>2</Version>\n</OP001>\n");
}

// Runs the three OP classes in both versions through text and back into a new pattern. What has to
// arrive depends on the case: slit factors and inlay thread belong to OP002, the densities to some
// cases, pressure and feed teeth to version 2.
TEST_F(XmlRecords, OptionalParametersRoundTripInEveryClassAndVersion)
{
    struct Case {
        const char* name;
        int cls; // 1 OP001, 2 OP002 (button hole), 3 OP003
        std::uint8_t version;
    } cases[] = {{"OP001 v1", 1, 1}, {"OP001 v2", 1, 2}, {"OP002 v1", 2, 1}, {"OP002 v2", 2, 2},
                 {"OP003 v1", 3, 1}, {"OP003 v2", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpxVersionsGuard::all(c.version);
        auto source = c.cls == 2 ? buttonHole() : normal();
        setOptionalParameters(source.get());
        if (c.cls == 2) {
            // Only a button hole has slit factors, and they are set through its own interface,
            // which is reached by way of the part interface.
            ifcSDButtonHolePatternCreate* bh = partOf(source.get())->GetButtonHolePatternCreateIfc();
            bh->SetSlitLowerSizeFactor(3999); // written as 3
            bh->SetSlitUpperSizeFactor(5000);
            SD_SEW_RECOMMENDATIONS r = source->GetRecommendations();
            // The flag is added to those already set, so the common flag check further down still
            // holds for this case.
            r.flags |= SD_RECOMMEND_INLAY_THREAD;
            source->SetRecommendations(r);
        }
        int written = 0;
        const std::string text = enclosed(
            [&](XMLHelper* x) {
                return c.cls == 1 ? parser.serializeOP001(source.get(), x)
                    : c.cls == 2  ? parser.serializeOP002(source.get(), x)
                                  : parser.serializeOP003(source.get(), x);
            },
            &written);
        ASSERT_EQ(written, 1);

        auto back = c.cls == 2 ? buttonHole() : normal();
        XMLHelper xml;
        loadRows(xml, text);
        // The class element is current, as the class parsers make it.
        ASSERT_TRUE(xml.SetScoope(c.cls == 1 ? "OP001" : c.cls == 2 ? "OP002" : "OP003", 0));
        // The OP readers look for their fields from the class element itself. The US, SD001, SD002
        // and SD003 readers are called with "Pattern" current and find their element on their own,
        // which is why only the OP tests move the section first.
        const int read = c.cls == 1 ? parser.deserializeOP001(&xml, c.version, back.get())
            : c.cls == 2 ? parser.deserializeOP002(&xml, c.version, partOf(back.get())->GetButtonHolePatternCreateIfc())
                         : parser.deserializeOP003(&xml, c.version, back.get());
        ASSERT_EQ(read, 1) << text;
        // The whole structure is compared, including table entries beyond the step counts. That
        // works because both patterns come from the same factory and nothing changed those entries
        // in either of them.
        EXPECT_EQ(back->GetScaleSettings(), source->GetScaleSettings());
        const SD_PATTERN_STATIC_PARAMETERS sp = back->GetStaticParameters();
        EXPECT_EQ(sp.maxSpeed, SD_SPEED_UNLIMITED); // written as 0
        EXPECT_EQ(sp.needlePositioningAllowed, 1);
        EXPECT_EQ(sp.lockMode, 3u);
        EXPECT_EQ(sp.lockType, 1u);
        EXPECT_EQ(sp.widthBaseline, 2u);
        const SD_SEW_RECOMMENDATIONS r = back->GetRecommendations();
        EXPECT_EQ(r.presserFoot, 3);
        EXPECT_EQ(r.needleType, 4u);
        // The inlay thread flag is masked out as only the OP002 cases set it; it has its own check
        // below. All other flags have to match exactly, so an extra one fails too.
        EXPECT_EQ(r.flags & ~SD_RECOMMEND_INLAY_THREAD, SD_RECOMMEND_STABILIZER | SD_RECOMMEND_GLIDE_PLATE);
        const SD_SETTING got = back->GetSettings();
        EXPECT_EQ(got.maxNumberOfRepetitions, 5u);
        EXPECT_EQ(got.threadTension, 6);
        EXPECT_EQ(got.lengthBalance, -2);
        EXPECT_EQ(got.startOffsetY, -300);
        EXPECT_EQ(got.taperingEndShape, 2);
        EXPECT_EQ(got.taperingEndAngle, 60);
        EXPECT_EQ(got.widthBalance, 3);
        EXPECT_EQ(got.presserFootPressure, c.version > 1 ? 7 : back->GetSettings().presserFootPressure);
        if (c.version > 1) {
            EXPECT_EQ(got.feedTeethLowered, 1);
        }
        // The densities travel with OP003, and with OP002 from version 2.
        const bool densities = c.cls == 3 || (c.cls == 2 && c.version > 1);
        if (densities) {
            EXPECT_EQ(got.density, 12);
            EXPECT_EQ(sp.densityMin, 2);
            EXPECT_EQ(sp.densityMax, 30);
        }
        if (c.cls == 2) {
            ifcSDButtonHolePattern* bh = back->GetProgrammablePatternIfc()->GetButtonHolePatternIfc();
            // The factor is written in whole thousands: 3999 / 1000 gives 3, and 3 x 1000 reads
            // back as 3000. What lies below a full thousand is lost, while 5000 becomes 5 and
            // returns unchanged.
            EXPECT_EQ(bh->GetSlitLowerSizeFactor(), 3000u);
            EXPECT_EQ(bh->GetSlitUpperSizeFactor(), 5000u);
            EXPECT_TRUE(r.flags & SD_RECOMMEND_INLAY_THREAD);
        }
    }
}

namespace {
// The scale settings with the entries beyond the step counts cleared.
SD_SCALE_SETTINGS trimmed(SD_SCALE_SETTINGS s)
{
    // n steps use n + 1 limits, so the limits are cleared from index n + 1 and the steps from
    // index n. With 3 steps the limits 0 to 3 and the steps 0 to 2 remain. With 0 steps the limit
    // at index 0 still remains, and the scale table test has to allow for that.
    for (int i = s.lengthStepCount + 1; i < SD_SCALE_LIMITS; ++i) s.lengthRangeLimits[i] = 0;
    for (int i = s.lengthStepCount; i < SD_SCALE_STEPS_MAX; ++i) s.lengthSteps[i] = 0;
    for (int i = s.widthStepCount + 1; i < SD_SCALE_LIMITS; ++i) s.widthRangeLimits[i] = 0;
    for (int i = s.widthStepCount; i < SD_SCALE_STEPS_MAX; ++i) s.widthSteps[i] = 0;
    return s;
}
} // namespace

// Tries the ends of the table sizes, 0 and 12 steps, and a case where only the length has steps.
// The text is checked for the names it may contain, then the tables are compared after a read.
TEST_F(XmlRecords, OptionalParameterScaleTables)
{
    struct Case {
        const char* name;
        unsigned lengthSteps, widthSteps;
    } cases[] = {{"no steps", 0, 0}, {"twelve steps", 12, 12}, {"length only", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpxVersionsGuard::all(1);
        auto source = normal();
        SD_SCALE_SETTINGS s = source->GetScaleSettings();
        s.lengthStepCount = static_cast<unsigned char>(c.lengthSteps);
        s.widthStepCount = static_cast<unsigned char>(c.widthSteps);
        for (int i = 0; i < SD_SCALE_LIMITS; ++i) {
            // The limits are filled to the end of the table, also beyond the count. Length limits
            // run 1, 101, 201 and width limits 2, 202, 402; the first are odd and the second even,
            // so no value can pass for one of the other table.
            s.lengthRangeLimits[i] = c.lengthSteps ? 100u * i + 1 : 0;
            s.widthRangeLimits[i] = c.widthSteps ? 200u * i + 2 : 0;
        }
        for (int i = 0; i < SD_SCALE_STEPS_MAX; ++i) {
            s.lengthSteps[i] = static_cast<unsigned>(i) < c.lengthSteps ? 10u + i : 0;
            s.widthSteps[i] = static_cast<unsigned>(i) < c.widthSteps ? 20u + i : 0;
        }
        source->SetScaleSettings(s);
        const std::string text = enclosed([&](XMLHelper* x) { return parser.serializeOP001(source.get(), x); });
        // Range and step names run in decimal; a width block of no steps has none.
        EXPECT_EQ(text.find("<Range12>") != std::string::npos, c.lengthSteps == 12);
        EXPECT_EQ(text.find("<Step11>") != std::string::npos, c.lengthSteps == 12);
        // The length block comes first and has ranges of its own, so the search for the width's
        // Range0 has to start at the width block.
        const std::size_t width = text.find("<WidthScaleParams>");
        EXPECT_EQ(text.find("<Range0>", width) != std::string::npos, c.widthSteps != 0);

        auto back = normal();
        // Taken before the read, because this is the value that has to survive when the record
        // holds no width ranges.
        const unsigned int widthRange0 = back->GetScaleSettings().widthRangeLimits[0];
        XMLHelper xml;
        loadRows(xml, text);
        ASSERT_TRUE(xml.SetScoope("OP001", 0));
        ASSERT_EQ(parser.deserializeOP001(&xml, 1, back.get()), 1) << text;
        // The entries the counts use travel; a width block without steps keeps
        // the pattern's first range, which its writer leaves out.
        SD_SCALE_SETTINGS expected = trimmed(s);
        if (!c.widthSteps) expected.widthRangeLimits[0] = widthRange0;
        // Both sides are trimmed: the source was filled beyond its counts, and the new pattern may
        // hold entries of its own there. Neither is part of the record.
        EXPECT_EQ(trimmed(back->GetScaleSettings()), expected);
    }
}

// Starts from one good record and spoils a single element in each case, so a refusal can only come
// from that element. It also checks how much of a refused record has reached the pattern.
TEST_F(XmlRecords, OptionalParametersReaderRefusals)
{
    SpxVersionsGuard::all(2);
    auto source = normal();
    setOptionalParameters(source.get());
    const std::string good = enclosed([&](XMLHelper* x) { return parser.serializeOP001(source.get(), x); });
    // Works on a copy and changes the first match only, so the searched text has to be specific
    // enough to hit the intended element. If it is not found, the failure is recorded and the good
    // text returned. EXPECT is used because ASSERT cannot return from a function with a result.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        std::uint8_t version;
        bool bodyApplied; // the body reached the pattern before the failure
    } cases[] = {
        // 13 steps overrun the 12-entry tables, also when 8 bits of 269 would be 13 or 13 would alias.
        {"13 steps", replaced("<NumbersOfScaleSteps>2<", "<NumbersOfScaleSteps>13<"), 1, false},
        {"269 steps", replaced("<NumbersOfScaleSteps>2<", "<NumbersOfScaleSteps>258<"), 1, false},
        {"a field missing", replaced("    <ThreadTension>6</ThreadTension>\n", ""), 1, false},
        {"a range missing", replaced("      <Range2>9000</Range2>\n", ""), 1, false},
        {"a step missing", replaced("      <Step0>250</Step0>\n", ""), 1, false},
        {"no pressure in version 2", replaced("    <PFootPressure>7</PFootPressure>\n", ""), 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto back = normal();
        const SD_SCALE_SETTINGS before = back->GetScaleSettings();
        const SD_SETTING settingsBefore = back->GetSettings();
        XMLHelper xml;
        loadRows(xml, c.text);
        ASSERT_TRUE(xml.SetScoope("OP001", 0));
        EXPECT_EQ(parser.deserializeOP001(&xml, c.version, back.get()), 0);
        // A fault in the body leaves the scale settings untouched, so the body has to be read in
        // full before anything is stored. A fault in the extension comes after that: the result is
        // 0, but the scale settings have already changed.
        EXPECT_EQ(back->GetScaleSettings() == before, !c.bodyApplied);
        EXPECT_EQ(back->GetSettings().presserFootPressure, settingsBefore.presserFootPressure);
    }
    // Version 1 reads no extension, whether it is there or not.
    auto back = normal();
    XMLHelper xml;
    // The text that fails as version 2 passes here. The version argument decides, not the Version
    // element, which still says 2 in this text.
    loadRows(xml, replaced("    <PFootPressure>7</PFootPressure>\n", ""));
    ASSERT_TRUE(xml.SetScoope("OP001", 0));
    EXPECT_EQ(parser.deserializeOP001(&xml, 1, back.get()), 1);
}

namespace {
// Takes whole micrometres and stores them as fixed-point values. The command stands before z in
// the argument list, so a move with side motion has to name its command as well, usually 0.
SD_STITCH_UM Move(int x, int y, SD_COMMAND command = 0, int z = 0)
{
    SD_STITCH_UM s;
    s.x = VFIXED(x);
    s.y = VFIXED(y);
    s.z = VFIXED(z);
    s.command = command;
    return s;
}

// An SDC001 chunk of the moves at the resolution (new bytes, the caller's).
SD_STITCH_DATA Chunk(std::deque<SD_STITCH_UM> moves, int res, int resZ = 0)
{
    // One resolution serves both X and Y, and the side motion has its own, with 0 for chunks that
    // have none. The moves arrive by value, so the generator works on a copy of the caller's list.
    SD_STITCH_DATA d;
    EXPECT_TRUE(SDC_DesignChunkWriter::Instance()->GenerateSDC001(moves, d, res, res, resZ));
    return d;
}

// Copies the bytes, so a state saved before a call can be compared with the chunk after it, even
// if the original buffer has changed.
std::vector<unsigned char> BytesOf(const SD_STITCH_DATA& d) { return {d.data, d.data + d.size}; }

// The start position is set next to the chunk because the SD001 record carries both; the tests
// look for it in the settings of the pattern that was read.
std::unique_ptr<ifcSDPatternCreate> NormalWith(SD_STITCH_DATA chunk, int startX)
{
    std::unique_ptr<ifcSDPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
    EXPECT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(chunk));
    SD_SETTING s = p->GetSettings();
    s.needleStartPos = startX;
    p->SetSettings(s);
    return p;
}
} // namespace

// Fixes the text of the stitch rows alone. The coordinates are in micrometres and not in units of
// the chunk: the side step of 3 units at 10 is written as 30.
TEST_F(XmlRecords, StitchRowsAsWritten)
{
    // 1 um units; a side step of 3 units at 10 um; a trim command record.
    SD_STITCH_DATA chunk = Chunk({Move(37, -5), Move(12, 0, 0, 30), Move(0, 0, 8)}, 1, 10);
    XMLHelper xml;
    ASSERT_TRUE(parser.WriteChunkToXML(&xml, chunk));
    EXPECT_EQ(xml.xmlData(),
        "<Stitch0>\n  <X>37</X>\n  <Y>-5</Y>\n  <Z>0</Z>\n  <CMD>0</CMD>\n</Stitch0>\n"
        "<Stitch1>\n  <X>12</X>\n  <Y>0</Y>\n  <Z>30</Z>\n  <CMD>0</CMD>\n</Stitch1>\n"
        "<Stitch2>\n  <X>0</X>\n  <Y>0</Y>\n  <Z>0</Z>\n  <CMD>8</CMD>\n</Stitch2>\n");
    // The caller's bytes stay the caller's.
    EXPECT_EQ(chunk.size, 11u);
    // The chunk was never handed to a pattern, so the test has to free it, with the array form
    // that fits its allocation.
    delete[] chunk.data;
}

// Whatever the encoding of the source chunk, the pattern that is read holds SDC001 at the same
// resolutions and with the bytes a direct conversion gives. Three cases start as SDC001, the last
// one in the common encoding.
TEST_F(XmlRecords, StitchDataReadsBackAtItsOwnResolution)
{
    SD_STITCH_DATA common;
    common.containerType = SD_STITCH_DATA_COMMON;
    common.resolutionX = common.resolutionY = 100;
    common.resolutionZ = 0;
    common.size = 4;
    common.data = new unsigned char[4] {0x05, 0xFB, 0x7F, 0x01};
    struct Case {
        const char* name;
        SD_STITCH_DATA chunk;
    } cases[] = {
        {"1 um, detail under 0.1 mm", Chunk({Move(37, -5), Move(-1234, 20000), Move(1, 1, 1)}, 1)},
        {"100 um with commands", Chunk({Move(1200, 500), Move(0, 0, 2), Move(-12800, 300, 11)}, 100)},
        {"10 um with side motion", Chunk({Move(100, 0, 0, 20), Move(0, 50, 0, -1270), Move(0, 0, 8, 30)}, 10, 10)},
        {"common encoding", common},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = NormalWith(c.chunk, -1500);
        SD_STITCH_DATA held = source->GetNormalPatternIfc()->GetStitchdata();
        SD_STITCH_DATA expected;
        std::unique_ptr<unsigned char[]> owned;
        // The result may point to bytes held by expected and owned, so both have to live as long
        // as sdc is used, which is to the end of the loop body.
        const SD_STITCH_DATA* sdc = SDC_ChunkConverter().asSDC001(held, expected, owned);
        ASSERT_NE(sdc, nullptr);
        const std::vector<unsigned char> before = BytesOf(held);
        int written = 0;
        const std::string text =
            enclosed([&](XMLHelper* x) { return parser.serializeSD001(source.get(), held, x); }, &written);
        ASSERT_EQ(written, 1);
        // Writing must not alter the pattern's own chunk, even where the rows need a conversion
        // first; the bytes saved before the call prove it.
        EXPECT_EQ(BytesOf(source->GetNormalPatternIfc()->GetStitchdata()), before);

        auto back = normal();
        XMLHelper xml;
        loadRows(xml, text);
        const int start = xml.GetScoopeStartIndex();
        ASSERT_EQ(parser.deserializeSD001(&xml, 1, back->GetNormalPatternCreateIfc()), 1);
        EXPECT_EQ(xml.GetScoopeStartIndex(), start);
        const SD_STITCH_DATA got = back->GetNormalPatternIfc()->GetStitchdata();
        EXPECT_EQ(got.containerType, unsigned(SD_STITCH_DATA_SDC001));
        EXPECT_EQ(got.resolutionX, sdc->resolutionX);
        EXPECT_EQ(got.resolutionY, sdc->resolutionY);
        EXPECT_EQ(got.resolutionZ, sdc->resolutionZ);
        EXPECT_EQ(BytesOf(got), BytesOf(*sdc));
        EXPECT_EQ(back->GetSettings().needleStartPos, -1500);
    }
}

// Feeds hand-written rows to the reader to fix its rules: rows are found by number until one is
// missing, numbers are read leniently, and a chunk that cannot be encoded is refused as a whole.
TEST_F(XmlRecords, StitchRowsReader)
{
    // Ends inside the open SDC1 section, right where the stitch rows go. Tail closes what this
    // opens; the first loop closes the sections itself, as it has to place rows between SDC1 and
    // the end of the container.
    const std::string head = "<SD001>\n<ClassId>769</ClassId>\n<Version>1</Version>\n<umPer_XUnits>1</umPer_XUnits>\n"
                             "<umPer_YUnits>1</umPer_YUnits>\n<umPer_ZUnits>0</umPer_ZUnits>\n<StartX>0</StartX>\n"
                             "<StitchDataContainer>\n<SDC1>\n<ClassId>513</ClassId>\n<Version>1</Version>\n";
    const std::string tail = "</SDC1>\n</StitchDataContainer>\n</SD001>\n";
    // The number goes into the section name, by which the reader finds the row. Passing another
    // rest leaves out or changes the elements after X.
    auto stitch = [](int n, const std::string& x, const std::string& rest = "<Y>0</Y>\n<Z>0</Z>\n<CMD>0</CMD>\n") {
        const std::string name = "Stitch" + std::to_string(n);
        return "<" + name + ">\n<X>" + x + "</X>\n" + rest + "</" + name + ">\n";
    };
    struct Case {
        const char* name;
        std::string rows;
        std::string after; // rows after the container section
        bool ok;
        // At 1 um a unit, a plain stitch takes two bytes, X then Y: X 5 and Y 0 give 05 00. "15mm"
        // counts as 15, thus 0F, and an empty X as 0.
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"0, 1 and 3: the missing 2 ends the rows", stitch(0, "5") + stitch(1, "6") + stitch(3, "7"), "", true,
         {0x05, 0x00, 0x06, 0x00}},
        {"15 with letters, and an empty X", stitch(0, "15mm") + stitch(1, ""), "", true, {0x0F, 0x00, 0x00, 0x00}},
        {"a missing Y is 0", stitch(0, "3", "<Z>0</Z>\n"), "", true, {0x03, 0x00}},
        {"the next container's rows are not ours", stitch(0, "1"),
         "<SDC2>\n<ClassId>513</ClassId>\n<Version>1</Version>\n" + stitch(1, "9") + "</SDC2>\n", true, {0x01, 0x00}},
        {"no rows", "", "", false, {}},
        {"a coordinate beyond the fixed-point range", stitch(0, "600000"), "", false, {}},
        {"a step no record holds", stitch(0, "40000"), "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = head + c.rows + "</SDC1>\n" + c.after + "</StitchDataContainer>\n</SD001>\n";
        auto back = normal();
        const SD_STITCH_DATA before = back->GetNormalPatternIfc()->GetStitchdata();
        XMLHelper xml;
        loadRows(xml, wrap(doc));
        const int start = xml.GetScoopeStartIndex();
        EXPECT_EQ(parser.deserializeSD001(&xml, 1, back->GetNormalPatternCreateIfc()), c.ok ? 1 : 0);
        EXPECT_EQ(xml.GetScoopeStartIndex(), start);
        const SD_STITCH_DATA got = back->GetNormalPatternIfc()->GetStitchdata();
        if (c.ok) {
            EXPECT_EQ(BytesOf(got), c.bytes);
        } else {
            // The pointer is compared, not the bytes: after a refusal the pattern has to hold the
            // very same chunk as before, not a replacement with equal content.
            EXPECT_EQ(got.data, before.data);
        }
    }

    // A record without its resolution, or whose container names another class, fails.
    for (const std::string& bad : {std::string("<umPer_YUnits>1</umPer_YUnits>\n"), std::string("<ClassId>513</ClassId>\n")}) {
        std::string doc = head + stitch(0, "1") + tail;
        // The chunk's class number is exchanged for another one, while the resolution element is
        // taken out altogether. Both edits leave the remaining rows intact, so the refusal comes
        // from the edit alone.
        doc.replace(doc.find(bad), bad.size(), bad.find("ClassId") != std::string::npos ? "<ClassId>515</ClassId>\n" : "");
        auto back = normal();
        XMLHelper xml;
        loadRows(xml, wrap(doc));
        const int start = xml.GetScoopeStartIndex();
        EXPECT_EQ(parser.deserializeSD001(&xml, 1, back->GetNormalPatternCreateIfc()), 0) << bad;
        EXPECT_EQ(xml.GetScoopeStartIndex(), start);
    }

    // A chunk of the design encoding has no XML form: the header alone.
    SD_STITCH_DATA design;
    design.containerType = SD_STITCH_DATA_DESIGN;
    design.resolutionX = design.resolutionY = 100;
    unsigned char bytes[2] = {1, 1};
    // The bytes lie on the stack, which is fine because the chunk is only passed to the writer and
    // never added to the pattern.
    design.data = bytes;
    design.size = 2;
    auto p = normal();
    XMLHelper xml;
    EXPECT_EQ(parser.serializeSD001(p.get(), design, &xml), 0);
    EXPECT_EQ(xml.xmlData(), "<SD001>\n  <ClassId>769</ClassId>\n  <Version>1</Version>\n</SD001>\n");
}

namespace {
// Builds a part from the fields the tests vary; the others are the same in each part. An
// associated part of -1 stands for none.
SD_PART_DATA Part(unsigned number, int associated, unsigned single, unsigned repetitions = 4)
{
    SD_PART_DATA d;
    d.stitchDataNumber = number;
    d.startPositionX = -300;
    d.scaleXDisabled = 1;
    d.numberOfRepetitions = repetitions;
    d.notRepeatable = single;
    d.associatedPart = associated;
    d.positionAndDirection = 0x44;
    return d;
}
} // namespace

// Takes four parts and two chunks of different encoding and resolution through SD002 and back. The
// record has room for one resolution only, so the interesting question is what happens to the
// chunk that does not fit it.
TEST_F(XmlRecords, PartStitchDataRoundTripWithWholeNumbers)
{
    auto source = buttonHole();
    ifcSDPartPatternCreate* create = partOf(source.get());
    // Numbers above 8 bits: the text carries them whole.
    const SD_PART_DATA parts[] = {Part(300, -1, 0), Part(2, 260, 0, 1000), Part(2, 5, 1), Part(1, -1, 0)};
    // Cut to 8 bits, 300 would come back as 44, 260 as 4 and 1000 as 232, so a narrowing anywhere
    // on the way is seen.
    for (const SD_PART_DATA& p : parts) ASSERT_TRUE(create->AddPartdata(p));
    SD_STITCH_DATA common;
    common.containerType = SD_STITCH_DATA_COMMON;
    common.resolutionX = common.resolutionY = 10;
    common.size = 2;
    common.data = new unsigned char[2] {0x05, 0x07};
    const SD_STITCH_DATA chunks[] = {common, Chunk({Move(50, 0, 0, 20), Move(-3, 7)}, 1, 10)};
    for (unsigned i = 0; i < 2; ++i) {
        SD_PART_STITCH_DATA s;
        // Chunk numbers start at 1, while the containers in the text are counted from SDC0. The
        // order of the list connects them, so the second chunk read has to be number 2 again.
        s.stitchDataNumber = i + 1;
        s.stitchData = chunks[i];
        ASSERT_TRUE(create->AddPartStitchdata(s));
    }
    int written = 0;
    const std::string text = enclosed([&](XMLHelper* x) { return parser.serializeSD002(source.get(), x); }, &written);
    ASSERT_EQ(written, 1);
    // The first chunk's resolution, its rows converted; the first container is "SDC0".
    EXPECT_NE(text.find("    <umPerXUnits>10</umPerXUnits>\n"), std::string::npos);
    EXPECT_NE(text.find("<NumberOfPartInfo>4</NumberOfPartInfo>"), std::string::npos);
    EXPECT_NE(text.find("      <StitchDataNo>300</StitchDataNo>\n"), std::string::npos);
    EXPECT_NE(text.find("      <AssociatedPart>260</AssociatedPart>\n"), std::string::npos);
    EXPECT_NE(text.find("      <SDC0>\n        <ClassId>513</ClassId>\n"), std::string::npos) << text;

    auto back = buttonHole();
    XMLHelper xml;
    loadRows(xml, text);
    const int start = xml.GetScoopeStartIndex();
    ASSERT_EQ(parser.deserializeSD002(&xml, 1, partOf(back.get())), 1);
    EXPECT_EQ(xml.GetScoopeStartIndex(), start);
    const std::list<SD_PART_DATA> got = back->GetPartPatternIfc()->GetPartdata();
    // The third part was added with the associated part 5 but is marked as not repeatable. The
    // association does not survive in that case and comes back as -1; the other three parts return
    // unchanged.
    const SD_PART_DATA expected[] = {Part(300, -1, 0), Part(2, 260, 0, 1000), Part(2, -1, 1), Part(1, -1, 0)};
    ASSERT_EQ(got.size(), 4u);
    auto it = got.begin();
    for (const SD_PART_DATA& e : expected) EXPECT_EQ(*it++, e);
    const std::list<SD_PART_STITCH_DATA> chunksBack = back->GetPartPatternIfc()->GetPartStitchdata();
    ASSERT_EQ(chunksBack.size(), 2u);
    EXPECT_EQ(chunksBack.back().stitchDataNumber, 2u);
    // The record carries the first chunk's resolution: rows it divides keep it;
    // the finer rows of the second chunk, and their side motion, are encoded
    // finer, not rounded or folded.
    const SD_STITCH_DATA first = chunksBack.front().stitchData;
    EXPECT_EQ(first.containerType, unsigned(SD_STITCH_DATA_SDC001));
    EXPECT_EQ(first.resolutionX, 10);
    // The rows are in micrometres, 5 x 10 = 50 and 7 x 10 = 70. Divided by the record's resolution
    // of 10 they give the same two bytes again.
    EXPECT_EQ(BytesOf(first), (std::vector<unsigned char> {0x05, 0x07}));
    const SD_STITCH_DATA fine = chunksBack.back().stitchData;
    // The second chunk has a move of -3 and 7, which are no multiples of 10, so the reader has to
    // go down to 1 um to keep them.
    EXPECT_EQ(fine.resolutionX, 1);
    // The two chunks are compared through their rows, which are in micrometres and so do not
    // depend on the resolution or encoding either chunk happens to have.
    XMLHelper rowsBack, rowsBefore;
    ASSERT_TRUE(parser.WriteChunkToXML(&rowsBack, fine));
    ASSERT_TRUE(parser.WriteChunkToXML(&rowsBefore, source->GetPartPatternIfc()->GetPartStitchdata().back().stitchData));
    EXPECT_EQ(rowsBack.xmlData(), rowsBefore.xmlData());

    // Not a part pattern: nothing written. A "RepeatableMode" of 7 reads as 2.
    XMLHelper none;
    // The temporary pattern lives until the end of the whole expression, so its raw pointer is
    // valid during the call. Unlike US002, which leaves its header behind, this writer puts out
    // nothing on failure.
    EXPECT_EQ(parser.serializeSD002(normal().get(), &none), 0);
    EXPECT_EQ(none.xmlData(), "");
    std::string seven = text;
    const std::string mode = "<RepeatableMode>1</RepeatableMode>";
    seven.replace(seven.find(mode), mode.size(), "<RepeatableMode>7</RepeatableMode>");
    auto again = buttonHole();
    XMLHelper in;
    loadRows(in, seven);
    ASSERT_EQ(parser.deserializeSD002(&in, 1, partOf(again.get())), 1);
    // The first mode 1 in the text belongs to the second part, the one tied to part 260. With the
    // changed mode it comes back repeatable and with no associated part.
    const SD_PART_DATA second = *std::next(again->GetPartPatternIfc()->GetPartdata().begin());
    EXPECT_EQ(second.notRepeatable, 0u);
    EXPECT_EQ(second.associatedPart, -1);
}

// Spoils one element of a good SD002 record in each case. Every refusal has to restore the
// caller's section and leave the pattern without any chunk.
TEST_F(XmlRecords, PartStitchDataReaderRefusals)
{
    auto source = buttonHole();
    ASSERT_TRUE(partOf(source.get())->AddPartdata(Part(1, -1, 0)));
    SD_PART_STITCH_DATA s;
    s.stitchDataNumber = 1;
    s.stitchData = Chunk({Move(100, 0)}, 100);
    ASSERT_TRUE(partOf(source.get())->AddPartStitchdata(s));
    const std::string good = enclosed([&](XMLHelper* x) { return parser.serializeSD002(source.get(), x); });
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    // The large numbers separate a range check from a silent cut: in 16 bits, 70000 would become
    // 4464 and 65536 would become 0.
    const std::string cases[] = {
        replaced("<NumberOfPartInfo>1<", "<NumberOfPartInfo>2<"),     // a part section missing
        replaced("<NumberOfSDC>1<", "<NumberOfSDC>70000<"),           // beyond a 16-bit count
        replaced("<StitchDataNo>1<", "<StitchDataNo>65536<"),         // beyond the record's field
        replaced("      <ClassId>513</ClassId>\n", "      <ClassId>515</ClassId>\n"), // not a chunk
        replaced("<umPerYUnits>100<", "<Nothing>100<"),               // no resolution
        replaced("<X>100</X>", "<Q>100</Q>"),                         // a chunk without rows
    };
    for (const std::string& text : cases) {
        auto back = buttonHole();
        XMLHelper xml;
        loadRows(xml, text);
        const int start = xml.GetScoopeStartIndex();
        EXPECT_EQ(parser.deserializeSD002(&xml, 1, partOf(back.get())), 0) << text;
        EXPECT_EQ(xml.GetScoopeStartIndex(), start);
        EXPECT_TRUE(back->GetPartPatternIfc()->GetPartStitchdata().empty());
    }
}

// Puts one object of each type into an outline pattern, checks pieces of the text and compares
// both objects after the read, in the order in which they were added.
TEST_F(XmlRecords, OutlineStitchDataRoundTrip)
{
    auto source = outline();
    ifcSDOutlinePatternCreate* create = source->GetOutlinePatternCreateIfc();
    SD_OUTLINE_OBJECT_DATA o;
    o.position = {1500, -300};
    o.start = SD_OUTLINE_RIGHT_LINE;
    o.end = SD_OUTLINE_LEFT_LINE;
    o.left = {{0, 0}};
    o.right = {{2000, 0}, {2100, 3000}};
    // The middle line is empty on purpose. It has to keep its place, so that the third line is
    // still written as TwixtLine2 and the list comes back with three entries.
    o.twixtLines = {{{1000, 0}}, {}, {{1200, 5}, {1300, 3000}}};
    ASSERT_TRUE(create->AddObjectdata(o));
    SD_OUTLINE_STITCH_DATA st;
    st.position = {-40, 70};
    st.stitchData = Chunk({Move(37, 5), Move(0, 0, 8)}, 1);
    ASSERT_TRUE(create->AddObjectdata(st));
    SD_SETTING settings = source->GetSettings();
    settings.needleStartPos = 750;
    source->SetSettings(settings);

    int written = 0;
    const std::string text = enclosed([&](XMLHelper* x) { return parser.serializeSD003(source.get(), x); }, &written);
    ASSERT_EQ(written, 1);
    EXPECT_NE(text.find("    <SDC0>\n      <!-- === Objecttype Outline === -->\n      <umPerXUnits>1</umPerXUnits>\n"),
        std::string::npos)
        << text;
    // The right line at the start is written as 1 and the left line at the end as 0, so go by the
    // value and not by the element's name. The single point of the left side appears under
    // LowerLine.
    EXPECT_NE(text.find("<StartPosLeft>1</StartPosLeft>\n      <EndPosLeft>0</EndPosLeft>\n"
                        "      <LowerLine>\n        <Size>1</Size>\n        <Point0>\n          <X>0</X>\n"),
        std::string::npos);
    EXPECT_NE(text.find("<TwixtLine2>\n          <Size>2</Size>\n          <TwixtPoint0>\n"), std::string::npos);
    EXPECT_NE(text.find("<PosInPatternX>1500</PosInPatternX>\n      <PosInPatternY>-300</PosInPatternY>\n"),
        std::string::npos);

    auto back = outline();
    XMLHelper xml;
    loadRows(xml, text);
    const int start = xml.GetScoopeStartIndex();
    ASSERT_EQ(parser.deserializeSD003(&xml, 1, back->GetOutlinePatternCreateIfc()), 1);
    EXPECT_EQ(xml.GetScoopeStartIndex(), start);
    EXPECT_EQ(back->GetSettings().needleStartPos, 750);
    // Each entry has a type and both an outline and a stitch member; the type tells which of them
    // counts. The references a and b below point into this local list, so it has to stay alive for
    // the checks.
    const std::list<SD_OUTLINE_DATA> objects = back->GetOutlinePatternIfc()->GetObjectdata();
    ASSERT_EQ(objects.size(), 2u);
    const SD_OUTLINE_OBJECT_DATA& a = objects.front().outline;
    EXPECT_EQ(objects.front().type, SD_OUTLINE_OBJECT_OUTLINE);
    EXPECT_EQ(a.position, (SD_OUTLINE_POINT {1500, -300}));
    EXPECT_EQ(a.start, SD_OUTLINE_RIGHT_LINE);
    EXPECT_EQ(a.end, SD_OUTLINE_LEFT_LINE);
    EXPECT_EQ(a.left, o.left);
    EXPECT_EQ(a.right, o.right);
    EXPECT_EQ(a.twixtLines, o.twixtLines);
    const SD_OUTLINE_STITCH_DATA& b = objects.back().stitch;
    EXPECT_EQ(objects.back().type, SD_OUTLINE_OBJECT_STITCH);
    EXPECT_EQ(b.position, (SD_OUTLINE_POINT {-40, 70}));
    EXPECT_EQ(b.stitchData.resolutionX, 1);
    EXPECT_EQ(BytesOf(b.stitchData), BytesOf(source->GetOutlinePatternIfc()->GetObjectdata().back().stitch.stitchData));

    // Not an outline pattern: an empty record and failure; a missing object fails the read.
    XMLHelper none;
    EXPECT_EQ(parser.serializeSD003(normal().get(), &none), 0);
    // Here the section is opened and closed but has no header, unlike the failed SD001 and US002
    // writes.
    EXPECT_EQ(none.xmlData(), "<SD003>\n</SD003>\n");
    std::string missing = text;
    const std::string count = "<NumOfSDC>2</NumOfSDC>";
    // The count promises three objects while the text holds two, so the read fails at the third.
    missing.replace(missing.find(count), count.size(), "<NumOfSDC>3</NumOfSDC>");
    auto refused = outline();
    XMLHelper in;
    loadRows(in, missing);
    EXPECT_EQ(parser.deserializeSD003(&in, 1, refused->GetOutlinePatternCreateIfc()), 0);
    // The two objects that could be read must not reach the pattern either: a refused record adds
    // none of its objects.
    EXPECT_TRUE(refused->GetOutlinePatternIfc()->GetObjectdata().empty());
}
