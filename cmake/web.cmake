# The editor as a static web page: the program on its browser back end, the
# page's own files and the example circuits, all in site/. Only the circuits
# meant for students are published: the grading example's vectors and graded
# answers stay out, and so does anything else that is not the site.

set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# A throw that is not compiled for is silently fatal in the browser.
target_compile_options(logicpad_core PUBLIC -fexceptions)
# The browser's storage keeps no extended attributes, and its C library has
# no calls for them.
target_compile_definitions(logicpad_core PRIVATE LOGICPAD_NO_EXTENDED_ATTRIBUTES)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(logicpad_web src/app/main_web.cpp src/app/exercise_calls.cpp ${WEB_SOURCES})
target_link_libraries(logicpad_web PRIVATE logicpad_core)
set_target_properties(logicpad_web PROPERTIES
  OUTPUT_NAME logicpad
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# The back end's JavaScript (backend.js) is an emscripten library; storage.js
# runs before main. The editor's input loops block, so every poll may yield
# to the browser (Asyncify) through the back end's functions that wait:
# those marked NAME__async there, which Asyncify must be told of by name.
# Its deepest nesting needs more than the default unwind stack. The page
# starts the program itself, once its files are fetched.
set(WEB_BACKEND_JS ${CMAKE_SOURCE_DIR}/src/platform/web/backend.js)
set(WEB_STORAGE_JS ${CMAKE_SOURCE_DIR}/src/platform/web/storage.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WEB_BACKEND_JS})
file(STRINGS ${WEB_BACKEND_JS} WEB_WAITING REGEX "^ *[A-Za-z0-9_]+__async: *true")
list(TRANSFORM WEB_WAITING REPLACE "^ *([A-Za-z0-9_]+)__async:.*$" "\\1")
if(NOT WEB_WAITING)
  message(FATAL_ERROR "backend.js marks no function that waits (NAME__async: true)")
endif()
list(JOIN WEB_WAITING "," WEB_WAITING)
target_link_options(logicpad_web PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=[${WEB_WAITING}]
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,allocateUTF8,UTF8ToString]
  -lidbfs.js
  --js-library ${WEB_BACKEND_JS}
  --pre-js ${WEB_STORAGE_JS})
set_property(TARGET logicpad_web APPEND PROPERTY LINK_DEPENDS ${WEB_BACKEND_JS} ${WEB_STORAGE_JS})

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The service worker is written once everything else is in place (below).
list(REMOVE_ITEM WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/sw.js)
set(WEB_ICONS)
foreach(size 32 64 128 192 512)
  list(APPEND WEB_ICONS ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/logicpad.png)
endforeach()
file(GLOB WEB_EXAMPLES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILES} ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${WEB_SITE_DIR}/examples ${WEB_SITE_DIR}/opened
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}/examples
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_EXAMPLES} ${WEB_SITE_DIR}/examples
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/32x32/logicpad.png ${WEB_SITE_DIR}/icons/32.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/64x64/logicpad.png ${WEB_SITE_DIR}/icons/64.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/128x128/logicpad.png ${WEB_SITE_DIR}/icons/128.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/192x192/logicpad.png ${WEB_SITE_DIR}/icons/192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/icons/512x512/logicpad.png ${WEB_SITE_DIR}/icons/512.png
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS ${WEB_PAGE_FILES} ${WEB_EXAMPLES} ${WEB_ICONS}
  COMMENT "Gathering the web page in site/")
add_custom_target(logicpad_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

# The worker that keeps the site for offline use, versioned by everything
# else in the site: written after the program and the page files.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.stamp
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
    -P ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/sw.stamp
  DEPENDS ${CMAKE_BINARY_DIR}/site.stamp ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
    $<TARGET_FILE:logicpad_web>
  COMMENT "Writing the site's service worker")
add_custom_target(logicpad_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.stamp)
add_dependencies(logicpad_worker logicpad_web logicpad_site)
