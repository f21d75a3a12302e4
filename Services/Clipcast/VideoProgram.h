#pragma once
// The command line of qor-video: a design file or a hand-over archive to a video.
namespace QorSoftware::Clipcast {

int VideoMain(int argc, char** argv);

} // namespace QorSoftware::Clipcast
