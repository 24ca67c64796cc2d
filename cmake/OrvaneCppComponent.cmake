# orvane_add_cpp_component(): builds a C++ component library with the glue that orvane-cppgen
# writes from the composite. Works inside the Orvane build and, through find_package(Orvane),
# against an install tree.
#
# orvane_add_cpp_component(<target>
#     COMPOSITE_DIR <dir>          directory of the composite files, component-type files and
#                                  the implementation and interface headers
#     LIBRARY <name>               the components' library attribute, e.g. "lib/Calculator";
#                                  the target builds every component that names it
#     SOURCES <file>...            the implementation sources
#     [DESTINATION <dir>]          the composite's directory at run time (default:
#                                  ${CMAKE_CURRENT_BINARY_DIR}/<name of COMPOSITE_DIR>); the
#                                  application files (composites, component types, schemas,
#                                  WSDL, Orvane.config, the Python and Ruby components of a
#                                  mixed application) are copied there and the library is
#                                  built at DESTINATION/LIBRARY.so
#     [INSTALL_DESTINATION <dir>]  the same place below the install prefix
#     [WSDL]                       also write NAME.wsdl at DESTINATION (and install it) for
#                                  every composite service NAME offering one of the components
#                                  with binding.ws that no WSDL file of the composite describes
#     [INCLUDE_DIRECTORIES <dir>...] [LINK_LIBRARIES <lib>...])
#
# Expects ORVANE_CPPGEN (the generator), ORVANE_INCLUDE_DIR (the headers of the tree) and
# ORVANE_CPP_LIBRARY_TARGET (the target of liborvane_sca_cpp) to be set.
set(ORVANE_PYTHON /usr/bin/python3 CACHE FILEPATH "Python 3 with python3-clang, for orvane-cppgen")

