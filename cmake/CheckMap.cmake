# Fails when the README's map of the tree names something the tree no longer has. Every
# name in backticks in the tables of its "Where each part lives" section must still be
# there:
#   a path (with a slash): a folder or file below the tree, below Zorbelin/ or below
#     Zorbelin/Views3/, or such a file with .h or .cpp added;
#   a qualified function (A::b, A::B::c): the name, followed by no further identifier
#     character, in the application's sources;
#   a bare name: a class, struct, namespace or enum of that name in the application's
#     sources, or a folder of that name below Zorbelin/.
# Names with a placeholder (<Subsystem>) are passed over.
#
#   cmake -DROOT=<source tree> [-DMAP=<README to read>] -P CheckMap.cmake
#
# Every name that is gone is printed as "<map>: gone: <name>", then the script fails.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "CheckMap: pass -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT MAP)
    set(MAP "${ROOT}/README.md")
endif()

file(READ "${MAP}" readme)
string(FIND "${readme}" "## Where each part lives" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${MAP}: no section \"Where each part lives\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(SUBSTRING "${section}" 3 -1 rest)
string(FIND "${rest}" "\n## " next)
if(NOT next EQUAL -1)
    math(EXPR length "${next} + 3")
    string(SUBSTRING "${section}" 0 ${length} section)
endif()
string(REGEX MATCHALL "\n\\|[^\n]*" rows "${section}")

set(names)
foreach(row IN LISTS rows)
    string(REGEX MATCHALL "`[^`]+`" quoted "${row}")
    foreach(name IN LISTS quoted)
        string(REGEX REPLACE "^`|`$" "" name "${name}")
        list(APPEND names "${name}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
if(NOT names)
    message(FATAL_ERROR "${MAP}: the map's tables name nothing")
endif()

file(GLOB_RECURSE sources "${ROOT}/Zorbelin/*.h" "${ROOT}/Zorbelin/*.cpp" "${ROOT}/Platform/*.h"
    "${ROOT}/Platform/*.cpp")
set(code "")
foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(APPEND code "${text}\n")
endforeach()

set(gone 0)
foreach(name IN LISTS names)
    if(name MATCHES "[<>]")
        continue()
    endif()
    set(found FALSE)
    if(name MATCHES "/")
        foreach(base IN ITEMS "${ROOT}" "${ROOT}/Zorbelin" "${ROOT}/Zorbelin/Views3")
            foreach(candidate IN ITEMS "${base}/${name}" "${base}/${name}.h" "${base}/${name}.cpp")
                if(EXISTS "${candidate}")
                    set(found TRUE)
                endif()
            endforeach()
        endforeach()
    elseif(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)+$")
        if(code MATCHES "${name}[^A-Za-z0-9_]")
            set(found TRUE)
        endif()
    elseif(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        if(IS_DIRECTORY "${ROOT}/Zorbelin/${name}"
            OR code MATCHES "(class|struct|namespace|enum|enum class) ${name}[^A-Za-z0-9_]")
            set(found TRUE)
        endif()
    endif()
    if(NOT found)
        message("${MAP}: gone: ${name}")
        math(EXPR gone "${gone} + 1")
    endif()
endforeach()

if(gone GREATER 0)
    message(FATAL_ERROR "${gone} name(s) of the map are gone from the tree")
endif()
