// qor-thumbnailer: a freedesktop thumbnailer for design files (-s SIZE INPUT OUTPUT).
#include "Plugins/Previews/ThumbnailOutput.h"

int main(int argc, char** argv)
{
    return QorSoftware::Previews::ThumbnailerMain(argc, argv);
}
