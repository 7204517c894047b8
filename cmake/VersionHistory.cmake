# The version, description and copyright line the library reports, read from its version history
# (src/base/VersionHistory.inc, newest version last), so that the Windows version resource and the
# package name say what VERSION answers. Sets promoe_history_version ("1.0.0"), its parts
# promoe_history_version_MAJOR, _MINOR, _PATCH, promoe_history_description and promoe_history_copyright.
set(history_file ${PROJECT_SOURCE_DIR}/src/base/VersionHistory.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${history_file})
file(STRINGS ${history_file} history_lines REGEX "^PROMOE_HISTORY\\(")
foreach(line ${history_lines})
  if(line MATCHES "\"\\$([A-Z]+)=(.*)\"\\)$")
    if(CMAKE_MATCH_1 STREQUAL "VERSION")
      set(promoe_history_version ${CMAKE_MATCH_2})
    elseif(CMAKE_MATCH_1 STREQUAL "APPDESCRIPTION")
      set(promoe_history_description ${CMAKE_MATCH_2})
    elseif(CMAKE_MATCH_1 STREQUAL "COPYRIGHT")
      set(promoe_history_copyright ${CMAKE_MATCH_2})
    endif()
  endif()
endforeach()
if(NOT promoe_history_version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "${history_file}: the last $VERSION '${promoe_history_version}' is not MAJOR.MINOR.PATCH")
endif()
set(promoe_history_version_MAJOR ${CMAKE_MATCH_1})
set(promoe_history_version_MINOR ${CMAKE_MATCH_2})
set(promoe_history_version_PATCH ${CMAKE_MATCH_3})
