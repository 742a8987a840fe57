# SPDX-License-Identifier: GPL-3.0-or-later
# EmblemGenerator draws resources/Emblem.png, the About window's emblem. Run it by hand after a
# change of the drawing and commit the picture:
#   cmake --build BUILD --target EmblemGenerator && BUILD/tools/EmblemGenerator resources/Emblem.png
if(TROBIX_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    add_executable(EmblemGenerator EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/EmblemGenerator.cpp)
    target_compile_options(EmblemGenerator PRIVATE ${TROBIX_WARNINGS})
    target_link_libraries(EmblemGenerator PRIVATE Qt6::Gui)
endif()
