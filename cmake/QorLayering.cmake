# The build check of the library graph. Every library made by qor_add_module is
# recorded; qor_check_layering() (called once, after every module) writes what each
# library lists and links and the declared order of cmake/QorLibraryOrder.cmake, and
# a step of the default build fails when a library is missing from the order, when a
# link points up the order or to an undeclared sibling, when the links form a cycle,
# or when a file includes a header of a library its own does not link (directly or
# through others). Inside a library the folders stand in a declared order too
# (cmake/QorFolderOrder.cmake): a file includes only files of its own folder or of a
# folder below it, and every library with files in more than one folder declares them.
#
# A header belongs to the library that lists it or the .cpp beside it; other headers
# belong to the library of their folder (the one with the shortest name when several
# are declared in one folder). Test folders are not checked.

function(qor_record_library target)
    set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${target})
    set_property(TARGET ${target} PROPERTY QOR_HOME ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# qor_layer(<name> <library>... [USES <library>><sibling>...])
# One layer of the declared order; called bottom up by cmake/QorLibraryOrder.cmake.
function(qor_layer name)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    get_property(layers GLOBAL PROPERTY QOR_LAYERS)
    if(name IN_LIST layers)
        message(FATAL_ERROR "Library order: layer ${name} is declared twice")
    endif()
    set_property(GLOBAL APPEND PROPERTY QOR_LAYERS ${name})
    set_property(GLOBAL PROPERTY QOR_LAYER_LIBS_${name} ${ARG_UNPARSED_ARGUMENTS})
    set_property(GLOBAL PROPERTY QOR_LAYER_USES_${name} ${ARG_USES})
endfunction()

# qor_folders(<library> <folder>...)
# The folders of one library bottom up, relative to its folder ("." for the files in
# the library's folder itself); called by cmake/QorFolderOrder.cmake. Folders joined by
# "+" stand on one level and may include each other: a knot not yet untied.
function(qor_folders lib)
    get_property(libs GLOBAL PROPERTY QOR_FOLDER_LIBS)
    if(lib IN_LIST libs)
        message(FATAL_ERROR "Folder order: ${lib} is declared twice")
    endif()
    set_property(GLOBAL APPEND PROPERTY QOR_FOLDER_LIBS ${lib})
    set_property(GLOBAL PROPERTY QOR_FOLDERS_${lib} ${ARGN})
endfunction()

# The manifest lines of the declared order: the layers bottom up, each one's libraries
# and its declared sibling uses, then each library's folders bottom up.
function(qor_layer_manifest out)
    get_property(layers GLOBAL PROPERTY QOR_LAYERS)
    get_property(folder_libs GLOBAL PROPERTY QOR_FOLDER_LIBS)
    set(text "set(QOR_LAYERS \"${layers}\")\n")
    string(APPEND text "set(QOR_FOLDER_LIBS \"${folder_libs}\")\n")
    foreach(lib ${folder_libs})
        get_property(folders GLOBAL PROPERTY QOR_FOLDERS_${lib})
        string(APPEND text "set(QOR_FOLDERS_${lib} \"${folders}\")\n")
    endforeach()
    foreach(layer ${layers})
        get_property(members GLOBAL PROPERTY QOR_LAYER_LIBS_${layer})
        get_property(uses GLOBAL PROPERTY QOR_LAYER_USES_${layer})
        string(APPEND text "set(QOR_LAYER_LIBS_${layer} \"${members}\")\n")
        string(APPEND text "set(QOR_LAYER_USES_${layer} \"${uses}\")\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(qor_check_layering)
    get_property(libs GLOBAL PROPERTY QOR_LIBRARIES)
    set(manifest "${CMAKE_BINARY_DIR}/qor_layering_manifest.cmake")
    set(text "set(QOR_LIBS \"${libs}\")\n")
    qor_layer_manifest(order)
    string(APPEND text "${order}")
    set(all_sources)
    foreach(lib ${libs})
        get_target_property(home ${lib} QOR_HOME)
        get_target_property(sources ${lib} SOURCES)
        get_target_property(links ${lib} LINK_LIBRARIES)
        set(abs)
        foreach(s ${sources})
            if(IS_ABSOLUTE ${s})
                list(APPEND abs ${s})
            else()
                list(APPEND abs ${home}/${s})
            endif()
        endforeach()
        set(deps)
        foreach(l ${links})
            if(l IN_LIST libs)
                list(APPEND deps ${l})
            endif()
        endforeach()
        list(APPEND all_sources ${abs})
        string(APPEND text "set(QOR_HOME_${lib} \"${home}\")\n")
        string(APPEND text "set(QOR_SOURCES_${lib} \"${abs}\")\n")
        string(APPEND text "set(QOR_DEPS_${lib} \"${deps}\")\n")
    endforeach()
    file(GENERATE OUTPUT ${manifest} CONTENT "${text}")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS
         ${QOR_SOURCE_ROOT}/CommonCode/*.h ${QOR_SOURCE_ROOT}/Platform/*.h ${QOR_SOURCE_ROOT}/SharedCode/*.h
         ${QOR_SOURCE_ROOT}/Services/*.h ${QOR_SOURCE_ROOT}/Plugins/*.h ${QOR_SOURCE_ROOT}/Seamio/*.h
         ${QOR_SOURCE_ROOT}/SkeinhubUI1/*.h)
    set(stamp "${CMAKE_BINARY_DIR}/qor_layering.stamp")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DROOT=${QOR_SOURCE_ROOT}
                -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${manifest} ${all_sources} ${headers} ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake
                ${QOR_SOURCE_ROOT}/cmake/QorLibraryOrder.cmake ${QOR_SOURCE_ROOT}/cmake/QorFolderOrder.cmake
        COMMENT "Checking that engine libraries include and link only downward"
        VERBATIM)
    add_custom_target(qor_layering_check ALL DEPENDS ${stamp})
    if(QOR_BUILD_TESTS)
        add_test(NAME LibraryLayering.TreeIsOneWay
                 COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DROOT=${QOR_SOURCE_ROOT}
                         -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake)
        # The check itself must refuse a cycle, a link up the order, an undeclared
        # sibling and a library missing from the order, each on a small made-up graph.
        qor_layering_negative_test(CycleFails "qor_a is on a cycle"
            "set(QOR_LIBS \"qor_a;qor_b\")\nset(QOR_DEPS_qor_a qor_b)\nset(QOR_DEPS_qor_b qor_a)\nset(QOR_LAYERS ab)\nset(QOR_LAYER_LIBS_ab \"qor_a;qor_b\")\nset(QOR_LAYER_USES_ab \"qor_a>qor_b;qor_b>qor_a\")\n")
        qor_layering_negative_test(UpwardLinkFails "qor_low \\(layer low\\) links qor_high, which stands higher"
            "set(QOR_LIBS \"qor_low;qor_high\")\nset(QOR_DEPS_qor_low qor_high)\nset(QOR_LAYERS \"low;high\")\nset(QOR_LAYER_LIBS_low qor_low)\nset(QOR_LAYER_LIBS_high qor_high)\n")
        qor_layering_negative_test(SidewaysLinkFails "qor_left links qor_right, a sibling in layer programs"
            "set(QOR_LIBS \"qor_base;qor_left;qor_right\")\nset(QOR_DEPS_qor_left \"qor_base;qor_right\")\nset(QOR_DEPS_qor_right qor_base)\nset(QOR_LAYERS \"base;programs\")\nset(QOR_LAYER_LIBS_base qor_base)\nset(QOR_LAYER_LIBS_programs \"qor_left;qor_right\")\n")
        qor_layering_negative_test(UnlistedLibraryFails "qor_new is not in the library order: add a line qor_layer\\(<layer> qor_new\\)"
            "set(QOR_LIBS \"qor_base;qor_new\")\nset(QOR_DEPS_qor_new qor_base)\nset(QOR_LAYERS base)\nset(QOR_LAYER_LIBS_base qor_base)\n")
        # Inside a library: a folder pair where the lower folder includes the higher.
        set(probe ${CMAKE_BINARY_DIR}/qor_folder_order_probe)
        file(WRITE ${probe}/CommonCode/Lib/Low/Low.h "#include \"Lib/High/High.h\"\n")
        file(WRITE ${probe}/CommonCode/Lib/High/High.h "#pragma once\n")
        foreach(case
                "WrongWayFolderIncludeFails|Low;High|CommonCode/Lib/Low/Low.h \\(folder Low of qor_lib\\) includes \"Lib/High/High.h\" of folder High, which stands higher in the folder order of qor_lib"
                "UndeclaredFolderFails|High|qor_lib has files in folder Low, which is not in its folder order"
                "MissingFolderOrderFails||qor_lib has files in several folders \\(High Low\\) and no folder order"
                "DownwardFolderIncludePasses|High;Low|"
                "FolderKnotPasses|Low+High|")
            string(REPLACE "|" ";" fields "${case}")
            list(GET fields 0 name)
            list(SUBLIST fields 1 -1 rest)
            # Folders are joined by ";" inside the case, so split off the message last.
            list(POP_BACK rest expected)
            list(JOIN rest ";" folders)
            set(file "${CMAKE_BINARY_DIR}/qor_layering_${name}.cmake")
            set(text "set(QOR_LIBS qor_lib)\nset(QOR_HOME_qor_lib \"${probe}/CommonCode/Lib\")\nset(QOR_LAYERS base)\nset(QOR_LAYER_LIBS_base qor_lib)\n")
            if(NOT folders STREQUAL "")
                string(APPEND text "set(QOR_FOLDER_LIBS qor_lib)\nset(QOR_FOLDERS_qor_lib \"${folders}\")\n")
            endif()
            file(WRITE ${file} "${text}")
            add_test(NAME LibraryLayering.${name}
                     COMMAND ${CMAKE_COMMAND} -DMANIFEST=${file} -DROOT=${probe}
                             -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake)
            if(NOT expected STREQUAL "")
                set_tests_properties(LibraryLayering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
            endif()
        endforeach()
    endif()
endfunction()

# A made-up manifest that the check must refuse with the given message.
function(qor_layering_negative_test name expected content)
    set(file "${CMAKE_BINARY_DIR}/qor_layering_${name}.cmake")
    file(WRITE ${file} "${content}")
    add_test(NAME LibraryLayering.${name}
             COMMAND ${CMAKE_COMMAND} -DMANIFEST=${file} -DROOT=${CMAKE_BINARY_DIR}/no-sources
                     -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake)
    set_tests_properties(LibraryLayering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

# After every library: no strong symbol may be defined twice across the static
# libraries (two classes of one name in two libraries link together silently). A
# step of the default build runs nm over the archives; a test proves the check on two
# small libraries that plant one duplicate.
function(qor_check_one_definition)
    get_property(libs GLOBAL PROPERTY QOR_LIBRARIES)
    set(archives)
    foreach(lib ${libs})
        get_target_property(type ${lib} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            list(APPEND archives $<TARGET_FILE:${lib}>)
        endif()
    endforeach()
    set(script ${QOR_SOURCE_ROOT}/cmake/CheckOneDefinition.sh)
    set(stamp "${CMAKE_BINARY_DIR}/qor_one_definition.stamp")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${script} ${archives}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${archives} ${script}
        COMMENT "Checking that no symbol is defined twice across the engine libraries"
        VERBATIM)
    add_custom_target(qor_one_definition_check ALL DEPENDS ${stamp})
    if(QOR_BUILD_TESTS)
        add_library(qor_one_definition_probe_a STATIC ${QOR_SOURCE_ROOT}/cmake/tests/OneDefinitionProbeA.cpp)
        add_library(qor_one_definition_probe_b STATIC ${QOR_SOURCE_ROOT}/cmake/tests/OneDefinitionProbeB.cpp)
        # The report names each probe's own object file, which a unity batch would rename.
        set_target_properties(qor_one_definition_probe_a qor_one_definition_probe_b PROPERTIES UNITY_BUILD OFF)
        set(probes $<TARGET_FILE:qor_one_definition_probe_a> $<TARGET_FILE:qor_one_definition_probe_b>)
        add_test(NAME LibrarySymbols.DuplicateDefinitionFails COMMAND ${script} ${probes})
        set_tests_properties(LibrarySymbols.DuplicateDefinitionFails PROPERTIES
            PASS_REGULAR_EXPRESSION "QorOneDefinitionProbe\\(\\)\n  defined in [^\n]*OneDefinitionProbeA")
        add_test(NAME LibrarySymbols.ClassOfOneNameInTwoLibrariesFails COMMAND ${script} ${probes})
        set_tests_properties(LibrarySymbols.ClassOfOneNameInTwoLibrariesFails PROPERTIES
            PASS_REGULAR_EXPRESSION "QorOneDefinitionProbeClass::Value\\(\\)\n  defined in [^\n]*OneDefinitionProbe")
        add_test(NAME LibrarySymbols.EachDefinedOnce COMMAND ${script} ${archives})
    endif()
endfunction()

# After every library: only the Qt backend's folder includes Qt headers. A step of the
# default build scans the tree; a test proves the check on a made-up folder.
function(qor_check_toolkit_includes)
    set(script ${QOR_SOURCE_ROOT}/cmake/CheckToolkitIncludes.cmake)
    set(stamp "${CMAKE_BINARY_DIR}/qor_toolkit_includes.stamp")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${QOR_SOURCE_ROOT}/CommonCode/*.h ${QOR_SOURCE_ROOT}/CommonCode/*.cpp
         ${QOR_SOURCE_ROOT}/Platform/*.h ${QOR_SOURCE_ROOT}/Platform/*.cpp
         ${QOR_SOURCE_ROOT}/SharedCode/*.h ${QOR_SOURCE_ROOT}/SharedCode/*.cpp
         ${QOR_SOURCE_ROOT}/Services/*.h ${QOR_SOURCE_ROOT}/Services/*.cpp
         ${QOR_SOURCE_ROOT}/Plugins/*.h ${QOR_SOURCE_ROOT}/Plugins/*.cpp
         ${QOR_SOURCE_ROOT}/Seamio/*.h ${QOR_SOURCE_ROOT}/Seamio/*.cpp
         ${QOR_SOURCE_ROOT}/bench/*.h ${QOR_SOURCE_ROOT}/bench/*.cpp
         ${QOR_SOURCE_ROOT}/fuzz/*.h ${QOR_SOURCE_ROOT}/fuzz/*.cpp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${QOR_SOURCE_ROOT} -P ${script}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${sources} ${script}
        COMMENT "Checking that only the Qt backend includes Qt headers"
        VERBATIM)
    add_custom_target(qor_toolkit_includes_check ALL DEPENDS ${stamp})
    if(QOR_BUILD_TESTS)
        add_test(NAME ToolkitIncludes.OnlyTheQtBackend
                 COMMAND ${CMAKE_COMMAND} -DROOT=${QOR_SOURCE_ROOT} -P ${script})
        set(probe ${CMAKE_BINARY_DIR}/qor_toolkit_probe)
        file(WRITE ${probe}/Engine/Model.cpp "#include \"Engine/Model.h\"\n#include <QtWidgets/QWidget>\n")
        file(WRITE ${probe}/Platform/AppKit/Qt/Surface.cpp "#include <QWidget>\n")
        add_test(NAME ToolkitIncludes.OtherFolderFails
                 COMMAND ${CMAKE_COMMAND} -DROOT=${probe} -P ${script})
        set_tests_properties(ToolkitIncludes.OtherFolderFails PROPERTIES
            PASS_REGULAR_EXPRESSION "Engine/Model.cpp: #include <QtWidgets/QWidget>"
            FAIL_REGULAR_EXPRESSION "Surface.cpp")
    endif()
endfunction()
