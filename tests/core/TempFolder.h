// SPDX-License-Identifier: GPL-3.0-or-later
// A new empty folder that is the current directory while it lives, then removed with all it
// holds, read-only files included (Windows deletes none of those as they are).
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vemo {

class TempFolder {
public:
    explicit TempFolder(const std::string &prefix) : previous_(std::filesystem::current_path()) {
        std::random_device random;
        do {
            path_ =
                std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
        std::filesystem::current_path(path_);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::permissions(path_, fs::perms::owner_all, ignored);
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(path_, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }

    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace vemo
