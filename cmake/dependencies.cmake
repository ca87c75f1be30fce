# The targets `openssl`, `ngtcp2`, `sodium` and `node_api`. The first two come from the per-user
# cache, which is filled here if it lacks them. The fuzzer links an ngtcp2 with coverage counters.

find_package(Threads REQUIRED)
find_program(CORVANE_NODE node REQUIRED)

# The cache keeps the libraries of each architecture apart, under Node's name for it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(CORVANE_ARCH x64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CORVANE_ARCH arm64)
else()
  message(FATAL_ERROR "No build of the libraries for ${CMAKE_SYSTEM_PROCESSOR}")
endif()

file(GLOB recipes CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/third_party/*/*")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipes})
set(variant "")
if(CORVANE_FUZZ)
  set(variant fuzz)
endif()
execute_process(COMMAND "${CORVANE_NODE}" "${PROJECT_SOURCE_DIR}/scripts/libraries.js" ${CORVANE_ARCH}
                        ${variant}
                OUTPUT_VARIABLE prefixes COMMAND_ERROR_IS_FATAL ANY)
string(JSON openssl_prefix GET "${prefixes}" openssl)
string(JSON ngtcp2_prefix GET "${prefixes}" ngtcp2)

add_library(openssl INTERFACE IMPORTED)
target_include_directories(openssl INTERFACE "${openssl_prefix}/include")
target_link_libraries(openssl INTERFACE "${openssl_prefix}/lib/libssl.a"
                      "${openssl_prefix}/lib/libcrypto.a" Threads::Threads)

add_library(ngtcp2 INTERFACE IMPORTED)
target_include_directories(ngtcp2 INTERFACE "${ngtcp2_prefix}/include")
target_compile_definitions(ngtcp2 INTERFACE NGTCP2_STATICLIB)
target_link_libraries(ngtcp2 INTERFACE "${ngtcp2_prefix}/lib/libngtcp2_crypto_ossl.a"
                      "${ngtcp2_prefix}/lib/libngtcp2.a" openssl)
# src/transport/quic/engine/packet_keys.cpp says what its __wrap_ functions are for.
foreach(symbol ngtcp2_crypto_aead_ctx_encrypt_init ngtcp2_crypto_aead_ctx_decrypt_init
               ngtcp2_crypto_aead_ctx_free ngtcp2_crypto_encrypt ngtcp2_crypto_decrypt
               ngtcp2_crypto_cipher_ctx_encrypt_init ngtcp2_crypto_cipher_ctx_free
               ngtcp2_crypto_hp_mask)
  target_link_options(ngtcp2 INTERFACE LINKER:--wrap=${symbol})
endforeach()

find_library(CORVANE_SODIUM libsodium.a REQUIRED)
add_library(sodium INTERFACE IMPORTED)
target_link_libraries(sodium INTERFACE "${CORVANE_SODIUM}" Threads::Threads)

# Only the headers of {fmt} are used: src/core/format.cpp compiles its non-template part.
find_path(CORVANE_FMT_HEADERS fmt/format-inl.h REQUIRED)

# Node's own include directory stays off the path: it carries the headers of Node's OpenSSL.
add_library(node_api INTERFACE)
target_include_directories(node_api SYSTEM INTERFACE
                           "${PROJECT_SOURCE_DIR}/node_modules/node-api-headers/include")
target_compile_definitions(node_api INTERFACE NAPI_VERSION=8)
