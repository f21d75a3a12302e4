/*
 * Turns one design object into summary text by double dispatch. Each Visit override passes its
 * object to VisitT, which calls Enter, then the Body overload for that type, then Leave, or
 * Abandon if the body throws. The formatter, the depth counter and the result are members, so
 * nested visits on one visitor share them and a visitor serves one walk at a time. The text source
 * is kept by reference and must outlive the visitor.
 */
#pragma once
// The visitor that walks one object for its summary: one visit per object type, each
// writing its title and paragraphs into the formatter of the top-level visit.
#include "CanFileManager/MyObject.h"
#include "ObjectSummary/ISummaryText.h"
#include "ObjectSummary/TextFormatter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ShapeListObjects {
// Names alone are enough here because the interface only takes these types by const reference. A
// source that defines a Body and reads the object's fields needs the full definitions.
class SFillStitch;
class SSatinLine;
class SContinuousSatinLike;
class SArea;
class SNormalStitch;
class SRunningStitch;
class SDoubleStitch;
class SDoubleStitchZZR;
class STripleStitch;
class SMotifLine;
class SSatinArea;
class SContinuousSatin;
class SFeatheredSatin;
class SRichelieuBars;
class STaperedMotifs;
class SMotifFill;
class SSpecialityFill;
class SCrosshatchFill;
class SCurvedCrosshatchFill;
class STieStitch;
class SAlignment;
class SVadadAderFill;
class SEchoFill;
} // namespace ShapeListObjects

