# The target check-headers compiles every header alone, in a file of its own that includes nothing else, with the
# flags, definitions and include paths of the target it belongs to but without the precompiled header: a header that
# leans on what its includers happen to include first fails here instead of in the next file that includes it.
# tools/check-headers builds it and names the headers that fail. It is never part of the default build.

add_custom_target(check-headers)

# velmora_check_headers(OWNER FOLDER...): every .hpp under the folders, checked as OWNER compiles its own sources.
function(velmora_check_headers owner)
    list(TRANSFORM ARGN APPEND "/*.hpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARGN})
    if(NOT headers)
        return()
    endif()
    set(units)
    foreach(header IN LISTS headers)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
        # The unit's path carries the header's, so that a failure names the header.
        set(unit ${PROJECT_BINARY_DIR}/check-headers/${name}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n" @ONLY)
        list(APPEND units ${unit})
    endforeach()
    set(check check-headers-${owner})
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${units})
    # The owner's own settings, its private ones included; its precompiled header is the one thing left behind.
    target_link_libraries(${check} PRIVATE $<TARGET_PROPERTY:${owner},LINK_LIBRARIES>)
    target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${owner},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_DEFINITIONS>)
    target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_OPTIONS>)
    add_dependencies(check-headers ${check})
endfunction()
