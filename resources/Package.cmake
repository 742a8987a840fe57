# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages, the AppStream description, the licence, and the Debian package of all that is
# installed: `cpack -G DEB` in the build folder writes trobix_<version>_amd64.deb. Its dependencies
# are worked out from the programs by dpkg-shlibdeps.
set(trobix_man_source ${CMAKE_SOURCE_DIR}/docs/man)
set(trobix_man_build ${CMAKE_BINARY_DIR}/man)

# Installs docs/man/<page>.1 compressed, as Debian keeps manual pages.
function(trobix_install_man_page page)
    set(compressed ${trobix_man_build}/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${trobix_man_build}
        COMMAND gzip -9 -n -c ${trobix_man_source}/${page}.1 > ${compressed}
        DEPENDS ${trobix_man_source}/${page}.1
        VERBATIM)
    add_custom_target(man-${page} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

trobix_install_man_page(trobix-cli)
if(TARGET trobix)
    trobix_install_man_page(trobix)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.trobix.Trobix.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
set(trobix_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/trobix)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${trobix_doc_dir})
# The user's guides with the pictures they show.
set(trobix_guides ${CMAKE_SOURCE_DIR}/docs/USER-GUIDE.md ${CMAKE_SOURCE_DIR}/docs/USER-GUIDE.en.md)
set(trobix_guide_pictures "")
foreach(guide IN LISTS trobix_guides)
    file(STRINGS ${guide} picture_lines ENCODING UTF-8 REGEX "\\]\\([^)]+\\.png\\)")
    foreach(line IN LISTS picture_lines)
        string(REGEX REPLACE ".*\\]\\(([^)]+\\.png)\\).*" "\\1" picture "${line}")
        list(APPEND trobix_guide_pictures ${CMAKE_SOURCE_DIR}/docs/${picture})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES trobix_guide_pictures)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${trobix_guides})
install(FILES ${trobix_guides} ${trobix_guide_pictures} DESTINATION ${trobix_doc_dir})

set(CPACK_PACKAGE_NAME trobix)
set(CPACK_PACKAGE_VENDOR "The Trobix developers")
set(CPACK_PACKAGE_CONTACT "The Trobix developers <${TROBIX_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "synthesis of epicyclic (planetary) gear trains")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/trobix/trobix")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_NAME trobix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from the programs' own links; the printed report's font is named here, since the
# PDF writer finds it through fontconfig when it writes (and embeds it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The Russian texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Trobix finds the tooth numbers of epicyclic gear trains for a given
transmission ratio. The engineer picks one of thirteen single-row and
two-row schemes, states the ratio, its tolerance, the number of satellites
and the design conditions (coaxiality, neighbourhood of the satellites,
assembly, internal-gearing limits, a largest tooth number); the program
walks the LP-tau (Sobol) sequence and lists every set of tooth numbers
whose ratio lies inside the tolerance, the closest ones marked.
.
The package holds the program trobix and the batch command trobix-cli,
which runs the same search from a project file without a window.
Trobix is free software under the GNU GPL, version 3 or later.")
include(CPack)
