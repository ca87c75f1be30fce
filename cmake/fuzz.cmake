# The executable `fuzz`: all of test/fuzz, linked with libFuzzer and with the libraries that its
# #include lines name. It needs clang.

function(corvane_add_fuzzer)
  file(GLOB files CONFIGURE_DEPENDS
       "${CORVANE_TEST_ROOT}/fuzz/*.cpp" "${CORVANE_TEST_ROOT}/fuzz/*.h")
  list(APPEND files "${CORVANE_TEST_ROOT}/support/quic_link.cpp")
  corvane_included_libraries(libraries ${files})
  list(FILTER libraries EXCLUDE REGEX "^support_") # the other fixtures that it uses are headers
  add_executable(fuzz ${files})
  target_include_directories(fuzz PRIVATE "${CORVANE_TEST_ROOT}")
  target_link_libraries(fuzz PRIVATE ${libraries})
  target_link_options(fuzz PRIVATE -fsanitize=fuzzer)
  # test/fuzz says what its __wrap_ functions are for.
  foreach(symbol __cxa_throw ngtcp2_crypto_encrypt_cb ngtcp2_conn_submit_crypto_data
                 SSL_set_quic_tls_transport_params)
    target_link_options(fuzz PRIVATE LINKER:--wrap=${symbol})
  endforeach()
  _corvane_share_precompiled_headers(fuzz)
endfunction()

# Most of a cold build would go into parsing the same headers, so <executable> and the libraries
# share them precompiled.
function(_corvane_share_precompiled_headers executable)
  file(CONFIGURE OUTPUT fuzz_headers.cpp CONTENT "")
  add_library(fuzz_headers OBJECT "${PROJECT_BINARY_DIR}/fuzz_headers.cpp")
  target_precompile_headers(fuzz_headers PRIVATE
                            <algorithm> <array> <deque> <expected> <functional> <map> <memory>
                            <optional> <ranges> <set> <span> <string> <unordered_map> <variant>
                            <vector> <fmt/core.h>)
  target_compile_options(fuzz_headers PRIVATE "SHELL:-Xclang -fno-pch-timestamp")

  # An executable's -fPIE would not match the precompiled header's -fPIC.
  set_target_properties(${executable} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${executable} PRIVATE -fPIC)

  get_property(libraries GLOBAL PROPERTY corvane_static_libraries)
  foreach(target IN LISTS libraries executable)
    target_precompile_headers(${target} REUSE_FROM fuzz_headers)
  endforeach()
endfunction()
