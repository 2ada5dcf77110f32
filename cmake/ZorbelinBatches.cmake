# Header parsing dominates most files' compile, so a target's files are compiled in batches,
# each batch one compiled unit that includes a few files of one folder. The batches are
# written here rather than by CMake's unity build, whose batches name their files by
# absolute path: their text, and so the compiler cache's key, would differ in every clone.
# These name each file from the source root, so a clone in another folder reuses what any
# other compiled. Each folder has batches of its own, so a file added to a folder reshuffles
# only that folder's batches. A file with compile definitions of its own is compiled alone.
#
# Files of one batch share their anonymous namespaces, static functions and macros, so
# those names must differ within a folder. ZORBELIN_BATCHES=OFF compiles every file alone,
# which shows a file that leans on what another one of its batch declared.
option(ZORBELIN_BATCHES "Compile the files of each folder in batches" ON)

function(zorbelin_compile_in_batches target size)
    if(NOT ZORBELIN_BATCHES)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(folders)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "[.]cpp$")
            continue()
        endif()
        get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
        if(definitions)
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${path}")
        if(path MATCHES "^[.][.]/")
            continue()
        endif()
        get_filename_component(folder "${path}" DIRECTORY)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        list(APPEND folders "${key}")
        list(APPEND "files_${key}" "${path}")
        set_source_files_properties("${source}" PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(key IN LISTS folders)
        set(batch "")
        set(count 0)
        set(index 0)
        foreach(path IN LISTS "files_${key}" ITEMS "")
            if(NOT path STREQUAL "")
                string(APPEND batch "#include \"${path}\"\n")
                math(EXPR count "${count} + 1")
            endif()
            if(count EQUAL size OR (path STREQUAL "" AND count GREATER 0))
                set(unit "${CMAKE_CURRENT_BINARY_DIR}/Batches/${target}/${key}_${index}.cpp")
                file(CONFIGURE OUTPUT "${unit}" CONTENT "${batch}" @ONLY)
                target_sources(${target} PRIVATE "${unit}")
                set(batch "")
                set(count 0)
                math(EXPR index "${index} + 1")
            endif()
        endforeach()
    endforeach()
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
    # The files of a batch look like headers to the compiler, which would then warn of every
    # class kept in an anonymous namespace; each file is still compiled once.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
