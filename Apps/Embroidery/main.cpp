// qor-embroidery: the embroidery editor.
#include "Apps/Embroidery/EmbroideryProgram.h"

int main(int argc, char** argv)
{
    return QorSoftware::Studio::EmbroideryMain(argc, argv);
}
