# The order of the libraries, bottom up: one qor_layer() a line, its name and the
# libraries that stand on it. A library links and includes only libraries of lower
# layers; a library of its own layer (a sibling) only where the layer declares it with
# USES <library>><sibling>. Every library made by qor_add_module must appear here:
# a new one goes in as a line of its own (or beside its siblings) above the layers of
# everything it links. The order follows the subsystems' order; where a lower library
# needs a higher one, the lower side offers an installable interface instead.
qor_layer(stitch_patterns     Seamio)
qor_layer(platform            qor_platform_foundation qor_platform_graphics)
qor_layer(platform_fonts      qor_platform_fonts)
qor_layer(platform_media      qor_platform_video)
qor_layer(platform_ui         qor_platform_appkit)
qor_layer(platform_ui_backend qor_platform_appkit_headless)
qor_layer(fundamentals        qor_fundamentals)
qor_layer(maths               qor_maths)
qor_layer(localization        qor_localization)
qor_layer(graphics            qor_graphics)
qor_layer(graphics_resources  qor_graphics_resources)
qor_layer(design_values       qor_qh4_values qor_stitchformats_stitchlist)
qor_layer(databases           qor_databases)
qor_layer(hoops               qor_hoops)
qor_layer(thread_charts       qor_qh4_threadcharts)
qor_layer(design_model        qor_qh4)
qor_layer(machine_formats     qor_stitchformats)
qor_layer(design_files        qor_stitchformats_design)
qor_layer(stitch_algorithms   qor_stitchalgorithms)
qor_layer(disk_media          qor_stitchformats_atelieri)
qor_layer(export              qor_stitchformats_export)
qor_layer(stitch_objects      qor_canfilemanager)
qor_layer(motifs              qor_motifmanager)
qor_layer(object_summary      qor_canfilemanager_objectsummary)
qor_layer(stitch_generators   qor_stitchcreation)
qor_layer(object_exports      qor_objectexports)
qor_layer(digitizing          qor_quickdesign)
qor_layer(embroidery_editing  qor_embroideryediting)
qor_layer(font_files          qor_fontdatamanager)
qor_layer(font_creation       qor_lettering)
qor_layer(program_shared      qor_services_shared)
qor_layer(programs            qor_services_convert qor_services_video qor_previews)
