#pragma once
// The archiver lives with the byte stream in Fundamentals; the container's code reaches
// it, and its stream names, from here.
#include "Fundamentals/BaseArchiver.h"
#include "Qh4/IO/Qh4Stream.h"
