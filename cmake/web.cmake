# The editor as a static web page: the program on its browser back end, the
# page's own files and the examples, all in site/.

set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# A throw that is not compiled for is silently fatal in the browser.
target_compile_options(logicpad_core PUBLIC -fexceptions)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(logicpad_web src/app/main_web.cpp ${WEB_SOURCES})
target_link_libraries(logicpad_web PRIVATE logicpad_core)
set_target_properties(logicpad_web PROPERTIES
  OUTPUT_NAME logicpad
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# The editor's input loops block, so every poll may yield to the browser
# (Asyncify); its deepest nesting needs more than the default unwind stack.
# The page starts the program itself, once its files are fetched.
target_link_options(logicpad_web PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS]
  -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/storage.js)
set_property(TARGET logicpad_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/storage.js)

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
file(GLOB_RECURSE WEB_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILES} ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/examples ${WEB_SITE_DIR}/examples
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS ${WEB_PAGE_FILES} ${WEB_EXAMPLES}
  COMMENT "Gathering the web page in site/")
add_custom_target(logicpad_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
