# SPDX-License-Identifier: GPL-3.0-or-later
# The version block of the program file: a generated source whose array lands in the ELF section
# ".trobix_version", where ReadFileVersion finds it in the file on disk. TROBIX_FILE_VERSION sets the
# program's FileVersion. The About window's test gets a block of its own with another version, so
# that it checks what a build set to that version shows.

# Writes the generated source for fileVersion to output.
function(trobix_version_block_source fileVersion output)
    # The value goes into a C string literal.
    string(REPLACE "\\" "\\\\" escaped "${fileVersion}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(TROBIX_BLOCK_FILE_VERSION "${escaped}")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionBlock.cpp.in ${output} @ONLY)
endfunction()

set(trobix_version_block ${CMAKE_BINARY_DIR}/resources/VersionBlock.cpp)
trobix_version_block_source("${TROBIX_FILE_VERSION}" ${trobix_version_block})
if(TARGET trobix)
    target_sources(trobix PRIVATE ${trobix_version_block})
endif()

set(TROBIX_TEST_FILE_VERSION "1.0.2.0")
set(trobix_test_version_block ${CMAKE_BINARY_DIR}/resources/TestVersionBlock.cpp)
trobix_version_block_source("${TROBIX_TEST_FILE_VERSION}" ${trobix_test_version_block})

# The tests are defined after this folder, so the block is added to the About window's test once the
# whole tree has been read. A deferred call expands its arguments when it runs: they are written
# into it now.
function(trobix_add_test_version_block source fileVersion)
    if(TARGET AboutWindowTest)
        target_sources(AboutWindowTest PRIVATE ${source})
        target_compile_definitions(AboutWindowTest PRIVATE TROBIX_TEST_FILE_VERSION="${fileVersion}")
    endif()
endfunction()
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL trobix_add_test_version_block \
    [[${trobix_test_version_block}]] [[${TROBIX_TEST_FILE_VERSION}]])")
