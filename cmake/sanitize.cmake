# The sanitizer configuration (scripts/sanitize.sh): every target of ours built with AddressSanitizer and
# UndefinedBehaviorSanitizer, any undefined behaviour ending the process, and the fuzz targets (clang only).
option(QEM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets" OFF)
if(QEM_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QEM_SANITIZE needs clang (the fuzz targets use its libFuzzer)")
  endif()
  # fuzzer-no-link: our code reports its coverage to the fuzz targets, which only then learn which inputs
  # reach further into a reader.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Code that tells the leak checks about a library's own leak knows the sanitizer build by this.
  add_compile_definitions(QEM_LEAK_CHECKS)
endif()
