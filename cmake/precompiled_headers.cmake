# The standard headers nearly every file includes, compiled once for each big target: about a
# fifth of a clean build on two cores (CI builds twice from nothing). Not in the browser build,
# which compiles the engine and the game without them and so still finds a file that forgot
# one of its includes.
option(ORBELUNE_PRECOMPILED_HEADERS "Precompile the standard headers most files include" ON)
set(ORBELUNE_COMMON_HEADERS <string> <vector> <algorithm> <string_view> <cmath> <memory>
    <optional> <cstdint> <filesystem> <array> <functional>)

# orbelune_precompile(target [more headers...])
function(orbelune_precompile target)
  if(ORBELUNE_PRECOMPILED_HEADERS AND NOT EMSCRIPTEN)
    target_precompile_headers(${target} PRIVATE ${ORBELUNE_COMMON_HEADERS} ${ARGN})
  endif()
endfunction()
