# trobix_folder(NAME [QT_SOURCES file...] [PROGRAM_SOURCES file...])
# Every .cpp of the calling folder that is not listed under QT_SOURCES belongs to the core: it goes
# into the object library core_NAME, which is part of trobix_core and must not include Qt. The files
# listed under QT_SOURCES go into trobix_gui (built only with TROBIX_BUILD_GUI); PROGRAM_SOURCES (a
# main function) go into neither, the folder builds its executable from them itself.
function(trobix_folder name)
    cmake_parse_arguments(ARG "" "" "QT_SOURCES;PROGRAM_SOURCES" ${ARGN})
    file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(qt_file IN LISTS ARG_QT_SOURCES ARG_PROGRAM_SOURCES)
        list(REMOVE_ITEM core_sources ${CMAKE_CURRENT_SOURCE_DIR}/${qt_file})
    endforeach()
    if(core_sources)
        add_library(core_${name} OBJECT ${core_sources})
        target_compile_options(core_${name} PRIVATE ${TROBIX_WARNINGS})
        target_link_libraries(core_${name} PUBLIC lpgen)
        target_link_libraries(trobix_core PRIVATE core_${name})
    endif()
    if(TROBIX_BUILD_GUI AND ARG_QT_SOURCES)
        target_sources(trobix_gui PRIVATE ${ARG_QT_SOURCES})
    endif()
endfunction()
