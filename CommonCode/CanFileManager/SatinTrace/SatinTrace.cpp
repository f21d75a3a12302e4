/*
 * Passes the settings of a satin trace to a new CQuickSatin, which does the tracing and fills the
 * list. CreateTrace chooses by function which settings the tracer receives, then hands over the
 * bitmap, seed and end points. The free SatinTrace does a whole trace in one call: it copies its
 * arguments into a temporary object, runs it and tells the sink how it ended. CreateTrace reads
 * the public fields when it is called, so they must be set before it.
 */
#include "CanFileManager/SatinTrace/SatinTrace.h"

#include "CanFileManager/SatinTrace/QuickSatin.h"
#include "CanFileManager/ShapeList.h"

namespace QorSoftware::SatinTrace {

using ShapeListObjects::MotifParameters::MotifLineParams;

CSatinTrace::CSatinTrace() : m_motifParams(std::make_unique<MotifLineParams>()) {}

CSatinTrace::~CSatinTrace() = default;

// Assigns into the object made by the constructor, so a reference from GetMotifParameters stays
// valid and shows the new values.
void CSatinTrace::SetMotifParameters(const MotifLineParams& params) { *m_motifParams = params; }

bool CSatinTrace::CreateTrace(const int32_t* bitmap, SizeI size, PointI seed, ShapeListObjects::CShapeList& list,
                              bool flag)
{
    // A new tracer for each call, so no settings from a trace with another function carry over.
    CQuickSatin tracer;
    tracer.SetReduceControlPoints(optional<Maths::ReduceControlPointsPrecision>(precision));
    switch (function) {
    case DoubleTrace:
        tracer.SetDoubleTraceParams(stitchLength);
        break;
    case QuadrupleTrace:
        tracer.SetQuadTraceParams(stitchLength);
        break;
    case SatinLineTrace:
        tracer.SetBorderParams(satinDensity, satinWidth, satinUnderlay, stitchLength);
        break;
    case MotifLineTrace:
        tracer.SetMotifParams(*m_motifParams);
        break;
    default:
        // No trace type to run: refused rather than traced with an unset one.
        return false;
    }
    return tracer.ProcessSilent(bitmap, size, seed, list, flag, startPoint, endPoint);
}

void CSatinTrace::AssignProgressPosition(const ProgressBlock* block, double position)
{
    // The sink is a public field that may change between calls, so it is handed to the reporter
    // again before each use.
    m_reporter.SetReceiver(progress);
    m_reporter.ReportAt(block, position);
}

void CSatinTrace::ReportProgress(int percent)
{
    m_reporter.SetReceiver(progress);
    m_reporter.Report(percent);
}

bool CSatinTrace::ToStop()
{
    m_reporter.SetReceiver(progress);
    return m_reporter.ToStop();
}

bool SatinTrace(Function function, ShapeListObjects::CShapeList& list, const int32_t* bitmap, SizeI size, PointI seed,
                int32_t satinDensity, int32_t stitchLength, int32_t satinUnderlay, int32_t satinWidth, PointI start,
                PointI end, bool flag, Maths::ReduceControlPointsPrecision precision,
                const MotifLineParams* motifParams, ISubThreadProgress* progress)
{
    CSatinTrace trace;
    trace.progress = progress;
    trace.stitchLength = stitchLength;
    trace.satinDensity = satinDensity;
    trace.satinUnderlay = satinUnderlay;
    trace.satinWidth = satinWidth;
    trace.precision = precision;
    trace.function = function;
    trace.startPoint = start;
    trace.endPoint = end;
    if (motifParams != nullptr)
        trace.SetMotifParameters(*motifParams);

    const bool traced = trace.CreateTrace(bitmap, size, seed, list, flag);
    if (progress != nullptr) {
        // A refused function also gets here, so the sink hears 100 even when no tracer ran.
        progress->SetProgress(100);
        if (traced)
            progress->m_state = 2;
    }
    return traced;
}

} // namespace QorSoftware::SatinTrace
