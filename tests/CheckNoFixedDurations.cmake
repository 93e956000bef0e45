cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckReport.cmake)
# Fails when a test holds a duration or processor time to a fixed figure: a busy machine makes
# sound code fail such a test. A test bounds a cost by the work the code counts, or against a
# reference measured in the same run. A lower bound on a wait (a delay that must pass) stands:
# a load only lengthens it.
set(_clock "(\\.elapsed\\(\\)|nsecsElapsed\\(\\)|[^A-Za-z_]clock\\(\\)|ru_[us]time|_clock::|msecsTo\\(|CLOCKS_PER_SEC)")
set(_figure "[-+*/<() 0-9.eE]*[0-9][-+*/<() 0-9.eE]*")
set(_held
  "(EXPECT|ASSERT)_L[TE] *\\([^,]*${_clock}[^,]*, *${_figure}\\)"
  "(EXPECT|ASSERT)_G[TE] *\\( *${_figure}, [^;]*${_clock}"
  "(EXPECT_TRUE|ASSERT_TRUE|QVERIFY) *\\([^;]*${_clock}[^;<>]*<=? *${_figure}\\)")

function(_held_form statement out)
  set(${out} "" PARENT_SCOPE)
  foreach(_form ${_held})
    if(statement MATCHES "${_form}")
      set(${out} "${CMAKE_MATCH_0}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
# The forms, tried on statements they must find and statements they must leave.
foreach(_s "EXPECT_LT(timer.elapsed(), 2000)" "ASSERT_LE(double(std::clock() - start) / CLOCKS_PER_SEC, 0.25)"
    "EXPECT_GT(3 * 1000, clock.elapsed())" "QVERIFY(t.elapsed() < 100)" "EXPECT_TRUE(t.nsecsElapsed() <= 2e9)"
    "EXPECT_LT(after.ru_utime.tv_sec, 1)")
  _held_form("${_s}" _m)
  if(NOT _m)
    message(FATAL_ERROR "the check does not see a duration held to a figure in: ${_s}")
  endif()
endforeach()
foreach(_s "EXPECT_GE(clock.elapsed(), 500)" "EXPECT_LT(seconds, frames + allowed)"
    "EXPECT_LE(ticks, int(elapsed.elapsed() / 17) + 1)" "EXPECT_LT(timer.elapsed(), limit)")
  _held_form("${_s}" _m)
  if(_m)
    message(FATAL_ERROR "the check takes for a duration held to a figure: ${_s}")
  endif()
endforeach()

set(_bad "")
file(GLOB_RECURSE _files ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)
list(FILTER _files EXCLUDE REGEX "/tests/fuzz/corpus/")
foreach(_f ${_files})
  file(READ ${_f} _text)
  # One statement an item, on one line, so that a call split over lines is read whole.
  string(REGEX REPLACE "[ \t\r\n]+" " " _text "${_text}")
  string(REPLACE "[" "(" _text "${_text}")
  string(REPLACE "]" ")" _text "${_text}")
  file(RELATIVE_PATH _rel ${SOURCE_DIR}/tests ${_f})
  foreach(_statement IN LISTS _text)
    _held_form("${_statement}" _m)
    if(_m)
      list(APPEND _bad "${_rel}: ${_m}")
    endif()
  endforeach()
endforeach()
list(LENGTH _files _count)
if(_count LESS 50)
  message(FATAL_ERROR "found only ${_count} test sources under '${SOURCE_DIR}/tests'")
endif()
px5_check_end("${_bad}" "tests hold a duration to a fixed figure"
  "checked ${_count} test sources: none holds a duration to a fixed figure")
