# Release builds for Linux take Debian's hardening flags, as a Debian package build would:
# dpkg-buildflags with hardening=+all gives fortified functions (_FORTIFY_SOURCE), the strong
# stack protector, format checks, PIE and full RELRO with bind now. Debug information and the
# optimisation level are left to the build type, so the flags only add protection.
if(EMSCRIPTEN OR ORBELUNE_SANITIZE OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

function(orbelune_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "DEB_${kind}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

orbelune_debian_flags(CPPFLAGS cpp_flags)
orbelune_debian_flags(CXXFLAGS cxx_flags)
orbelune_debian_flags(CFLAGS c_flags)
orbelune_debian_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>"
                    "$<$<COMPILE_LANGUAGE:C>:${c_flags}>")
add_link_options(${ld_flags})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Debian hardening flags: ${cpp_flags} ${cxx_flags} ${ld_flags}")
