# Firebird client library and OO API headers (Debian ships no pkg-config or CMake file).
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h)
find_library(FIREBIRD_CLIENT_LIB NAMES fbclient)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird DEFAULT_MSG FIREBIRD_CLIENT_LIB FIREBIRD_INCLUDE_DIR)
if(Firebird_FOUND AND NOT TARGET Firebird::fbclient)
  add_library(Firebird::fbclient UNKNOWN IMPORTED)
  set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION "${FIREBIRD_CLIENT_LIB}"
    INTERFACE_INCLUDE_DIRECTORIES "${FIREBIRD_INCLUDE_DIR}")
endif()
mark_as_advanced(FIREBIRD_INCLUDE_DIR FIREBIRD_CLIENT_LIB)
