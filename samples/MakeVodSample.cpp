// Writes the digitizer's sample (samples/Flower.vod) from the stitch sample
// (samples/Flower.qh4): the stitches become objects as inserting embroidery makes them,
// in the catalogue's default hoop, with the flower's notes and settings. Run by hand when
// the sample must change; a test checks the shipped file is what this writes.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Helpers/InsertEmbroidery.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/TextConversions.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Qh4/Emb/EmbIO.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <cstdio>
#include <string>

using namespace QorSoftware;

// Works in memory until the end: load the stitches, turn them into objects, gather hoop and texts,
// serialize to a stream, then write the file. Each failure handled here prints to stderr and
// returns 1, and the output path is first used for writing in the last step.
int main(int argc, char** argv)
{
    // Declared first, so it is destroyed last, after the designs, hoop and stream on every return.
    const Services::ProgramLifetime lifetime;
    // The defaults are relative to the working directory. With one argument only the input
    // changes, and the result still goes to samples/Flower.vod.
    const std::string input = argc > 1 ? argv[1] : "samples/Flower.qh4";
    const std::string output = argc > 2 ? argv[2] : "samples/Flower.vod";
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
    // The order matters: the list must be non-empty before its first entry is tested. Only that
    // entry is converted; further designs are ignored.
    if (!Qh4::EmbIO::Load(makeWString(input), designs) || designs.empty() || !designs[0]) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return 1;
    }
    ShapeListObjects::CShapeList list;
    if (!Create::ObjectsFromStitches(*designs[0], list)) {
        std::fprintf(stderr, "cannot convert %s\n", input.c_str());
        return 1;
    }
    Hoops::Sqlite::InitializeHoopsOnMac();
    const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
    const auto hoop = QORHoopIdentifier::defaultHoopWithDatabase(catalogue.get());
    ShapeListObjects::TextFieldMap texts;
    for (const auto& [key, type] : {std::pair{ShapeListObjects::NotesText, Qh4::EmbTextType::Notes},
                                   std::pair{ShapeListObjects::SettingsText, Qh4::EmbTextType::Settings}}) {
        const std::string text = designs[0]->GetDesignText(type, QorSoftware::nullopt);
        // An empty text leaves its key out of the map instead of storing a blank entry.
        if (!text.empty())
            texts[key] = text;
    }
    Archivers::MemoryStreamRW stream;
    try {
        ShapeListObjects::Save(list, stream, Create::VodHoopRecord(hoop.get()), texts, nullptr, {}, QorSoftware::nullopt,
                               ShapeListObjects::SchemaWriteVersion(0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", output.c_str(), e.what());
        return 1;
    }
    QorPlatform::Foundation::SaveTransaction save;
    const auto& bytes = stream.Bytes();
    // The view borrows the stream's buffer, so the stream must stay alive and unchanged here.
    // Commit runs only if Stage succeeded.
    if (!save.Stage(output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) || !save.Commit()) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
