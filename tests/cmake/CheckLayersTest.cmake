# Runs the layer check on the fixture tree in tests/fixtures/layers, where every include that
# runs against the layers ends in "// wrong" and every line of a view that starts a process
# in "// starts":
#   - on a copy without those lines the check passes;
#   - on the tree itself it fails and reports exactly the marked lines, each include with its
#     rule, each process started as such, and the installer linking a library of the
#     application.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<tree> -DWORK=<scratch folder> -P CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
    message("${text}")
    math(EXPR failures "${failures} + 1")
endmacro()

# The lines of a file as a list; semicolons are turned into commas, which no include holds.
function(read_lines path out)
    file(READ "${path}" content)
    string(REPLACE ";" "," content "${content}")
    string(REGEX REPLACE "\n$" "" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Every marked line reported and nothing else, each once.
macro(expect_same_reports wanted got what)
    foreach(entry IN LISTS ${wanted})
        if(NOT entry IN_LIST ${got})
            fail("not reported among the ${what}: ${entry}")
        endif()
    endforeach()
    foreach(entry IN LISTS ${got})
        if(NOT entry IN_LIST ${wanted})
            fail("reported among the ${what} but allowed: ${entry}")
        endif()
    endforeach()
    list(LENGTH ${wanted} wanted_count)
    list(LENGTH ${got} got_count)
    if(NOT got_count EQUAL wanted_count)
        fail("${got_count} reports for ${wanted_count} ${what}")
    endif()
endmacro()

set(marked_line "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"]).*// wrong$")
set(marked_start "// starts$")

file(REMOVE_RECURSE "${WORK}")
file(GLOB_RECURSE files RELATIVE "${FIXTURE}" "${FIXTURE}/*")
set(expected)
set(expected_starts)
foreach(file IN LISTS files)
    read_lines("${FIXTURE}/${file}" lines)
    set(number 0)
    set(kept "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "${marked_line}")
            list(APPEND expected "${file}:${number}: #include ${CMAKE_MATCH_1}")
        elseif(line MATCHES "${marked_start}")
            list(APPEND expected_starts "${file}:${number}")
        else()
            string(APPEND kept "${line}\n")
        endif()
    endforeach()
    file(WRITE "${WORK}/${file}" "${kept}")
endforeach()
list(LENGTH expected expected_count)
if(expected_count LESS 20)
    fail("the fixture marks only ${expected_count} wrong includes")
endif()
list(LENGTH expected_starts expected_start_count)
if(expected_start_count LESS 10)
    fail("the fixture marks only ${expected_start_count} processes started")
endif()

set(linked Qt6::Widgets zorbelin_platform)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${WORK}" "-DLINKED=${linked}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    fail("the check fails on the tree without the wrong includes:\n${out}${err}")
endif()
if(NOT out MATCHES "The layers hold: [1-9][0-9]+ includes")
    fail("the check on the clean tree did not read its includes:\n${out}")
endif()

set(linked Qt6::Widgets zorbelin_core)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${FIXTURE}" "-DLINKED=${linked}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
    fail("the check passes on the tree with wrong includes")
endif()
if(NOT err MATCHES "OrveluneInstaller links zorbelin_core")
    fail("the installer's link to zorbelin_core is not reported:\n${err}")
endif()

# "<file>:<line>: <rule>: <include>", reduced to "<file>:<line>: <include>".
string(REPLACE ";" "," err "${err}")
string(REPLACE "\n" ";" reported_lines "${err}")
set(reported)
set(reported_starts)
foreach(line IN LISTS reported_lines)
    if(line MATCHES "^([^ :]+:[0-9]+): a view starts no process: .+$")
        list(APPEND reported_starts "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([^ :]+:[0-9]+): (.+): (#include .+)$")
        if(CMAKE_MATCH_2 STREQUAL "")
            fail("no rule named in: ${line}")
        endif()
        list(APPEND reported "${CMAKE_MATCH_1}: ${CMAKE_MATCH_3}")
    endif()
endforeach()

expect_same_reports(expected reported "wrong includes")
math(EXPR broken_count "${expected_count} + 1")
if(NOT err MATCHES "${broken_count} includes or links")
    fail("the summary does not count the wrong includes and the link:\n${err}")
endif()

expect_same_reports(expected_starts reported_starts "processes started")
if(NOT err MATCHES "${expected_start_count} lines of views start a process")
    fail("the summary does not count the processes started:\n${err}")
endif()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} failures")
endif()
message(STATUS "The layer check reports exactly the ${expected_count} wrong includes and the ${expected_start_count} processes started")