namespace QorSoftware::CanFileManager::SummaryText {

namespace SL = ShapeListObjects;

// Half away from zero into the 32-bit range (saturating; NaN gives 0).
int32_t RoundHalfAwayFromZero(float v);

// Passed only by reference in this header, so the name suffices. The bodies build one on the stack
// from the formatter and the text source, then add their labelled values through it.
class CValuesScope;

// The motif settings that motif lines and the motif forms of fills show alike.
struct MotifItems {
    // No member has a default, so whoever fills this struct has to set every one. Height and width
    // share a type and stand side by side, so swapping them in a positional initialiser still
    // compiles and shows the two sizes under each other's label.
    unsigned motifId;
    int32_t height;
    int32_t width;
    bool reverse;
    bool mirror;
    int32_t minimumGap;
    bool fitToLine;
    bool singleRun;
    bool runningFirst; // the order of the two stitch-type options
};
// Motif information, size, reverse, mirror, gap, fit to line and stitch type.
void AddMotifItems(ISummaryText& text, CValuesScope& scope, const MotifItems& motif);

// MyObjectVisitorBase is a virtual base, so the visitor holds one shared copy of it however many
// typed bases follow. Each typed base contributes the Visit that is overridden below. A new object
// type needs four matching additions: the forward declaration, the base, the Visit override and
// the Body overload. If only the Body is forgotten, the call either fails to compile or, for a
// type derived from one already listed, quietly binds to the Body of its base class and writes
// that type's summary.
class ObjectSummaryVisitor : public virtual SL::MyObjectVisitorBase,
                             public SL::MyObjectVisitorBaseT<const SL::SFillStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SSatinLine>,
                             public SL::MyObjectVisitorBaseT<const SL::SContinuousSatinLike>,
                             public SL::MyObjectVisitorBaseT<const SL::SArea>,
                             public SL::MyObjectVisitorBaseT<const SL::SNormalStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SRunningStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SDoubleStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SDoubleStitchZZR>,
                             public SL::MyObjectVisitorBaseT<const SL::STripleStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SMotifLine>,
                             public SL::MyObjectVisitorBaseT<const SL::SSatinArea>,
                             public SL::MyObjectVisitorBaseT<const SL::SContinuousSatin>,
                             public SL::MyObjectVisitorBaseT<const SL::SFeatheredSatin>,
                             public SL::MyObjectVisitorBaseT<const SL::SRichelieuBars>,
                             public SL::MyObjectVisitorBaseT<const SL::STaperedMotifs>,
                             public SL::MyObjectVisitorBaseT<const SL::SMotifFill>,
                             public SL::MyObjectVisitorBaseT<const SL::SSpecialityFill>,
                             public SL::MyObjectVisitorBaseT<const SL::SCrosshatchFill>,
                             public SL::MyObjectVisitorBaseT<const SL::SCurvedCrosshatchFill>,
                             public SL::MyObjectVisitorBaseT<const SL::STieStitch>,
                             public SL::MyObjectVisitorBaseT<const SL::SAlignment>,
                             public SL::MyObjectVisitorBaseT<const SL::SVadadAderFill>,
                             public SL::MyObjectVisitorBaseT<const SL::SEchoFill> {
public:
    explicit ObjectSummaryVisitor(ISummaryText& text) : summaryText(text) {}
    ~ObjectSummaryVisitor() override;

    void Visit(const SL::SFillStitch& o) override { VisitT(o); }
    void Visit(const SL::SSatinLine& o) override { VisitT(o); }
    void Visit(const SL::SContinuousSatinLike& o) override { VisitT(o); }
    void Visit(const SL::SArea& o) override { VisitT(o); }
    void Visit(const SL::SNormalStitch& o) override { VisitT(o); }
    void Visit(const SL::SRunningStitch& o) override { VisitT(o); }
    void Visit(const SL::SDoubleStitch& o) override { VisitT(o); }
    void Visit(const SL::SDoubleStitchZZR& o) override { VisitT(o); }
    void Visit(const SL::STripleStitch& o) override { VisitT(o); }
    void Visit(const SL::SMotifLine& o) override { VisitT(o); }
    void Visit(const SL::SSatinArea& o) override { VisitT(o); }
    void Visit(const SL::SContinuousSatin& o) override { VisitT(o); }
    void Visit(const SL::SFeatheredSatin& o) override { VisitT(o); }
    void Visit(const SL::SRichelieuBars& o) override { VisitT(o); }
    void Visit(const SL::STaperedMotifs& o) override { VisitT(o); }
    void Visit(const SL::SMotifFill& o) override { VisitT(o); }
    void Visit(const SL::SSpecialityFill& o) override { VisitT(o); }
    void Visit(const SL::SCrosshatchFill& o) override { VisitT(o); }
    void Visit(const SL::SCurvedCrosshatchFill& o) override { VisitT(o); }
    void Visit(const SL::STieStitch& o) override { VisitT(o); }
    void Visit(const SL::SAlignment& o) override { VisitT(o); }
    void Visit(const SL::SVadadAderFill& o) override { VisitT(o); }
    void Visit(const SL::SEchoFill& o) override { VisitT(o); }

    // The frame of every visit: the formatter made at the top level, the type's own
    // part written, the text handed over when the top-level visit ends.
    template <class T>
    void VisitT(const T& object)
    {
        // Stands outside the try block, so if Enter itself throws, neither Abandon nor Leave runs.
        // Enter therefore has to leave the visitor's state consistent on its own when it fails.
        Enter();
        try {
            // The overload is chosen at compile time from T, the static type that the Visit
            // override received, not from the object's dynamic type.
            Body(object);
        } catch (...) {
            // Runs in place of Leave, so one Enter is followed by exactly one of the two. The bare
            // throw then passes the original exception on to the caller with its type intact, so a
            // half-written summary is reported as a failure rather than handed over as a result.
            Abandon();
            throw;
        }
        // Reached only when the body finished normally. It stands after the try block so that an
        // exception thrown by Leave does not also run Abandon for the same visit.
        Leave();
    }

    std::wstring result;
    ISummaryText& summaryText;
    bool subObjects = false;
    bool plainText = false;
    std::unique_ptr<Private::ITextFormatter> formatter;
    int32_t depth = 0;

private:
    void Enter();
    void Leave();
    void Abandon();
    // Title and paragraphs of one type.
    void Body(const SL::SFillStitch& o);
    void Body(const SL::SSatinLine& o);
    void Body(const SL::SContinuousSatinLike& o);
    void Body(const SL::SArea& o);
    void Body(const SL::SNormalStitch& o);
    void Body(const SL::SRunningStitch& o);
    void Body(const SL::SDoubleStitch& o);
    void Body(const SL::SDoubleStitchZZR& o);
    void Body(const SL::STripleStitch& o);
    void Body(const SL::SMotifLine& o);
    void Body(const SL::SSatinArea& o);
    void Body(const SL::SContinuousSatin& o);
    void Body(const SL::SFeatheredSatin& o);
    void Body(const SL::SRichelieuBars& o);
    void Body(const SL::STaperedMotifs& o);
    void Body(const SL::SMotifFill& o);
    void Body(const SL::SSpecialityFill& o);
    void Body(const SL::SCrosshatchFill& o);
    void Body(const SL::SCurvedCrosshatchFill& o);
    void Body(const SL::STieStitch& o);
    void Body(const SL::SAlignment& o);
    void Body(const SL::SVadadAderFill& o);
    void Body(const SL::SEchoFill& o);
    // A title and one paragraph holding a stitch-length item.
    void StitchLengthBody(const StringId& title, int32_t stitchLength);
};

} // namespace QorSoftware::CanFileManager::SummaryText
