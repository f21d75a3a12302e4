// qor-modify: the stitch editor.
#include "Apps/Modify/ModifyProgram.h"

int main(int argc, char** argv)
{
    return Modify::ModifyMain(argc, argv);
}
