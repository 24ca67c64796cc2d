# Tests of the runtime, extension loading, the loader and WSDL support, with real extension
# libraries installed into a test installation tree and real application trees on disk.
set(loader_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/test/loader)
set(loader_test_out ${CMAKE_BINARY_DIR}/tests/loader)

# The test extensions' classes, shared by the extension library and the test programs.
add_library(orvane_test_support SHARED ${loader_test_dir}/extensions/TestExtensions.cpp)
target_link_libraries(orvane_test_support PUBLIC orvane_sca)
target_include_directories(orvane_test_support PUBLIC ${loader_test_dir}/extensions)
set_target_properties(orvane_test_support PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${loader_test_out})

function(loader_test_extension name source)
  add_library(${name} MODULE ${loader_test_dir}/extensions/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${loader_test_out}/modules)
endfunction()
loader_test_extension(orvane_test_extension TestExtensionEntry.cpp orvane_test_support)
loader_test_extension(orvane_test_override OverridingExtensionEntry.cpp orvane_test_support)
loader_test_extension(orvane_test_throwing ThrowingExtensionEntry.cpp orvane_sca)
loader_test_extension(orvane_test_noentry NoEntryExtension.cpp)

# An installation tree as ORVANE_SCACPP names it: the staged schemas, and the extensions
#   extensions/liborvane_test_bad.so            (not a library)
#   extensions/liborvane_test_noentry.so        (no entry point)
#   extensions/test/lib/liborvane_test_extension.so, extensions/test/xsd/test.xsd
#   extensions/throwing/liborvane_test_throwing.so (entry point throws)
#   extensions/zz_override/lib/liborvane_test_override.so (registers a key taken earlier)
# a bare one with the schemas only, and one whose only extension schema is broken.
set(loader_install ${loader_test_out}/install)
set(loader_bare_install ${loader_test_out}/bare_install)
set(loader_broken_install ${loader_test_out}/broken_install)
set(loader_ext ${loader_install}/extensions)
add_custom_target(core_loader_install_tree
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${loader_install} ${loader_bare_install} ${loader_broken_install}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANE_STAGE_DIR}/xsd ${loader_install}/xsd
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANE_STAGE_DIR}/xsd ${loader_bare_install}/xsd
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVANE_STAGE_DIR}/xsd ${loader_broken_install}/xsd
  COMMAND ${CMAKE_COMMAND} -E make_directory ${loader_broken_install}/extensions/broken/xsd
  COMMAND ${CMAKE_COMMAND} -E copy ${loader_test_dir}/extensions/broken.xsd
    ${loader_broken_install}/extensions/broken/xsd/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${loader_ext}/test/lib ${loader_ext}/test/xsd
    ${loader_ext}/throwing ${loader_ext}/zz_override/lib
  COMMAND ${CMAKE_COMMAND} -E copy ${loader_test_dir}/extensions/test.xsd ${loader_ext}/test/xsd/
  COMMAND ${CMAKE_COMMAND} -E copy ${loader_test_dir}/extensions/NoEntryExtension.cpp
    ${loader_ext}/liborvane_test_bad.so
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane_test_noentry> ${loader_ext}/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane_test_extension> ${loader_ext}/test/lib/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane_test_throwing> ${loader_ext}/throwing/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane_test_override> ${loader_ext}/zz_override/lib/
  DEPENDS orvane_sca_schemas orvane_test_noentry orvane_test_extension orvane_test_throwing
    orvane_test_override ${loader_test_dir}/extensions/test.xsd
    ${loader_test_dir}/extensions/broken.xsd
  VERBATIM)

foreach(program core_runtime_test core_loader_test)
  if(program STREQUAL core_runtime_test)
    set(sources RuntimeTest.cpp LibraryFilesTest.cpp)
  else()
    set(sources WSDLTest.cpp ModelLoaderTest.cpp)
  endif()
  list(TRANSFORM sources PREPEND ${loader_test_dir}/)
  orvane_add_test(NAME ${program} LABEL core SOURCES ${sources}
    LIBS orvane_sca orvane_sdo orvane_test_support)
  target_compile_definitions(${program} PRIVATE
    ORVANE_TEST_INSTALL_ROOT="${loader_install}"
    ORVANE_TEST_BARE_INSTALL_ROOT="${loader_bare_install}"
    ORVANE_TEST_BROKEN_INSTALL_ROOT="${loader_broken_install}"
    ORVANE_TEST_MODULES="${loader_test_out}/modules"
    ORVANE_TEST_SCRATCH="${loader_test_out}/scratch"
    ORVANE_LOADER_TEST_DATA="${loader_test_dir}/data")
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/runtime/test-support)
  add_dependencies(${program} core_loader_install_tree)
endforeach()
