cmake_minimum_required(VERSION 3.25)
# The layer check must read an include however it is written: a copy of the tree, given includes
# that run up in each form, fails it with each named; includes that keep to their layers pass.
set(_copy ${WORK_DIR}/layers_copy)
file(REMOVE_RECURSE ${_copy})
foreach(_sub platform core generation devices ui)
  file(COPY ${SOURCE_DIR}/${_sub} DESTINATION ${_copy} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
endforeach()

set(_up
  "devices/forms/FR_NetSettings.cpp|#include <ui/FR_Main.h>"
  "platform/TBitmap24.cpp|#  include <core/Utspot.h>"
  "platform/swf/TSwfPlayer.cpp|\t# include\t<generation/Uteffect.h>"
  "core/forms/FR_Question.cpp|#include <generation/Uteffect.h>"
  "devices/forms/FR_Sending.cpp|#include \"generation/Uteffectgenerator.h\""
  "ui/logic/Ucolorpicker.cpp|  #include\"../FR_Main.h\""
  "core/Utspot.cpp|#include_next <devices/uTDataSender.h>")
set(_down
  "devices/forms/FR_NetSettings.cpp|#include <QWidget>"
  "devices/forms/FR_NetSettings.cpp|#include \"FR_NetSettings.h\""
  "core/forms/uDM.cpp|#include <generation/Uteffectgenerator.h>"
  "ui/logic/Ucolorpicker.cpp|#include <generation/Uteffect.h>")
foreach(_case ${_up} ${_down})
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _file)
  list(GET _parts 1 _line)
  if(NOT EXISTS ${_copy}/${_file})
    message(FATAL_ERROR "the case's unit ${_file} is gone: name another")
  endif()
  file(APPEND ${_copy}/${_file} "${_line}\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_copy} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
file(REMOVE_RECURSE ${_copy})
set(_wrong "")
if(_rc EQUAL 0)
  list(APPEND _wrong "the check passed")
endif()
foreach(_case ${_up} ${_down})
  string(REPLACE "|" ": " _named "${_case}")
  string(FIND "${_out}" "${_named}   (" _at)
  if(_case IN_LIST _up AND _at LESS 0)
    list(APPEND _wrong "not named: ${_named}")
  elseif(NOT _case IN_LIST _up AND _at GREATER_EQUAL 0)
    list(APPEND _wrong "named though it keeps to its layer: ${_named}")
  endif()
endforeach()
if(_wrong)
  list(JOIN _wrong "\n" _msg)
  message(FATAL_ERROR "${_msg}\n-- the check said:\n${_out}")
endif()
message(STATUS "the layer check names every include that runs up, however written, and no other")
