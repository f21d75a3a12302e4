# The build check of the library graph. Every library made by qor_add_module is
# recorded; qor_check_layering() (called once, after every module) writes what each
# library lists and links, and a step of the default build fails when the links form
# a cycle or when a file includes a header of a library its own does not link
# (directly or through others): an upward edge.
#
# A header belongs to the library that lists it or the .cpp beside it; other headers
# belong to the library of their folder (the one with the shortest name when several
# are declared in one folder). Test folders are not checked.

function(qor_record_library target)
    set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${target})
    set_property(TARGET ${target} PROPERTY QOR_HOME ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

function(qor_check_layering)
    get_property(libs GLOBAL PROPERTY QOR_LIBRARIES)
    set(manifest "${CMAKE_BINARY_DIR}/qor_layering_manifest.cmake")
    set(text "set(QOR_LIBS \"${libs}\")\n")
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
         ${QOR_SOURCE_ROOT}/CommonCode/*.h ${QOR_SOURCE_ROOT}/Platform/*.h)
    set(stamp "${CMAKE_BINARY_DIR}/qor_layering.stamp")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DROOT=${QOR_SOURCE_ROOT}
                -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${manifest} ${all_sources} ${headers} ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake
        COMMENT "Checking that engine libraries include and link only downward"
        VERBATIM)
    add_custom_target(qor_layering_check ALL DEPENDS ${stamp})
    if(QOR_BUILD_TESTS)
        add_test(NAME LibraryLayering.TreeIsOneWay
                 COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DROOT=${QOR_SOURCE_ROOT}
                         -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake)
        # The check itself must refuse two libraries that link each other.
        set(cycle "${CMAKE_BINARY_DIR}/qor_layering_cycle.cmake")
        file(WRITE ${cycle} "set(QOR_LIBS \"qor_a;qor_b\")\nset(QOR_DEPS_qor_a qor_b)\nset(QOR_DEPS_qor_b qor_a)\n")
        add_test(NAME LibraryLayering.CycleFails
                 COMMAND ${CMAKE_COMMAND} -DMANIFEST=${cycle} -DROOT=${CMAKE_BINARY_DIR}/no-sources
                         -P ${QOR_SOURCE_ROOT}/cmake/CheckLayering.cmake)
        set_tests_properties(LibraryLayering.CycleFails PROPERTIES PASS_REGULAR_EXPRESSION "qor_a is on a cycle")
    endif()
endfunction()
