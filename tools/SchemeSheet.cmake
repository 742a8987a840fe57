# SPDX-License-Identifier: GPL-3.0-or-later
# The generator of the scheme sheet. The generated resources/SchemslPt2_640.bmp is committed;
# `cmake --build build --target scheme-sheet` draws it anew.
if(TROBIX_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    # The scheme table names each scheme's evaluator, so the generator links the core.
    add_executable(trobix-scheme-sheet EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/SchemeSheetGenerator.cpp)
    target_compile_options(trobix-scheme-sheet PRIVATE ${TROBIX_WARNINGS})
    target_link_libraries(trobix-scheme-sheet PRIVATE trobix_core Qt6::Gui)
    add_custom_target(scheme-sheet
        COMMAND trobix-scheme-sheet ${CMAKE_SOURCE_DIR}/resources/SchemslPt2_640.bmp
        DEPENDS trobix-scheme-sheet
        COMMENT "Drawing resources/SchemslPt2_640.bmp")
endif()
