# Helpers shared by every module's CMakeLists.txt.
set(QOR_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
include(QorLayering)
include(QorLibraryOrder)
include(QorFolderOrder)

# qor_add_module(<target> SOURCES ... [DEPENDS ...])
# One static library per engine module; code includes "Module/File.h" from CommonCode/
# and "Platform/Family/File.h" from the repository root.
function(qor_add_module target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${QOR_SOURCE_ROOT}/CommonCode ${QOR_SOURCE_ROOT})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    qor_record_library(${target})
endfunction()

# qor_add_program(<program> [INSTALL] SOURCES ... [DEPENDS ...])
# A program of the suite: every one goes to the build's one program folder (bin/), from
# which scripts, tests and the README run it, whatever folder its sources live in. An
# INSTALL program is installed into bin/ of the prefix and finds the stitch-pattern
# library, which it opens by name, in the prefix's library folder.
set(QOR_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
function(qor_add_program target)
    cmake_parse_arguments(ARG "INSTALL" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QOR_PROGRAM_DIR})
    if(ARG_INSTALL)
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        add_dependencies(${target} Seamio)
        qor_installed(${target})
    endif()
endfunction()

# qor_installed(<target>...)
# Targets whose outputs `cmake --install` copies; the target qor_installables builds them
# all, so an install needs no full build.
function(qor_installed)
    set_property(GLOBAL APPEND PROPERTY QOR_INSTALLED_TARGETS ${ARGN})
endfunction()

# Called once, after every folder: the target that builds what an install copies.
function(qor_add_installables_target)
    get_property(targets GLOBAL PROPERTY QOR_INSTALLED_TARGETS)
    add_custom_target(qor_installables DEPENDS ${targets})
endfunction()

# qor_add_tests(<executable> SOURCES ... [DEPENDS ...] [TESTS_PER_PROCESS n])
# One GoogleTest executable per module, its tests registered with CTest a few at a time.
set(QOR_TESTS_PER_PROCESS 8 CACHE STRING "GoogleTest tests of one suite run in one CTest process")
function(qor_add_tests target)
    if(NOT QOR_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TESTS_PER_PROCESS" "SOURCES;DEPENDS" ${ARGN})
    set(per_process ${QOR_TESTS_PER_PROCESS})
    if(ARG_TESTS_PER_PROCESS)
        set(per_process ${ARG_TESTS_PER_PROCESS})
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gmock qor_test_main Threads::Threads)
    # Only the files that name the data folder get it, so the others stay cacheable
    # across clones in other folders.
    foreach(src ${ARG_SOURCES})
        get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(STRINGS ${path} uses REGEX "QOR_TEST_DATA_DIR" LIMIT_COUNT 1)
        if(uses)
            set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS
                         QOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
        endif()
    endforeach()
    # Registered from a listing of the built executable, a few tests of one suite per
    # process (cmake/QorTestChunks.cmake). A chunk of slow tests takes minutes under
    # ThreadSanitizer; a hang still ends.
    set(timeout 1200)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"include([==[${QOR_SOURCE_ROOT}/cmake/QorTestChunks.cmake]==])
qor_register_test_chunks([==[$<TARGET_FILE:${target}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake]==] ${per_process} ${timeout}
    [==[${include_file}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DQOR_CHUNKS_EXE=$<TARGET_FILE:${target}> -DQOR_CHUNKS_DIR=${CMAKE_CURRENT_BINARY_DIR}
                -DQOR_CHUNKS_FILE=${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake
                -DQOR_CHUNKS_PER_PROCESS=${per_process} -DQOR_CHUNKS_TIMEOUT=${timeout}
                -P ${QOR_SOURCE_ROOT}/cmake/QorTestChunks.cmake
        VERBATIM)
endfunction()

# qor_add_benchmark(<executable> SOURCES ... [DEPENDS ...])
# Built with the rest, never run by CI. With QOR_LINK_BENCHMARKS=OFF (the sanitizer build of
# tools/test) the sources only compile: a linked benchmark there would be a static executable
# of several hundred megabytes that nothing runs.
function(qor_add_benchmark target)
    if(NOT QOR_BUILD_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    if(QOR_LINK_BENCHMARKS)
        add_executable(${target} ${ARG_SOURCES})
    else()
        add_library(${target} OBJECT ${ARG_SOURCES})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main Threads::Threads)
endfunction()

# qor_add_fuzzer(<name> SOURCE <file.cpp> [DEPENDS ...])  (seeds in fuzz/seeds/<name>/)
# The file defines LLVMFuzzerTestOneInput. Ordinary builds link it with a replay
# driver that feeds every file of fuzz/seeds/<name>/ through it as a CTest test, so
# CI runs the seeds under the sanitizers; QOR_FUZZ=ON under clang builds the fuzzer.
function(qor_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE" "DEPENDS" ${ARGN})
    # Every target fuzzes from seeds: libFuzzer stops at once on an empty corpus.
    if(NOT IS_DIRECTORY ${QOR_SOURCE_ROOT}/fuzz/seeds/${name})
        message(SEND_ERROR "fuzz target ${name} has no seed folder fuzz/seeds/${name}")
    endif()
    # qor_fuzzers builds every entry point and nothing else (tools/fuzz --build-only).
    if(NOT TARGET qor_fuzzers)
        add_custom_target(qor_fuzzers)
    endif()
    add_dependencies(qor_fuzzers fuzz_${name})
    if(QOR_FUZZ)
        add_executable(fuzz_${name} ${ARG_SOURCE})
        target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
    else()
        add_executable(fuzz_${name} ${ARG_SOURCE} ${QOR_SOURCE_ROOT}/fuzz/ReplayMain.cpp)
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
        if(QOR_BUILD_TESTS)
            add_test(NAME FuzzReplay.${name}
                     COMMAND fuzz_${name} ${QOR_SOURCE_ROOT}/fuzz/seeds/${name})
            set_tests_properties(FuzzReplay.${name} PROPERTIES TIMEOUT 600)
        endif()
    endif()
endfunction()

# Called once, after every folder: in a unity build, the files of cmake/QorUnitySkip.cmake
# (their file-local names clash with a neighbour's in a batch) compile on their own.
function(qor_apply_unity_skips)
    if(NOT QOR_UNITY)
        return()
    endif()
    include(QorUnitySkip)
    list(TRANSFORM QOR_UNITY_SKIP PREPEND ${QOR_SOURCE_ROOT}/)
    qor_collect_targets(targets ${CMAKE_SOURCE_DIR})
    foreach(target ${targets})
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(src ${sources})
            if(NOT IS_ABSOLUTE ${src})
                set(src ${dir}/${src})
            endif()
            if(src IN_LIST QOR_UNITY_SKIP)
                set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()

# Every compiled target of <dir> and the folders below it.
function(qor_collect_targets out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        qor_collect_targets(below ${sub})
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()
