# velkor-drive as a program: a script stops at its first error with status 1 and a screenshot,
# while standard input goes on to its end. Run with -DDRIVE=<program> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/broken.drive "# waits for what never comes\nrun 0.1\nwait **/nothing 0.5\nrun 0.1\n")
set(expected "ok\nerror **/nothing not there after 0.5 s: no active node anywhere matches \"nothing\"\n")

execute_process(COMMAND ${DRIVE} broken.drive WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a failing script gave status ${rc}, not 1:\n${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "a failing script answered:\n${out}")
endif()
if(NOT EXISTS ${WORK}/broken.error.png)
  message(FATAL_ERROR "a failing script left no screenshot:\n${err}")
endif()

execute_process(COMMAND ${DRIVE} INPUT_FILE ${WORK}/broken.drive WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}ok\n")
  message(FATAL_ERROR "standard input gave status ${rc} and answered:\n${out}")
endif()

execute_process(COMMAND ${DRIVE} --set nothing=1 INPUT_FILE ${WORK}/broken.drive
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown setting \"nothing\"\n$")
  message(FATAL_ERROR "an unknown setting gave status ${rc} and said:\n${err}")
endif()
