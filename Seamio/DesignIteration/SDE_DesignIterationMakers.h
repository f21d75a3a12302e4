#pragma once
// Gives the design elements their real iterators: the design, colour-block and
// embroidery iterators of this folder. The library's configuration calls it
// once at start; until then designs create none.
void SDE_InstallDesignIteration();
