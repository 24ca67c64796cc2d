# The runtime singleton, extension loading, the model loader and WSDL support, joined to
# orvane_sca; the installation schemas; their tests and benchmarks' fixtures.
set(loader_dir ${CMAKE_CURRENT_SOURCE_DIR}/src/orvane/sca)

target_sources(orvane_sca PRIVATE
  ${loader_dir}/core/SCARuntime.cpp
  ${loader_dir}/core/OrvaneRuntime.cpp
  ${loader_dir}/extension/ImplementationExtension.cpp
  ${loader_dir}/extension/InterfaceExtension.cpp
  ${loader_dir}/extension/ReferenceBindingExtension.cpp
  ${loader_dir}/extension/ServiceBindingExtension.cpp
  ${loader_dir}/util/Platform.cpp
  ${loader_dir}/util/Library.cpp
  ${loader_dir}/util/File.cpp
  ${loader_dir}/util/Files.cpp
  ${loader_dir}/model/ModelLoader.cpp
  ${loader_dir}/model/WSDLTypes.cpp
  ${loader_dir}/model/WSDLDefinition.cpp
  ${loader_dir}/model/WSDLOperation.cpp
  ${loader_dir}/model/WSDLInterface.cpp)

orvane_public_headers(orvane_sca ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src FILES
  ${loader_dir}/core/SCARuntime.h
  ${loader_dir}/core/OrvaneRuntime.h
  ${loader_dir}/extension/ImplementationExtension.h
  ${loader_dir}/extension/InterfaceExtension.h
  ${loader_dir}/extension/ReferenceBindingExtension.h
  ${loader_dir}/extension/ServiceBindingExtension.h
  ${loader_dir}/util/Library.h
  ${loader_dir}/util/File.h
  ${loader_dir}/util/Files.h
  ${loader_dir}/model/ModelLoader.h
  ${loader_dir}/model/ScaNamespace.h
  ${loader_dir}/model/WSDLTypes.h
  ${loader_dir}/model/WSDLDefinition.h
  ${loader_dir}/model/WSDLOperation.h
  ${loader_dir}/model/WSDLInterface.h)

# Installation schemas: installed to xsd/ and staged in ${ORVANE_STAGE_DIR}/xsd.
file(GLOB core_schemas ${CMAKE_CURRENT_SOURCE_DIR}/xsd/*.xsd)
install(FILES ${core_schemas} DESTINATION xsd)
set(core_staged_schemas)
foreach(schema ${core_schemas})
  get_filename_component(schema_name ${schema} NAME)
  set(staged ${ORVANE_STAGE_DIR}/xsd/${schema_name})
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${schema} ${staged}
    DEPENDS ${schema} VERBATIM)
  list(APPEND core_staged_schemas ${staged})
endforeach()
add_custom_target(orvane_sca_schemas ALL DEPENDS ${core_staged_schemas})
add_dependencies(orvane_sca orvane_sca_schemas)

if(ORVANE_BUILD_TESTS)
  include(${CMAKE_CURRENT_SOURCE_DIR}/test/loader/loader_tests.cmake)
endif()
