# Every unit of a folder is picked up by globbing, so adding a .h/.cpp pair needs no CMake edit.
function(px5_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# Logic libraries link Qt Core, Gui, Network and Xml but never Widgets.
function(px5_logic_library name dir)
  px5_sources(_src ${dir})
  add_library(${name} STATIC ${_src} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Xml)
endfunction()
