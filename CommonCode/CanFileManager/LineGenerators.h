#pragma once
// The stitch generators that line objects and composites call. The running, double and
// triple stitches, cutwork tabs and emboss lines are this library's own and answer by
// default; the motif subsystem above installs its generator here, and tests install
// stand-ins over the defaults.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class CCurveRep;
class SMotifLine;
namespace MotifParameters {
struct MotifLineParams;
}

enum class ERunType : int32_t { Running = 0, Double = 1, Triple = 2 };

// How a line generator flattens a curve; other values give no points.
enum class EQorCurveHandling : int32_t {
    CornerFlagCurve = 0, // the corner-flag curve flattening
    OpenSections = 1,    // the sectioned curve, open
    ClosedSections = 2,  // the sectioned curve, closed
};

struct DoubleParams {
    uint32_t zigzagWidth = 0; // 0 a plain double stitch
    bool linking = false;     // the needle turns across the end of the line
};

// {mitre kind 0 to 3, angle in degrees} of one end of a motif line.
struct MiteredEndParams {
    uint8_t kind = 0;
    uint32_t angle = 45;
};

class ILineGenerators {
public:
    virtual ~ILineGenerators() = default;
    // Running, double or triple stitches along the representation's program curve.
    virtual void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& rep, uint32_t stitchLength,
                                    ERunType type, DoubleParams params) = 0;
    // Needle points of a cut line that leaves uncut tabs.
    virtual std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView types, uint32_t count,
                                                      uint32_t stitchLength, bool flag, int32_t halfTabDistance,
                                                      int32_t tabDistance, int32_t tabLength) = 0;
    // Needle points of a running stitch along a pixel line.
    virtual void RunningStitchFromPixelLine(const PointI* pixels, uint64_t count, uint32_t stitchLength,
                                            std::vector<PointI>& out, bool flag) = 0;
    // Reworks an object's stitches and colours along the line: the caller took them out
    // of its own buffer; they leave the context's recent lists and are added again.
    virtual void Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                        std::vector<QorSoftware::Qh4::CEmbStitch> stitches,
                        std::vector<QorSoftware::Qh4::CEmbThread> colours) = 0;

    // The legacy column, feather and ring shapes; each point array holds exactly the
    // points named (4, 8, 8, 3 and 2). This library's own forward to CStitchManager; an
    // implementation without them stitches nothing.
    virtual void ColumnStitch(ICreateStitchesContext&, const PointI (&)[4], uint32_t /*density*/,
                              uint32_t /*patternNumber*/)
    {
    }
    virtual void CurvedColumn(ICreateStitchesContext&, const PointI (&)[8], uint32_t /*density*/,
                              uint32_t /*patternNumber*/)
    {
    }
    // direction -1, 0 (both sides) or 1.
    virtual void FeatherColumn(ICreateStitchesContext&, const PointI (&)[8], uint32_t /*density*/,
                               uint32_t /*length*/, int32_t /*direction*/)
    {
    }
    virtual void CircleColumn(ICreateStitchesContext&, const PointI (&)[3], uint32_t /*density*/,
                              uint32_t /*patternNumber*/)
    {
    }
    virtual void CircleStitch(ICreateStitchesContext&, const PointI (&)[2], uint32_t /*stitchLength*/) {}
};

// The installed generators (not owned), else this library's own; null restores those.
ILineGenerators* GetLineGenerators();
void SetLineGenerators(ILineGenerators* generators);

} // namespace ShapeListObjects

namespace MotifRun {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

// Names a motif: a database motif by number (system 0 to 9999, user 10000 to 19999);
// the text and data ride along and are not read by the motif sources.
struct MotifIdentifier {
    MotifIdentifier() = default;
    MotifIdentifier(bool databaseMotif, int32_t number) : isDatabaseMotif(databaseMotif), id(number) {}

