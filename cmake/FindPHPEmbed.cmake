# PHP embed SAPI: headers through php-config, the library from /usr/lib (SONAME libphp.so).
find_program(PHP_CONFIG NAMES php-config8.2 php-config)
if(PHP_CONFIG)
  execute_process(COMMAND ${PHP_CONFIG} --include-dir OUTPUT_VARIABLE PHP_INC OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
find_library(PHP_EMBED_LIB NAMES php8.2 php PATHS /usr/lib)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(PHPEmbed DEFAULT_MSG PHP_EMBED_LIB PHP_INC)
if(PHPEmbed_FOUND AND NOT TARGET PHP::embed)
  add_library(PHP::embed UNKNOWN IMPORTED)
  set_target_properties(PHP::embed PROPERTIES
    IMPORTED_LOCATION "${PHP_EMBED_LIB}"
    INTERFACE_INCLUDE_DIRECTORIES
      "${PHP_INC};${PHP_INC}/main;${PHP_INC}/TSRM;${PHP_INC}/Zend;${PHP_INC}/ext;${PHP_INC}/ext/date/lib")
endif()
mark_as_advanced(PHP_CONFIG PHP_EMBED_LIB)
