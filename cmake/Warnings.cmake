# Warnings as errors in our own code only; link this privately.
add_library(tn_warnings INTERFACE)
target_compile_options(tn_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror
  # GCC 12 reports false positives from inside libstdc++'s strings at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized -Wno-restrict>)
