# Libraries of the browser build. Debian's CMake files for nlohmann-json and pugixml point at
# host headers and libraries, which must not reach emscripten: the headers are copied into a
# folder of their own, and pugixml is compiled from its Debian source (scripts/web.sh fetches
# it into ORBELUNE_PUGIXML_SOURCE).
set(ORBELUNE_PUGIXML_SOURCE "" CACHE PATH "pugixml's source folder (holds src/pugixml.cpp)")
set(ORBELUNE_WEB_HEADERS "/usr/include" CACHE PATH "Where nlohmann/ and stb/ are found")

set(web_include ${CMAKE_BINARY_DIR}/deps/include)
foreach(dir nlohmann stb)
  if(NOT EXISTS ${ORBELUNE_WEB_HEADERS}/${dir})
    message(FATAL_ERROR "${ORBELUNE_WEB_HEADERS}/${dir} is missing (scripts/web.sh installs it)")
  endif()
  file(COPY ${ORBELUNE_WEB_HEADERS}/${dir} DESTINATION ${web_include})
endforeach()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

if(NOT EXISTS ${ORBELUNE_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "set ORBELUNE_PUGIXML_SOURCE to pugixml's source (scripts/web.sh does)")
endif()
add_library(pugixml STATIC ${ORBELUNE_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${ORBELUNE_PUGIXML_SOURCE}/src)
add_library(pugixml::pugixml ALIAS pugixml)

# One thread only: no pthreads (they would need cross-origin isolation in the browser).
add_library(Threads::Threads INTERFACE IMPORTED)
