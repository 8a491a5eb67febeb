/*
 * Resolves an asset name to a path by trying each search folder under the root in order, and reads
 * the file found there into a string. The name check comes before any path is built. Reading
 * repeats it before the lookup, because the lookup returns nothing both for a bad name and for a
 * missing file, and the caller is told which it was. No result is kept, so each lookup asks the
 * disk again.
 */
#include "engine/io/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

bool is_existing_file(const std::filesystem::path& path) {
    // The error_code form does not throw on a file system error: it yields false, and the search
    // goes on to the next folder.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool is_safe_asset_name(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Components are compared whole, so "a/.." is refused but "a..b" passes. With <=, a name
    // ending in '/' gets one last empty component, which substr allows at size().
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

FileSystem::FileSystem(std::filesystem::path asset_root)
    : root_(std::move(asset_root)), search_paths_{""} {}

void FileSystem::add_search_path(std::string path) {
    search_paths_.push_back(std::move(path));
}

std::optional<std::filesystem::path> FileSystem::full_path(std::string_view name) const {
    if (!is_safe_asset_name(name))
        return std::nullopt;
    const std::filesystem::path asset(name);
    if (asset.is_absolute()) {
        if (is_existing_file(asset))
            return asset;
        return std::nullopt;
    }
    for (const std::string& folder : search_paths_) {
        std::filesystem::path candidate = folder.empty() ? root_ / asset : root_ / folder / asset;
        if (is_existing_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FileSystem::read_file(std::string_view name, std::string* error) const {
    auto fail = [error](std::string reason) -> std::optional<std::string> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    if (!is_safe_asset_name(name))
        return fail("not a valid asset name");
    const std::optional<std::filesystem::path> path = full_path(name);
    if (!path)
        return fail("not found in the search paths");

    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return fail(std::strerror(errno));
    std::string bytes;
    char buffer[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    // Saved first, since fclose may change errno.
    const int read_errno = errno;
    std::fclose(file);
    if (failed)
        return fail(std::string("read failed: ") + std::strerror(read_errno));
    return bytes;
}

}  // namespace engine
