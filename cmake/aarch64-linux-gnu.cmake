# Cross-builds for 64-bit ARM Linux with Debian's cross toolchain. The flags stay those of
# toolchain.cmake; only the compiler and the place of the target's libraries change.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's packages for arm64, such as libsodium-dev:arm64, install into this multiarch folder.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
