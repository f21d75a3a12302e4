#pragma once
// The layouts of the thread selector: the plain form and the larger one with effects.

// Adds both to the library's layouts once; later calls do nothing.
void RegisterThreadSelectorLayouts();
