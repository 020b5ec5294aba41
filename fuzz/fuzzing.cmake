# Flags of the VIEWER_FUZZ build: the whole program is instrumented for libFuzzer's coverage
# feedback and runs under AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets
# themselves link libFuzzer's driver (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VIEWER_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++-16")
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
  # libstdc++ 12's std::expected relies on conditionally trivial special members, which clang
  # implements from version 16 on.
  message(FATAL_ERROR "VIEWER_FUZZ needs clang 16 or later (scripts/install-fuzz-deps installs clang-16)")
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  # Clang 16 to 18 support everything libstdc++ 12's <expected> uses but still announce C++20
  # concepts as 201907, which makes that header hide std::expected.
  add_compile_options(-D__cpp_concepts=202002L -Wno-macro-redefined)
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
