# Shared settings of every target: warnings, and the folders a target may include from.
function(zorbelin_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ZORBELIN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    # A program loads only the shared libraries it calls into: the core library links the
    # whole of Qt's GUI stack, which a command-line program or a test of an engine never
    # touches but would otherwise load, relocate and initialise at every start.
    target_link_options(${target} PRIVATE LINKER:--as-needed)
endfunction()

# Sources of a library are every .cpp below its folders; new files need no edit here.
function(zorbelin_collect_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Automoc does not notice headers that appear between two builds (its own dependencies are
# only the headers moc read last time). Each target's source list is written to a file, and
# scripts/build makes automoc run again for a target whose list changed.
function(zorbelin_moc_follows_sources target)
    list(JOIN ARGN "\n" content)
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt"
         CONTENT "${content}\n" @ONLY)
endfunction()
