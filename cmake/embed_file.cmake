# Writes a C++ source that holds the bytes of a file, for a file the program must carry
# inside itself (the window's icon): cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_file.cmake
# The source defines `std::string_view NAME()` in namespace orbelune.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# A line break every 16 bytes keeps the generated file readable in a debugger.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Generated from ${INPUT} by cmake/embed_file.cmake; do not edit.
#include <string_view>

namespace orbelune {
namespace {
constexpr char bytes[] = {
    ${bytes}};
}  // namespace
std::string_view ${NAME}() { return {bytes, ${size}}; }
}  // namespace orbelune
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
