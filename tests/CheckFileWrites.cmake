cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckReport.cmake)
# Fails when a unit of the program opens, creates, copies or renames a file or a folder in any
# other way than through the one ending of every file it writes (platform/TSafeSave), which
# checks every write to its last byte, syncs the new file, renames it into place and syncs its
# folder. The tools, the tests and the benchmarks are not the program: they write as they need.
# Comments are left out of the search; a file written to memory (QBuffer) is no file.
set(_program app core devices generation platform ui)
set(_ending platform/TSafeSave.h platform/TSafeSave.cpp)

# Adds each statement of the code that names the pattern, unless it matches the allowed one.
function(_check code rel what pattern allowed)
  if(NOT code MATCHES "${pattern}")
    return()
  endif()
  string(REGEX MATCHALL "[^;{}]*(${pattern})[^;{}]*" _hits "${code}")
  foreach(_hit ${_hits})
    if(allowed STREQUAL "" OR NOT _hit MATCHES "${allowed}")
      string(STRIP "${_hit}" _hit)
      list(APPEND _bad "${rel}: ${what}: ${_hit}")
    endif()
  endforeach()
  set(_bad "${_bad}" PARENT_SCOPE)
endfunction()

set(_bad "")
set(_count 0)
foreach(_dir ${_program})
  file(GLOB_RECURSE _files ${SOURCE_DIR}/${_dir}/*.h ${SOURCE_DIR}/${_dir}/*.cpp)
  foreach(_f ${_files})
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_f})
    if(_rel IN_LIST _ending)
      continue()
    endif()
    math(EXPR _count "${_count} + 1")
    file(READ ${_f} _code)
    # Brackets would hold list items together. Comments and preprocessor lines go; a statement
    # is searched whole, across its lines.
    string(REPLACE "[" "(" _code "${_code}")
    string(REPLACE "]" ")" _code "${_code}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " _code "${_code}")
    string(REGEX REPLACE "//[^\n]*" "" _code "${_code}")
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\n" _code "${_code}")
    string(REGEX REPLACE "[ \t\n]+" " " _code "${_code}")

    _check("${_code}" ${_rel} "Qt class that writes files"
      "QSaveFile|QTemporaryFile|QSettings|QLockFile|QPdfWriter|QTextDocumentWriter|QSvgGenerator" "")
    _check("${_code}" ${_rel} "file created, copied, linked or renamed"
      "(^|[^A-Za-z0-9_])(fopen|freopen|fdopen|creat|mkstemp|mkostemp|mkdtemp|tmpfile|rename|renameat|renameat2|link|linkat|symlink|symlinkat|ftruncate|mkdir|mkdirat|mkpath|mkfifo|moveToTrash) ?\\(|::truncate ?\\(|QFile::copy|filesystem::(copy|rename|create_|resize_file)" "")
    _check("${_code}" ${_rel} "file opened for writing"
      "O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE|(^|[^A-Za-z0-9_])w?o?fstream|avio_open|setStandardOutputFile|setStandardErrorFile|setOutputFileName" "")
    # A socket is opened both ways; it is no file.
    _check("${_code}" ${_rel} "file opened for writing"
      "(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)"
      "connectToHost|setSocketDescriptor")
    # A painter's save takes no argument; a picture's names its file.
    _check("${_code}" ${_rel} "picture saved to a file" "(\\.|->)save ?\\( ?[^) ]" "")
    # Only a writer onto a device that is open already, such as a TSafeFile, writes no file of
    # its own.
    _check("${_code}" ${_rel} "picture written to a file of its own" "QImageWriter"
      "QImageWriter [A-Za-z_][A-Za-z0-9_]* ?[({] ?&")
  endforeach()
endforeach()
if(_count LESS 100)
  message(FATAL_ERROR "found only ${_count} units under '${SOURCE_DIR}'")
endif()
px5_check_end("${_bad}" "files written past the one ending (platform/TSafeSave)"
  "checked ${_count} units: every file is written through the one ending")
