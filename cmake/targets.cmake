# One target per folder of src/. Each folder's CMakeLists.txt holds one call of corvane_library()
# or corvane_addon(), and is found without being listed anywhere.

set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)

# corvane_library(<name> [DEPS <target>...]): the calling folder's own sources, if it has any.
function(corvane_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" DEPS)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  _corvane_static_library(${name} "${PROJECT_SOURCE_DIR}/src" "${sources}" "${arg_DEPS}")
  if(sources)
    _corvane_compile_as_one_unit(${name})
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL PROPERTY "corvane_library_of_${folder}" ${name})
endfunction()

# corvane_addon([DEPS <target>...]): the target `addon`, which makes corvane.node.
function(corvane_addon)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" DEPS)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  set(exports "${PROJECT_SOURCE_DIR}/cmake/exports.map")
  add_library(addon MODULE ${sources})
  set_target_properties(addon PROPERTIES OUTPUT_NAME corvane PREFIX "" SUFFIX .node
                        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}" LINK_DEPENDS "${exports}")
  _corvane_compile_as_one_unit(addon)
  target_link_libraries(addon PRIVATE node_api ${arg_DEPS})
  # Node exports an OpenSSL of its own, to which any symbol left visible here would bind.
  # `nodelete` keeps the code mapped when the last worker that loaded it exits.
  target_link_options(addon PRIVATE "LINKER:--version-script=${exports}"
                      LINKER:--exclude-libs,ALL LINKER:--gc-sections
                      LINKER:-z,text LINKER:-z,nodelete LINKER:-z,relro LINKER:-z,noexecstack)
  if(NOT CORVANE_SANITIZE)
    add_custom_command(TARGET addon POST_BUILD VERBATIM
                       COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DADDON=$<TARGET_FILE:addon>"
                               -P "${PROJECT_SOURCE_DIR}/cmake/check_imports.cmake")
  endif()
endfunction()

function(corvane_add_sources)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/CMakeLists.txt")
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory("${folder}")
  endforeach()
endfunction()

function(_corvane_static_library name include_root sources dependencies)
  if(sources)
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY corvane_static_libraries ${name})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${include_root}")
  target_link_libraries(${name} ${scope} ${dependencies})
endfunction()

# A folder's sources are one translation unit. Its headers are then parsed once, which makes a clean
# build several times quicker, and calls between its files are inlined. The price: the names that are
# private to one file must be distinct within the folder. The unit names its sources relative to
# src/, so that its text, and with it the compiler cache, is the same in every checkout.
function(_corvane_compile_as_one_unit target)
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  list(TRANSFORM sources REPLACE "^.*/src/(.+)$" "#include \"\\1\"\n")
  string(JOIN "" text ${sources})
  file(CONFIGURE OUTPUT ${target}.cpp CONTENT "${text}")
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  # GCC takes every included file for a header, in which an unnamed namespace would be a mistake.
  target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
endfunction()