    bool isDatabaseMotif = true;
    int32_t id = -1;
    bool hasText = false;
    std::string text;
    std::vector<uint8_t> data;
};
// The id counts only for database motifs, the text only when there is one.
bool operator==(const MotifIdentifier& a, const MotifIdentifier& b);

// The motif an object chose: a size of -1 in either direction selects the motif's own.
struct Motif {
    MotifIdentifier identifier;
    QorSoftware::CommonTypes::SizeI size;
    bool mirrorX = false;
    bool mirrorY = false;
};
bool operator==(const Motif& a, const Motif& b);

// The drawing target of motif previews; the user interface implements it.
class IDrawInterface {
public:
    virtual ~IDrawInterface() = default;
    virtual void BeginDraw() = 0;
    virtual void EndDraw() = 0;
    // A corner-flag curve (types 1 corner, 0 smooth).
    virtual void DrawCurve(const PointI* points, const int32_t* types, uint32_t count, uint32_t colour) = 0;
    virtual void DrawPolyline(const PointI* points, uint64_t count) = 0;
    // Maps the design-space source onto the drawing-space target.
    virtual void SetMapping(const RectI& source, const RectI& target) = 0;
    // The design-space rectangle a drawing-space one covers under the mapping.
    virtual RectI MapToSource(const RectI& target) = 0;
};

// A motif as the motif subsystem defines it; opaque here but for its points and preview.
class IMotif {
public:
    virtual ~IMotif() = default;
    // The needle points at the motif's default size with one flag byte each (1 a
    // corner); none unless the motif subsystem's motif gives them.
    virtual void ExtractPoints(std::vector<QorSoftware::CommonTypes::PointI>& points,
                               std::vector<uint8_t>& flags) const
    {
        points.clear();
        flags.clear();
    }
    virtual void DrawPreview(IDrawInterface* /*target*/, const RectI& /*rect*/, uint32_t /*colour*/) const {}
};

class IGetMotifByID;

// Holds one database motif (or none) for previews, and extracts motif points.
class CMotifHelper {
public:
    // Without the default motif: an unknown number holds none.
    CMotifHelper(IGetMotifByID& source, uint32_t motifId);
    void Draw(IDrawInterface* target, const RectI& rect, uint32_t colour) const;
    static void Draw(IDrawInterface* target, const RectI& rect, const IMotif* motif, uint32_t colour);
    const IMotif* HeldMotif() const { return m_motif.get(); }

    static void ExtractPoints(const IMotif& motif, std::vector<QorSoftware::CommonTypes::PointI>& points,
                              std::vector<uint8_t>& flags)
    {
        motif.ExtractPoints(points, flags);
    }
    // Types 1 corner, 0 smooth.
    static void ExtractPoints(const IMotif& motif, std::vector<PointI>& points, std::vector<int32_t>& types);
    static void ExtractPoints(const IMotif& motif, std::vector<PointI>& points);
    static void Delete(std::shared_ptr<const IMotif>& motif) { motif.reset(); }

private:
    std::shared_ptr<const IMotif> m_motif;
};

class IGetMotifByID {
public:
    virtual ~IGetMotifByID() = default;
    virtual std::shared_ptr<const IMotif> GetMotifByID(const MotifIdentifier& id, bool flag) = 0;
};

using MotifGetterFn = std::function<std::shared_ptr<const IMotif>(const MotifIdentifier&, bool)>;

// A replacement motif source for tests and tools; empty unless one was installed.
struct MockMotifGetter {
    MotifGetterFn function;
};
MockMotifGetter& GetTheMockMotifGetter();

// The process-wide motif database, installed by the motif subsystem, which locks it
// for the duration of each lookup; empty when there is none.
void SetMotifDatabaseLookup(MotifGetterFn lookup);

// The source that motif lines hand to the motif generator: the mock when one is
// installed, else the database, else null.
class CSimpleGetMotif final : public IGetMotifByID {
public:
    std::shared_ptr<const IMotif> GetMotifByID(const MotifIdentifier& id, bool flag) override;
};

using ShapeListObjects::EQorCurveHandling;

class IMotifRunGenerator {
public:
    virtual ~IMotifRunGenerator() = default;
    // Fills `out` with the needle points of the motif run that the line's settings
    // and the representation's pixel line describe; false on failure.
    virtual bool GenerateMotifRunningLine(const ShapeListObjects::SMotifLine& line, ShapeListObjects::CCurveRep& rep,
                                          IGetMotifByID& source, std::vector<QorSoftware::CommonTypes::PointI>& out, bool fitSpacing,
                                          EQorCurveHandling handling, double scale,
                                          const ShapeListObjects::MiteredEndParams* front,
                                          const ShapeListObjects::MiteredEndParams* back) = 0;
    // The motif run along a polyline (every point a corner) with the params' motif,
    // kerning, spacing and fit-to-curve and the motif's own running length: no
    // mitres, spacing not fitted, corner-flag handling, scale 1. Without an
    // implementation the run is empty.
    virtual bool GenerateMotifRunAlongPolyline(const std::vector<QorSoftware::CommonTypes::PointI>& polyline,
                                               const ShapeListObjects::MotifParameters::MotifLineParams& params,
                                               IGetMotifByID& source, std::vector<QorSoftware::CommonTypes::PointI>& out)
    {
        (void)polyline, (void)params, (void)source;
        out.clear();
        return false;
    }
};

// Null until the motif subsystem installs it; not owned.
IMotifRunGenerator* GetMotifRunGenerator();
void SetMotifRunGenerator(IMotifRunGenerator* generator);

} // namespace MotifRun
