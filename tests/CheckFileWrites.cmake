cmake_minimum_required(VERSION 3.25)
# Fails when a unit of the program opens, creates, copies or renames a file or a folder in any
# other way than through the one ending of every file it writes (platform/TSafeSave), which
# checks every write to its last byte, syncs the new file, renames it into place and syncs its
# folder. The tools, the tests and the benchmarks are not the program: they write as they need.
# Comments are left out of the search; a file written to memory (QBuffer) is no file.
set(_program app core devices generation platform ui)
set(_ending platform/TSafeSave.h platform/TSafeSave.cpp)

# Words that write files wherever they stand; each is shown with the rest of its line.
set(_word_rules
  "Qt class that writes files|QSaveFile|QTemporaryFile|QSettings|QLockFile|QPdfWriter|QTextDocumentWriter|QSvgGenerator"
  "file created, copied, linked or renamed|(^|[^A-Za-z0-9_])(fopen|freopen|fdopen|creat|mkstemp|mkostemp|mkdtemp|tmpfile|rename|renameat|renameat2|link|linkat|symlink|symlinkat|ftruncate|mkdir|mkdirat|mkpath|mkfifo|moveToTrash)[ \t]*\\(|::truncate[ \t]*\\(|QFile::copy"
  "file opened for writing|O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE|(^|[^A-Za-z0-9_])w?o?fstream|avio_open"
  "file of the standard library written|filesystem::(copy|copy_file|rename|create_directory|create_directories|resize_file|create_symlink|create_hard_link)"
  "output sent to a file|setStandardOutputFile|setStandardErrorFile|setOutputFileName"
  "picture saved to a file|(\\.|->)save[ \t]*\\([ \t]*[^) \t]")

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
    file(READ ${_f} _text)
    # Brackets would hold list items together; semicolons end statements and stay apart from
    # list separators below.
    string(REPLACE "[" "(" _text "${_text}")
    string(REPLACE "]" ")" _text "${_text}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " _text "${_text}")
    string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")

    foreach(_rule ${_word_rules})
      string(REPLACE "|" ";" _parts "${_rule}")
      list(POP_FRONT _parts _what)
      list(JOIN _parts "|" _pattern)
      # The line around a word is looked for only where there is one: that search is slow.
      if(NOT _text MATCHES "${_pattern}")
        continue()
      endif()
      string(REGEX MATCHALL "[^;{}\n]*(${_pattern})[^;{}\n]*" _hits "${_text}")
      foreach(_hit ${_hits})
        string(STRIP "${_hit}" _hit)
        list(APPEND _bad "${_rel}: ${_what}: ${_hit}")
      endforeach()
    endforeach()

    # Statements, across their lines, for what only the whole call tells.
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\n" _code "${_text}")
    string(REGEX REPLACE "[ \t\n]+" " " _code "${_code}")
    set(_hits "")
    set(_mode "(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)")
    if(_code MATCHES "${_mode}")
      string(REGEX MATCHALL "[^;{}]*${_mode}[^;{}]*" _hits "${_code}")
    endif()
    foreach(_hit ${_hits})
      # A socket is opened both ways; it is no file.
      if(NOT _hit MATCHES "connectToHost|setSocketDescriptor")
        string(STRIP "${_hit}" _hit)
        list(APPEND _bad "${_rel}: file opened for writing: ${_hit}")
      endif()
    endforeach()
    set(_hits "")
    if(_code MATCHES "QImageWriter")
      string(REGEX MATCHALL "[^;{}]*QImageWriter[^;{}]*" _hits "${_code}")
    endif()
    foreach(_hit ${_hits})
      # Only a writer onto a device that is already open, such as a TSafeFile, writes no file
      # of its own.
      if(NOT _hit MATCHES "QImageWriter [A-Za-z_][A-Za-z0-9_]* ?[({] ?&")
        string(STRIP "${_hit}" _hit)
        list(APPEND _bad "${_rel}: picture written to a file of its own: ${_hit}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_count LESS 100)
  message(FATAL_ERROR "found only ${_count} units under '${SOURCE_DIR}'")
endif()
if(_bad)
  list(JOIN _bad "\n" _msg)
  message(FATAL_ERROR "files written past the one ending (platform/TSafeSave):\n${_msg}")
endif()
message(STATUS "checked ${_count} units: every file is written through the one ending")
