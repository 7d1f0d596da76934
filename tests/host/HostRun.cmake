# Plays the host with the arguments after "--" and checks its exit status, and, where ERROR is
# given, that its standard error is one line that matches ERROR.
#   cmake -DHOST=... [-DEMULATOR=...] -DSTATUS=2 -DERROR=REGEX -P HostRun.cmake -- ARGUMENTS...
set(arguments)
set(afterDashes OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(at RANGE ${last})
  if(afterDashes)
    list(APPEND arguments "${CMAKE_ARGV${at}}")
  elseif(CMAKE_ARGV${at} STREQUAL "--")
    set(afterDashes ON)
  endif()
endforeach()

execute_process(COMMAND ${EMULATOR} ${HOST} ${arguments}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error TIMEOUT 30)
string(REGEX REPLACE "\n$" "" line "${error}")
if(NOT status STREQUAL STATUS OR (ERROR AND (line MATCHES "\n" OR NOT line MATCHES "${ERROR}")))
  message(FATAL_ERROR "pelo-tcam-host ${arguments}\nended with ${status}, not ${STATUS}, and wrote\n"
    "${error}\nwhere one line should match\n${ERROR}")
endif()
