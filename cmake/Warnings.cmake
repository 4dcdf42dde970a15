# Warnings as errors in our own code only; link this privately.
add_library(tn_warnings INTERFACE)
target_compile_options(tn_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
