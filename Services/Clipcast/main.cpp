// qor-video: makes a stitch-out video of a design.
#include "Services/Clipcast/VideoProgram.h"

int main(int argc, char** argv)
{
    return QorSoftware::Clipcast::VideoMain(argc, argv);
}
