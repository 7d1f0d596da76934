# Gives a target every source file below `folder`, and the options that all our code is built with.
function(pelo_sources target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Wno-missing-field-initializers
    -Werror -fno-semantic-interposition -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
endfunction()

function(pelo_library target kind folder)
  add_library(${target} ${kind})
  pelo_sources(${target} ${folder})
endfunction()

function(pelo_executable target folder)
  add_executable(${target})
  pelo_sources(${target} ${folder})
endfunction()