function(orvane_add_cpp_component target)
  cmake_parse_arguments(ARG "WSDL" "COMPOSITE_DIR;LIBRARY;DESTINATION;INSTALL_DESTINATION"
    "SOURCES;INCLUDE_DIRECTORIES;LINK_LIBRARIES" ${ARGN})
  if(NOT ARG_COMPOSITE_DIR OR NOT ARG_LIBRARY)
    message(FATAL_ERROR "orvane_add_cpp_component(${target}): COMPOSITE_DIR and LIBRARY are required")
  endif()
  get_filename_component(composite_dir ${ARG_COMPOSITE_DIR} ABSOLUTE)
  get_filename_component(composite_name ${composite_dir} NAME)
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/${composite_name})
  endif()
  get_filename_component(destination ${ARG_DESTINATION} ABSOLUTE)

  # The application files the runtime reads, copied beside the library (reconfigured when
  # one of them changes).
  file(GLOB_RECURSE application_files RELATIVE ${composite_dir}
    ${composite_dir}/*.composite ${composite_dir}/*.componentType ${composite_dir}/*.xsd
    ${composite_dir}/*.wsdl ${composite_dir}/Orvane.config ${composite_dir}/*.py
    ${composite_dir}/*.rb)
  foreach(file ${application_files})
    if(NOT destination STREQUAL composite_dir)
      configure_file(${composite_dir}/${file} ${destination}/${file} COPYONLY)
    endif()
    if(ARG_INSTALL_DESTINATION)
      get_filename_component(file_dir ${file} DIRECTORY)
      install(FILES ${composite_dir}/${file} DESTINATION ${ARG_INSTALL_DESTINATION}/${file_dir})
    endif()
  endforeach()

  # Which sources the generator writes, and from which files.
  set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated)
  set(generator ${ORVANE_PYTHON} ${ORVANE_CPPGEN})
  set(wsdl_args)
  if(ARG_WSDL)
    set(wsdl_args --wsdl ${destination})
  endif()
  execute_process(
    COMMAND ${generator} --list-outputs --library ${ARG_LIBRARY} -o ${generated_dir} ${wsdl_args}
            ${composite_dir}
    OUTPUT_VARIABLE generated ERROR_VARIABLE list_error RESULT_VARIABLE list_result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(
    COMMAND ${generator} --list-inputs --library ${ARG_LIBRARY} ${composite_dir}
    OUTPUT_VARIABLE inputs OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT list_result EQUAL 0)
    message(FATAL_ERROR "orvane_add_cpp_component(${target}): ${list_error}")
  endif()
  string(REPLACE "\n" ";" generated "${generated}")
  string(REPLACE "\n" ";" inputs "${inputs}")
  set(descriptions ${generated})
  list(FILTER descriptions INCLUDE REGEX "\\.wsdl$")
  list(FILTER generated EXCLUDE REGEX "\\.wsdl$")
  if(NOT generated)
    message(FATAL_ERROR "orvane_add_cpp_component(${target}): no implementation.cpp component in "
      "${composite_dir} names the library ${ARG_LIBRARY}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})

  set(include_args -I ${ORVANE_INCLUDE_DIR})
  foreach(dir ${ARG_INCLUDE_DIRECTORIES})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND include_args -I ${dir})
  endforeach()
  set(generator_depends ${inputs} ${ORVANE_CPPGEN})
  if(TARGET ${ORVANE_CPP_LIBRARY_TARGET})
    get_target_property(cpp_imported ${ORVANE_CPP_LIBRARY_TARGET} IMPORTED)
    if(NOT cpp_imported)
      # Inside the Orvane build the headers are staged by the library's own targets.
      list(APPEND generator_depends ${ORVANE_CPP_LIBRARY_TARGET})
    endif()
  endif()
  # The depfile lists every header the generator parsed, included ones too.
  add_custom_command(OUTPUT ${generated} ${descriptions}
    COMMAND ${generator} --library ${ARG_LIBRARY} -o ${generated_dir} ${wsdl_args}
            --depfile ${generated_dir}/glue.d ${include_args} ${composite_dir}
    DEPENDS ${generator_depends}
    DEPFILE ${generated_dir}/glue.d
    COMMENT "orvane-cppgen: glue of ${ARG_LIBRARY} in ${composite_name}" VERBATIM)

  add_library(${target} MODULE ${ARG_SOURCES} ${generated} ${descriptions})
  if(descriptions AND ARG_INSTALL_DESTINATION)
    install(FILES ${descriptions} DESTINATION ${ARG_INSTALL_DESTINATION})
  endif()
  target_include_directories(${target} PRIVATE ${composite_dir} ${ARG_INCLUDE_DIRECTORIES})
  target_link_libraries(${target} PRIVATE ${ORVANE_CPP_LIBRARY_TARGET} ${ARG_LINK_LIBRARIES})

  # The runtime loads <composite dir>/<library attribute>, adding ".so" when it is missing.
  get_filename_component(library_dir ${ARG_LIBRARY} DIRECTORY)
  get_filename_component(library_name ${ARG_LIBRARY} NAME)
  string(REGEX REPLACE "\\.so$" "" library_name ${library_name})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${library_name}
    LIBRARY_OUTPUT_DIRECTORY ${destination}/${library_dir})
  # Where the installed library finds the runtime's libraries: inside the Orvane build, the
  # install tree's lib/ and extensions/cpp/lib relative to the library's own place; against an
  # install tree (find_package), that tree's directories.
  if(DEFINED ORVANE_ROOT)
    set_target_properties(${target} PROPERTIES
      BUILD_RPATH "${ORVANE_ROOT}/lib;${ORVANE_ROOT}/extensions/cpp/lib"
      INSTALL_RPATH "${ORVANE_ROOT}/lib;${ORVANE_ROOT}/extensions/cpp/lib")
  elseif(ARG_INSTALL_DESTINATION AND NOT IS_ABSOLUTE ${ARG_INSTALL_DESTINATION})
    file(RELATIVE_PATH to_root /root/${ARG_INSTALL_DESTINATION}/${library_dir} /root)
    string(REGEX REPLACE "/$" "" to_root "${to_root}")
    set_target_properties(${target} PROPERTIES
      INSTALL_RPATH "$ORIGIN/${to_root}/lib;$ORIGIN/${to_root}/extensions/cpp/lib")
  endif()
  if(ARG_INSTALL_DESTINATION)
    install(TARGETS ${target} LIBRARY DESTINATION ${ARG_INSTALL_DESTINATION}/${library_dir})
  endif()
endfunction()
