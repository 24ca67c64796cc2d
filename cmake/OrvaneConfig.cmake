# OrvaneConfig.cmake: find_package(Orvane) against an install tree. The imported targets and
# paths are computed from this file's place in the tree (ROOT/lib/cmake/Orvane).
get_filename_component(ORVANE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

set(ORVANE_INCLUDE_DIR ${ORVANE_ROOT}/include)
set(ORVANE_CPPGEN ${ORVANE_ROOT}/bin/orvane-cppgen)
set(ORVANE_CPP_LIBRARY_TARGET Orvane::orvane_sca_cpp)

function(_orvane_import target location)
  if(NOT TARGET Orvane::${target})
    add_library(Orvane::${target} SHARED IMPORTED)
    set_target_properties(Orvane::${target} PROPERTIES
      IMPORTED_LOCATION ${location}
      INTERFACE_INCLUDE_DIRECTORIES ${ORVANE_INCLUDE_DIR}
      INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

_orvane_import(orvane_sdo ${ORVANE_ROOT}/lib/liborvane_sdo.so)
_orvane_import(orvane_sca ${ORVANE_ROOT}/lib/liborvane_sca.so Orvane::orvane_sdo)
_orvane_import(orvane_sca_cpp ${ORVANE_ROOT}/extensions/cpp/lib/liborvane_sca_cpp.so
  Orvane::orvane_sca Orvane::orvane_sdo)
# The SOAP engine (utilities, the dendrix object model, the engine with its client API) and
# the converter between data objects and engine nodes, for SOAP clients and services.
_orvane_import(ostrak_util ${ORVANE_ROOT}/lib/libostrak_util.so)
_orvane_import(ostrak_parser ${ORVANE_ROOT}/lib/libostrak_parser.so Orvane::ostrak_util)
_orvane_import(ostrak_engine ${ORVANE_ROOT}/lib/libostrak_engine.so
  Orvane::ostrak_parser Orvane::ostrak_util)
_orvane_import(orvane_sdo_dendrix ${ORVANE_ROOT}/lib/liborvane_sdo_dendrix.so
  Orvane::orvane_sdo Orvane::ostrak_parser Orvane::ostrak_util)

foreach(_orvane_file
    ${ORVANE_ROOT}/lib/liborvane_sdo.so ${ORVANE_ROOT}/lib/liborvane_sca.so
    ${ORVANE_ROOT}/extensions/cpp/lib/liborvane_sca_cpp.so ${ORVANE_CPPGEN}
    ${ORVANE_ROOT}/lib/libostrak_util.so ${ORVANE_ROOT}/lib/libostrak_parser.so
    ${ORVANE_ROOT}/lib/libostrak_engine.so ${ORVANE_ROOT}/lib/liborvane_sdo_dendrix.so)
  if(NOT EXISTS ${_orvane_file})
    set(Orvane_FOUND FALSE)
    set(Orvane_NOT_FOUND_MESSAGE "Orvane install tree ${ORVANE_ROOT} lacks ${_orvane_file}")
    return()
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/OrvaneCppComponent.cmake)
