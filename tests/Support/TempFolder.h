#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

/// A new empty folder, removed with all that is in it.
class TempFolder {
public:
    TempFolder()
    {
        if (!mkdtemp(path.data()))
            throw std::runtime_error("cannot make " + path);
        path += '/';
    }
    TempFolder(const TempFolder&) = delete;

    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    /// Ends in a separator.
    const std::string& Path() const { return path; }

private:
    std::string path = std::filesystem::temp_directory_path() / "pellar-XXXXXX";
};
