# SPDX-License-Identifier: GPL-3.0-or-later
# The English translation of the windows' texts. resources/translations/trobix_en.ts is kept in the
# tree (edited with Qt Linguist); lrelease compiles it into trobix_en.qm, which goes into the program
# as ":/i18n/trobix_en.qm" and into the installed data folder, where an installed program looks first.
# The context "Core" holds the phrases of the core's texts that the windows show (the core has no Qt;
# gui/widgets/CoreTexts.cpp lists them). After changing the windows' texts:
#   lupdate -locations none -no-obsolete gui -ts resources/translations/trobix_en.ts
# then translate the new entries with Qt Linguist; LanguageTest fails while one is missing.
set(trobix_translations_install_dir ${CMAKE_INSTALL_DATADIR}/trobix/translations)
if(TARGET trobix_gui)
    find_package(Qt6 REQUIRED COMPONENTS Core LinguistTools)
    set(trobix_ts_files ${CMAKE_CURRENT_LIST_DIR}/translations/trobix_en.ts)
    set_source_files_properties(${trobix_ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/translations)
    qt6_add_lrelease(trobix_gui TS_FILES ${trobix_ts_files} QM_FILES_OUTPUT_VARIABLE trobix_qm_files)
    # Into the program through a resource of its own, which Language.cpp initialises (the windows are
    # a static library).
    set(trobix_translations_qrc ${CMAKE_BINARY_DIR}/translations/Translations.qrc)
    set(trobix_translations_source ${CMAKE_BINARY_DIR}/translations/Translations.cpp)
    set(qrc_entries "")
    foreach(qm IN LISTS trobix_qm_files)
        get_filename_component(qm_name ${qm} NAME)
        string(APPEND qrc_entries "    <file alias=\"${qm_name}\">${qm}</file>\n")
    endforeach()
    file(CONFIGURE OUTPUT ${trobix_translations_qrc}
         CONTENT "<RCC>\n  <qresource prefix=\"/i18n\">\n${qrc_entries}  </qresource>\n</RCC>\n")
    add_custom_command(OUTPUT ${trobix_translations_source}
        COMMAND Qt6::rcc --name Translations --output ${trobix_translations_source} ${trobix_translations_qrc}
        DEPENDS ${trobix_translations_qrc} ${trobix_qm_files}
        VERBATIM)
    add_custom_target(trobix_translations DEPENDS ${trobix_translations_source})
    # The compiled translations come from another target's rule: rcc must wait until lrelease has
    # written them, or a changed .ts gets the old or a half-written .qm into the program.
    add_dependencies(trobix_translations trobix_gui_lrelease)
    target_sources(trobix_gui PRIVATE ${trobix_translations_source})
    add_dependencies(trobix_gui trobix_translations)
    file(RELATIVE_PATH trobix_bin_to_translations /${CMAKE_INSTALL_BINDIR} /${trobix_translations_install_dir})
    target_compile_definitions(trobix_gui PRIVATE TROBIX_TRANSLATIONS_FROM_BIN="${trobix_bin_to_translations}")
    install(FILES ${trobix_qm_files} DESTINATION ${trobix_translations_install_dir})
endif()
