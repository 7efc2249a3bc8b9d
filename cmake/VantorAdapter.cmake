# Vantor adapter modules: one static library per outside service's adapter, found by the core at run time by its
# class name. An adapter registers itself from its own library (VTR_REGISTER_ADAPTER in VTRAdapterRegistration.h),
# so nothing refers to its object files and a plain static link would drop them: targets take adapter modules
# whole-archive.
#
# vantor_add_adapter(<Module>
#     SOURCES <files>          the module's sources (src/Adapters/<Module>/)
#     [DEPENDS <libraries>]    linked publicly besides VantorCore
#     [TEST_ONLY])             a module that only tests name; never linked into targets that take every adapter
#
# Declares the static library <Module>. The module name is the part before the full stop of the names its classes
# are registered under ("VantorAmplitudeAdapter.VTRAmplitudeAdapter").
function(vantor_add_adapter module)
    cmake_parse_arguments(ARG "TEST_ONLY" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${module} STATIC ${ARG_SOURCES})
    target_include_directories(${module} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${module} PUBLIC platewise_options VantorCore ${ARG_DEPENDS})
    if(NOT ARG_TEST_ONLY)
        set_property(GLOBAL APPEND PROPERTY VANTOR_ADAPTER_MODULES ${module})
    endif()
endfunction()

# vantor_link_adapters(<target> [MODULES <Module>...])
#
# Links adapter modules whole-archive into <target>: the named ones, or without MODULES every (non-test) adapter
# module declared anywhere in the project. Resolved at the end of configuration, so the modules may be declared
# after the target. The target gets the compile definition VANTOR_LINKED_ADAPTER_MODULES, the linked module names
# joined with commas (empty when there are none), so it can check that its registry lists every one of them.
function(vantor_link_adapters target)
    cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VANTOR_ADAPTER_USERS ${target})
    if(ARG_MODULES)
        set_property(GLOBAL PROPERTY VANTOR_ADAPTER_MODULES_OF_${target} ${ARG_MODULES})
    else()
        set_property(GLOBAL PROPERTY VANTOR_ADAPTER_MODULES_OF_${target} ALL)
    endif()
    get_property(deferred GLOBAL PROPERTY VANTOR_ADAPTER_LINKS_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY VANTOR_ADAPTER_LINKS_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vantor_resolve_adapter_links)
    endif()
endfunction()

function(_vantor_resolve_adapter_links)
    get_property(users GLOBAL PROPERTY VANTOR_ADAPTER_USERS)
    get_property(all_modules GLOBAL PROPERTY VANTOR_ADAPTER_MODULES)
    list(REMOVE_DUPLICATES users)
    foreach(user IN LISTS users)
        get_property(modules GLOBAL PROPERTY VANTOR_ADAPTER_MODULES_OF_${user})
        if(modules STREQUAL "ALL")
            set(modules ${all_modules})
        endif()
        foreach(module IN LISTS modules)
            if(NOT TARGET ${module})
                message(FATAL_ERROR "vantor_link_adapters(${user}): no adapter module named ${module}")
            endif()
            target_link_libraries(${user} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${module}>")
        endforeach()
        list(JOIN modules "," joined)
        target_compile_definitions(${user} PRIVATE VANTOR_LINKED_ADAPTER_MODULES="${joined}")
    endforeach()
endfunction()
