cmake_minimum_required(VERSION 3.25)
# scripts/check-format where no clang-format can be found must fail, naming what to install,
# not pass a tree it could not check.
set(_bin ${WORK_DIR}/no_clang_format_bin)
file(REMOVE_RECURSE ${_bin})
file(MAKE_DIRECTORY ${_bin})
foreach(_tool bash dirname)
  find_program(_path_${_tool} ${_tool} REQUIRED)
  file(CREATE_LINK ${_path_${_tool}} ${_bin}/${_tool} SYMBOLIC)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${_bin} ${_path_bash} ${SOURCE_DIR}/scripts/check-format
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
file(REMOVE_RECURSE ${_bin})
if(_rc EQUAL 0 OR NOT _out MATCHES "apt-get install -y clang-format")
  message(FATAL_ERROR "without clang-format the format check ended with ${_rc} and said:\n${_out}")
endif()
message(STATUS "without clang-format the format check fails and names it: ${_out}")
