#pragma once
// Long-stitch hiding on a sub-design, and the installation of it as the remover the
// design model calls (loaders, generators and editors call the design model's
// HideIrrelevantLongStitches, which writes the flags decided here).
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/JumpStitchRemover.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// Every stitch code above appliqué is jump-like; a trim hides the long travel after it.
class CJumpStitchRemoverQh4 : public CJumpStitchRemoverBase {
public:
    // Travel after a trim is longer than this.
    static constexpr float kTravelAfterTrim = 100.0f;

    explicit CJumpStitchRemoverQh4(const Qh4::IEmbSubDesign& design);
    // With passes > 1, the flags that many runs in a row give: the decision depends on
    // the positions only, so it is made once and each pass redraws the hidden runs of
    // the one before.
    static void RemoveJumps(const Qh4::IEmbSubDesign& design, std::vector<uint8_t>& flags, int passes = 1);

private:
    void ProcessOutTrimJumps() override;
    // Draws again the runs of two or more stitches that were hidden on input (a colour
    // change directly before a run counts as one of them; the first hidden stitch after
    // a trim starts no run).
    void ReShowHiddenRuns();
    std::vector<uint8_t> m_types;
    std::vector<uint8_t> m_wasVisible;
};

// One flag per stitch, 1 drawn and 0 hidden, without changing the design. The in-place
// form on a sub-design is the design model's HideIrrelevantLongStitches.
void HideIrrelevantLongStitches(const Qh4::IEmbSubDesign& design, std::vector<uint8_t>& flags, int passes = 1);

// Installs this remover behind the design model's HideIrrelevantLongStitches. Programs
// call it once at start (an explicit call, so that static linking keeps it); calling it
// again is harmless.
void InstallIrrelevantLongStitchFinder();

} // namespace QorSoftware::StitchAlgorithms
