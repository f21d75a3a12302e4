// The Embellish tab driven as a user drives it: a yarn line drawn point by point, its
// properties applied and cancelled from the selection's context menu, a string-of-beads
// shape and a freehand ribbon, saved and read back through the engine.
