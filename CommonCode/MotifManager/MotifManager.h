#pragma once
// Installs the motif subsystem into the stitch objects below it: the motif database
// lookup of their motif source, the motif line generator and the motif fill generator. Made once by the
// programs' engine set-up and by the tests that stitch motifs.
namespace MotifRun {

void InstallMotifManager();

} // namespace MotifRun
