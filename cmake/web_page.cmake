# The browser build: the game as orbelune.js + orbelune.wasm (in build/web/code), and the
# page around it in build/web/page (what scripts/web.sh serves): the HTML page, the runtime's
# options, the service worker, the web app manifest and the assets, ordered for streaming,
# every file but the page, the worker, the manifest and its icons under a name that carries
# its content's hash.
add_library(orbelune_engine_web STATIC ${ENGINE_WEB_SOURCES})
target_link_libraries(orbelune_engine_web PUBLIC orbelune_engine PRIVATE nlohmann_json::nlohmann_json)

set(web_page_dir ${CMAKE_BINARY_DIR}/page)
set(web_code_dir ${CMAKE_BINARY_DIR}/code)
# The runtime, one file a concern; web_runtime.js first (what the others share).
set(web_runtime "")
foreach(part "" _sound _files _store _view _input)
  list(APPEND web_runtime ${CMAKE_SOURCE_DIR}/engine/platform/web_runtime${part}.js)
endforeach()
set(web_pre_js "")
foreach(file ${web_runtime})
  list(APPEND web_pre_js "SHELL:--pre-js ${file}")  # SHELL: keeps each repeated flag
endforeach()
set(web_library ${CMAKE_SOURCE_DIR}/engine/platform/web_library.js)

add_executable(orbelune app/web_main.cpp)
target_link_libraries(orbelune PRIVATE orbelune_game orbelune_engine_web)
set_target_properties(orbelune PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${web_code_dir}
  LINK_DEPENDS "${web_runtime};${web_library}")
target_link_options(orbelune PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_NAME=createOrbelune
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  # Smaller code for the first download: the small allocator, no GL error bookkeeping (the
  # renderer checks sizes itself), no eval or new Function, and only the module options
  # the runtime and the page set (the page compiles the code itself: instantiateWasm).
  -sMALLOC=emmalloc -sGL_TRACK_ERRORS=0 -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['arguments','preInit','preRun','locateFile','instantiateWasm']"
  ${web_pre_js} --js-library ${web_library})

# What each picture shows (its opaque pixels and the box of the visible ones), read at build
# time by Node.js: the browser decodes pictures itself and never scans their pixels.
add_executable(picture_coverage ${CMAKE_SOURCE_DIR}/tools/web/picture_coverage.cpp)
target_link_libraries(picture_coverage PRIVATE orbelune_engine)
set_target_properties(picture_coverage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
# Compiled at once from its file: Node.js 20's fetch cannot read a path, which this
# emscripten would otherwise hand it.
target_link_options(picture_coverage PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)

# The page: assets in streaming order, the runtime's file list, the service worker's list.
file(GLOB_RECURSE web_page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*
     ${CMAKE_SOURCE_DIR}/assets@2x/* ${CMAKE_SOURCE_DIR}/assets@3x/*
     ${CMAKE_SOURCE_DIR}/packaging/icons/*.png)
find_program(NODE_EXECUTABLE node REQUIRED)
set(web_shaders ${CMAKE_SOURCE_DIR}/engine/render/webgl_shaders.h)  # compiled by the page too
add_custom_command(
  OUTPUT ${web_page_dir}/index.html ${web_page_dir}/sw.js
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/web/make_page.mjs
          --assets ${CMAKE_SOURCE_DIR}/assets --page ${CMAKE_SOURCE_DIR}/app/web
          --icons ${CMAKE_SOURCE_DIR}/packaging/icons --code ${web_code_dir} --out ${web_page_dir}
          --coverage $<TARGET_FILE:picture_coverage> --shaders ${web_shaders}
  DEPENDS orbelune picture_coverage ${web_page_sources} ${web_assets} ${web_shaders}
  COMMENT "Assembling the web page in ${web_page_dir}")
add_custom_target(web_page ALL DEPENDS ${web_page_dir}/index.html ${web_page_dir}/sw.js)

# What the engine tells the page of its drawing surface: none to be had, or one lost for good.
set(web_context_library ${CMAKE_SOURCE_DIR}/engine/platform/web_context_library.js)
target_link_options(orbelune PRIVATE "SHELL:--js-library ${web_context_library}")  # SHELL: a flag of its own
set_property(TARGET orbelune APPEND PROPERTY LINK_DEPENDS ${web_context_library})
