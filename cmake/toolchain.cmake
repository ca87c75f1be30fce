# Language level, warnings, sanitizers, the linker and the compiler cache, for every target.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

# Line tables are enough for stack traces, and much quicker to write than full debug information.
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")
set(CMAKE_CXX_FLAGS_RELEASE
    "-O2 -DNDEBUG -ffunction-sections -fdata-sections -fstack-protector-strong")

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers
                    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # These depend on the optimiser and misfire inside std::string, std::vector and std::variant.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds
                      -Wno-stringop-overflow -Wno-stringop-overread -Wno-free-nonheap-object)
else()
  # clang reports a deprecated call inside libstdc++ 12's own stable algorithms.
  add_compile_options(-Wno-deprecated-declarations)
endif()
if(CORVANE_WERROR)
  add_compile_options(-Werror)
endif()

if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=${CORVANE_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${CORVANE_SANITIZE})
endif()

if(CORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

# lld where the compiler finds it; a cross compiler looks only for its own, prefixed linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld CORVANE_LINKS_WITH_LLD)
if(CORVANE_LINKS_WITH_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache.
find_program(CORVANE_CCACHE ccache)
if(CORVANE_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${CORVANE_CCACHE}")
endif()
