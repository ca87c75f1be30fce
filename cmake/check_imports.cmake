# cmake -DNM=<nm> -DADDON=<file> -P check_imports.cmake
#
# The linker has to accept undefined symbols, because Node supplies Node-API at load time. Any other
# that no system library versions would end the process at its first call, or bind to Node's OpenSSL.

execute_process(COMMAND "${NM}" --dynamic --undefined-only "${ADDON}"
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "U [^\n]+" imports "${listing}")
list(FILTER imports EXCLUDE REGEX "@|^U (napi|node_api)_")
if(imports)
  list(JOIN imports "\n  " lines)
  message(FATAL_ERROR "The add-on uses symbols that nothing defines:\n  ${lines}")
endif()
