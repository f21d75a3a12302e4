/*
 * Allocates a new thread per call and keeps no reference.
 */
#include "Seamio/DesignElements/SDE_ThreadFactory.h"

#include "Seamio/PatternModel/SDC_Thread.h"

ifcSDThread* SDE_ThreadFactory::Create() { return new SDC_Thread(); }
