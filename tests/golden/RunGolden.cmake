# SPDX-License-Identifier: GPL-3.0-or-later
# Runs trobix-cli once and compares what it gives, byte for byte, with the golden files of the case:
#   <GOLDEN>.stdout, <GOLDEN>.stderr, <GOLDEN>.status (the exit status and a line feed), and, when
#   the arguments name the report file @REPORT@, <REPORT_GOLDEN> with the report written there.
# Called by CTest:
#   cmake -DCLI=... -DSOURCE_DIR=... -DGOLDEN_DIR=... -DWORK_DIR=... -DGOLDEN=... -DLOCALE=...
#         "-DARGS=arg;arg..." [-DREPORT_GOLDEN=file] [-DINPUT=file] [-DUPDATE=ON] -P RunGolden.cmake
# INPUT names a file of the source folder given to the program as its standard input.
# With UPDATE=ON the golden files are written from the output instead of being compared, except
# those that another case owns (a report compared with another case's standard output).
# Each run writes into a folder of its own under WORK_DIR, so that several runs of the tests at once
# (CI on a shared machine) do not meet; it is removed when the case passes and kept for a look when
# it fails.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND mktemp -d ${WORK_DIR}/run-XXXXXX OUTPUT_VARIABLE WORK_DIR
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(report_file ${WORK_DIR}/report.txt)
list(TRANSFORM ARGS REPLACE "@REPORT@" ${report_file})

# The program runs in the source folder, so that the paths in its messages are the relative ones
# of the arguments; the locale is set in full, so that the decimal separator is the case's own.
if(INPUT)
    set(input INPUT_FILE ${SOURCE_DIR}/${INPUT})
endif()
# A list holds no empty element: @EMPTY@ in the arguments stands for one empty argument.
set(run_env ${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_NUMERIC LC_ALL=${LOCALE})
list(FIND ARGS "@EMPTY@" empty_at)
if(empty_at GREATER_EQUAL 0)
    list(SUBLIST ARGS ${empty_at} -1 args_after)
    list(POP_FRONT args_after)
    list(SUBLIST ARGS 0 ${empty_at} args_before)
    execute_process(
        COMMAND ${run_env} ${CLI} ${args_before} "" ${args_after}
        WORKING_DIRECTORY ${SOURCE_DIR}
        ${input}
        OUTPUT_FILE ${WORK_DIR}/stdout
        ERROR_FILE ${WORK_DIR}/stderr
        RESULT_VARIABLE status)
else()
    execute_process(
        COMMAND ${run_env} ${CLI} ${ARGS}
        WORKING_DIRECTORY ${SOURCE_DIR}
        ${input}
        OUTPUT_FILE ${WORK_DIR}/stdout
        ERROR_FILE ${WORK_DIR}/stderr
        RESULT_VARIABLE status)
endif()
file(WRITE ${WORK_DIR}/status "${status}\n")

set(compared stdout stderr status)
set(golden_stdout ${GOLDEN_DIR}/${GOLDEN}.stdout)
set(golden_stderr ${GOLDEN_DIR}/${GOLDEN}.stderr)
set(golden_status ${GOLDEN_DIR}/${GOLDEN}.status)
set(owned stdout stderr status)
if(REPORT_GOLDEN)
    file(COPY_FILE ${report_file} ${WORK_DIR}/report RESULT copy_result)
    if(copy_result)
        file(WRITE ${WORK_DIR}/report "(no report file was written)\n")
    endif()
    list(APPEND compared report)
    set(golden_report ${GOLDEN_DIR}/${REPORT_GOLDEN})
    if(REPORT_GOLDEN STREQUAL "${GOLDEN}.report")
        list(APPEND owned report)
    endif()
endif()

set(failed "")
foreach(stream IN LISTS compared)
    if(UPDATE AND stream IN_LIST owned)
        file(COPY_FILE ${WORK_DIR}/${stream} ${golden_${stream}})
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${stream} ${golden_${stream}}
                    RESULT_VARIABLE different)
    if(different)
        file(READ ${WORK_DIR}/${stream} actual)
        message("${stream} differs from ${golden_${stream}}; it was:\n${actual}")
        list(APPEND failed ${stream})
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "trobix-cli ${ARGS}: ${failed} not as the golden files (output kept in ${WORK_DIR})")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
