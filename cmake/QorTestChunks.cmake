# A GoogleTest executable's tests registered with CTest in chunks: the tests of one
# suite, at most QOR_TESTS_PER_PROCESS at a time, run in one process. A sanitizer
# executable takes a quarter to half a second to start and check its leaks, more than
# most tests take, so one process per test spent most of the suites' time starting.
# The listing is written after each link (cmake -P, in parallel with the build) and read
# by CTest through the include file qor_add_tests writes, which lists again when stale.

# qor_write_test_chunks(<executable> <working dir> <generated test file> <tests per process> <timeout>)
function(qor_write_test_chunks exe workdir ctest_file per_process timeout)
    execute_process(COMMAND "${exe}" --gtest_list_tests
                    WORKING_DIRECTORY "${workdir}"
                    TIMEOUT 60
                    OUTPUT_VARIABLE listing
                    ERROR_VARIABLE errors
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        # No listing is kept: CTest lists again in its own environment and registers a
        # failure there.
        file(REMOVE "${ctest_file}")
    else()
        set(out "")
        string(REPLACE ";" "\\;" listing "${listing}")
        string(REPLACE "\n" ";" lines "${listing}")
        set(suite "")
        set(chunk "")
        set(count 0)
        set(part 0)
        # Flushes the chunk gathered so far as one test named after its suite.
        macro(qor_flush_chunk)
            if(count GREATER 0)
                math(EXPR part "${part} + 1")
                set(test_name "${suite}#${part}")
                string(APPEND out "add_test([==[${test_name}]==] [==[${exe}]==] [==[--gtest_filter=${chunk}]==])\n"
                                  "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] TIMEOUT ${timeout})\n")
                set(chunk "")
                set(count 0)
            endif()
        endmacro()
        foreach(line IN LISTS lines)
            if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
                qor_flush_chunk()
                set(suite "${CMAKE_MATCH_1}")
                set(part 0)
            elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
                set(test "${CMAKE_MATCH_1}")
                # Disabled tests do not run and are not registered.
                if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
                    if(count GREATER 0)
                        string(APPEND chunk ":")
                    endif()
                    string(APPEND chunk "${suite}.${test}")
                    math(EXPR count "${count} + 1")
                    if(count EQUAL per_process)
                        qor_flush_chunk()
                    endif()
                endif()
            else()
                # Words printed by the program before the listing end any suite.
                qor_flush_chunk()
                set(suite "")
            endif()
        endforeach()
        qor_flush_chunk()
        file(WRITE "${ctest_file}" "${out}")
    endif()
endfunction()

# qor_register_test_chunks(<same arguments> <the calling include file>): in CTest.
function(qor_register_test_chunks exe workdir ctest_file per_process timeout include_file)
    if(NOT EXISTS "${exe}")
        get_filename_component(name "${exe}" NAME)
        add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
        return()
    endif()
    if(NOT EXISTS "${ctest_file}" OR NOT "${ctest_file}" IS_NEWER_THAN "${exe}"
       OR NOT "${ctest_file}" IS_NEWER_THAN "${include_file}")
        qor_write_test_chunks("${exe}" "${workdir}" "${ctest_file}" ${per_process} ${timeout})
    endif()
    if(NOT EXISTS "${ctest_file}")
        # A listing that fails is one failing test that shows the executable's words.
        get_filename_component(name "${exe}" NAME)
        add_test("${name}_LISTING_FAILED" sh -c "\"\$0\" --gtest_list_tests; exit 1" "${exe}")
        return()
    endif()
    include("${ctest_file}")
endfunction()

# cmake -DQOR_CHUNKS_EXE=... -DQOR_CHUNKS_DIR=... -DQOR_CHUNKS_FILE=... -DQOR_CHUNKS_PER_PROCESS=...
#       -DQOR_CHUNKS_TIMEOUT=... -P QorTestChunks.cmake: after a link.
if(CMAKE_SCRIPT_MODE_FILE AND QOR_CHUNKS_EXE)
    qor_write_test_chunks("${QOR_CHUNKS_EXE}" "${QOR_CHUNKS_DIR}" "${QOR_CHUNKS_FILE}" ${QOR_CHUNKS_PER_PROCESS}
                          ${QOR_CHUNKS_TIMEOUT})
endif()
