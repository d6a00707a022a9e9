# Warnings apply to the project's own targets only, never to system headers.
function(fw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 at -O2 and above reports a -Wrestrict overlap inside libstdc++'s
  # operator+(const char*, std::string&&) ("[" + std::to_string(i)) that
  # cannot happen (a known false positive of that release); only that check,
  # only for that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
