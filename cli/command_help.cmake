# cmake -DPROGRAM=vellum -DOUTPUT=file -P command_help.cmake
# Writes a help2man include file with a COMMANDS section: each subcommand
# that `PROGRAM --help` lists, with its own --help text.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
# The commands are the lines "  NAME OPERANDS" below "commands:".
string(REGEX MATCHALL "\n  [a-z]+ " lines "${help}")

set(section "[COMMANDS]\n")
foreach(line IN LISTS lines)
  string(STRIP "${line}" command)
  execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${command} --help failed")
  endif()
  # roff: a backslash is written \e, and a line must not start with a dot or quote.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
  string(REGEX REPLACE "^usage: ([^\n]*)\n\n?" "" body "${text}")
  set(usage "${CMAKE_MATCH_1}")
  string(APPEND section ".SS \"${usage}\"\n.nf\n${body}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${section}")
