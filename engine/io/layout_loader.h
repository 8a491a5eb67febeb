// Builds a node tree from a layout file (JSON in our own schema, see docs/formats.md).
// A missing or malformed file logs one line naming it and gives nothing; unknown fields are
// ignored so that older builds read newer layouts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Node;

std::unique_ptr<Node> load_layout(Engine& engine, std::string_view file);

// The same from text already in memory (tests and fuzzing); `file` only names it in messages.
std::unique_ptr<Node> parse_layout(Engine& engine, std::string_view text, std::string_view file,
                                   std::string* error);

}  // namespace engine
