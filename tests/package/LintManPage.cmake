# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the manual page PAGE with man's warnings on; fails on any warning or error.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ= MAN_KEEP_FORMATTING=
            man --warnings -E UTF-8 -l ${PAGE}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE page_text
    ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings on ${PAGE} (status ${status}):\n${warnings}")
endif()
if(NOT page_text MATCHES "SYNOPSIS")
    message(FATAL_ERROR "${PAGE} formats without a SYNOPSIS:\n${page_text}")
endif()
