#pragma once
// Installs the motif subsystem into the stitch objects below it: the motif database
// lookup of their motif source and the motif line generator. Made once by the
// programs' engine set-up and by the tests that stitch motifs.
namespace MotifRun {

void InstallMotifManager();

} // namespace MotifRun
