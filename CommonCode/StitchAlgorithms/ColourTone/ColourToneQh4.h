#pragma once
// Colour tone: the thread colours of a sub-design adjusted in brightness, contrast and
// gamma, each result matched to the nearest real thread of a manufacturer. Only the
// thread list changes.
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Databases/ThreadLookup.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::StitchAlgorithmsQh4 {

// Amounts as the colour tone window holds them: brightness and contrast -10 to 10 (0
// neutral), gamma in tenths (10 neutral). An empty manufacturer matches every thread
// within its own manufacturer. Cutwork needles are left alone, and so is every thread
// for which no thread of the manufacturer exists or whose colour list is empty. The
// threads are all computed before any is written, so a failure changes none.
void ColorToneDesign(Qh4::IEmbSubDesign& design, std::string manufacturer, double brightness, double contrast,
                     double gamma);
// The same with a lookup of the caller's.
void ColorToneDesign(Qh4::IEmbSubDesign& design, std::string manufacturer, double brightness, double contrast,
                     double gamma, const std::unique_ptr<Data::IThreadLookup>& lookup);

// The amounts already scaled (contrast in percent, brightness in colour levels, gamma as
// the exponent). The thread stays as it was when its colour cannot be matched.
void ProcessColourData(Qh4::CEmbThread& thread, std::string manufacturer, double contrast, double brightness,
                       double gamma, const std::unique_ptr<Data::IThreadLookup>& lookup);

// The thread of the manufacturer nearest to the adjusted colour (0x00BBGGRR); no value
// when the manufacturer has no threads.
optional<Qh4::CEmbThread> GetAdjustedThread(uint32_t colour, std::string manufacturer, double contrast,
                                            double brightness, double gamma,
                                            const std::unique_ptr<Data::IThreadLookup>& lookup);

// The colour after the enhancement alone.
uint32_t AdjustColour(uint32_t colour, double contrast, double brightness, double gamma);

} // namespace QorSoftware::StitchAlgorithmsQh4
