// Finds asset files by name through an ordered list of search paths under one asset root.
// Names are relative ("image/0.png"); a name can never reach outside the root (no "..").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
  public:
    // The root itself is the first search path.
    explicit FileSystem(std::filesystem::path asset_root);

    // Appends a folder (relative to the root) that is searched after every earlier one.
    void add_search_path(std::string path);

    const std::filesystem::path& asset_root() const { return root_; }
    const std::vector<std::string>& search_paths() const { return search_paths_; }

    // The first existing regular file named `name` under the search paths, in order.
    // An absolute name is used as is. Empty names, names with a ".." component and names
    // holding a NUL byte give nothing.
    std::optional<std::filesystem::path> full_path(std::string_view name) const;

    // The whole file, read as bytes. On failure returns nothing and, when `error` is given,
    // sets it to the reason (without the name, which the caller knows).
    std::optional<std::string> read_file(std::string_view name, std::string* error) const;

  private:
    std::filesystem::path root_;
    std::vector<std::string> search_paths_;
};

// True when `name` may be used as an asset name: non-empty, no NUL, no ".." component.
bool is_safe_asset_name(std::string_view name);

}  // namespace engine
