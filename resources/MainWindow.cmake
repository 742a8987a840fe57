# SPDX-License-Identifier: GPL-3.0-or-later
# What the program installs beside itself: the scheme sheet (looked for after the working directory
# in the installed data folder), the desktop entry, the icon and the file type of projects. The build
# tree gets its copy of the sheet from gui/CMakeLists.txt.
set(trobix_scheme_sheet ${CMAKE_CURRENT_LIST_DIR}/SchemslPt2_640.bmp)
if(TARGET trobix)
    if(EXISTS ${trobix_scheme_sheet})
        install(FILES ${trobix_scheme_sheet} DESTINATION ${CMAKE_INSTALL_DATADIR}/trobix)
    endif()
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/trobix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/trobix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/trobix-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME trobix.xml)
endif()
