# SPDX-License-Identifier: GPL-3.0-or-later
# Runs trobix-cli with a copy of liblpgen in a folder of its own found first (LD_LIBRARY_PATH), so
# that the PDF module is looked for there, where CASE puts:
#   Missing     nothing,
#   NotAModule  a library that is no PDF module (liblpgen itself),
#   Stale       a module of another build (STALE);
# and checks that the PDF is refused with EXPECTED in its error, exit status 1, the earlier file
# whole and nothing left beside it.
#   cmake -DCLI=... -DLPGEN=... -DLPGEN_SONAME=... -DMODULE_NAME=... -DSTALE=... -DSOURCE_DIR=... -DWORK_DIR=... -DCASE=...
#         -DEXPECTED=regex -P WriteWithoutPdfModule.cmake
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND mktemp -d ${WORK_DIR}/run-XXXXXX OUTPUT_VARIABLE WORK_DIR
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(libraries ${WORK_DIR}/lib)
file(MAKE_DIRECTORY ${libraries})
file(COPY_FILE ${LPGEN} ${libraries}/${LPGEN_SONAME})
if(CASE STREQUAL "NotAModule")
    file(COPY_FILE ${LPGEN} ${libraries}/${MODULE_NAME})
elseif(CASE STREQUAL "Stale")
    file(COPY_FILE ${STALE} ${libraries}/${MODULE_NAME})
endif()
set(report ${WORK_DIR}/out/report.pdf)
file(WRITE ${report} "the earlier file")

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libraries} LC_ALL=C.UTF-8
            ${CLI} run examples/Scheme1StartValues.trbx --format pdf --report ${report} --quiet
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)

set(failures "")
if(NOT status EQUAL 1)
    list(APPEND failures "exit status ${status}, not 1")
endif()
if(NOT errors MATCHES "\nCannot write the PDF: [^\n]*${EXPECTED}[^\n]*\\.\n$")
    list(APPEND failures "the error is not \"Cannot write the PDF: ...${EXPECTED}...\":\n${errors}")
endif()
file(READ ${report} kept)
if(NOT kept STREQUAL "the earlier file")
    list(APPEND failures "the earlier file was replaced")
endif()
file(GLOB left ${WORK_DIR}/out/*)
if(NOT left STREQUAL report)
    list(APPEND failures "files beside the report: ${left}")
endif()

if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${failures}\n(the run's folder is kept: ${WORK_DIR})")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
