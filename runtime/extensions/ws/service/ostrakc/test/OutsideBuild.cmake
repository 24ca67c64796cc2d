# Installs the build into a prefix of its own and builds, outside the tree and through
# find_package(Orvane) alone, the two sample SOAP clients from their installed sources and a
# program using the converter; runs each of them.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONVERTER_DIR=... [-DEXTRA_FLAGS=...] -P OutsideBuild.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root})

function(build_outside name source)
  set(binary ${WORK_DIR}/${name})
  run_checked(${CMAKE_COMMAND} -S ${source} -B ${binary} -G Ninja -DCMAKE_PREFIX_PATH=${root}
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
  run_checked(${CMAKE_COMMAND} --build ${binary})
endfunction()

build_outside(calculator ${root}/samples/Calculator/sample.calculator.wsclient)
build_outside(account ${root}/samples/GrandLedger/grandledger.wsclient)
build_outside(converter ${CONVERTER_DIR})

run_checked(${WORK_DIR}/calculator/calculator_ws_client -h)
if(NOT output MATCHES "default endpoint_url http://localhost:9090/ostrak/services/CalculatorService")
  message(FATAL_ERROR "calculator_ws_client -h printed:\n${output}")
endif()
run_checked(${WORK_DIR}/account/account_ws_client -h)
if(NOT output MATCHES "default param1 C-1001")
  message(FATAL_ERROR "account_ws_client -h printed:\n${output}")
endif()
run_checked(${WORK_DIR}/converter/outside_converter)
if(NOT output MATCHES "<ns1:note xmlns:ns1=\"urn:outside\"[^>]*><text>kept</text>")
  message(FATAL_ERROR "outside_converter printed:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
