#pragma once
// A private scratch folder for one fuzzing process: inputs the loaders only read from files are
// written here, and everything in it is removed between inputs. It lives in memory where the
// system offers a memory file system: the store syncs every save to disk, and disk syncs would
// cut the inputs tried per second a hundredfold.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzsupport {

class Scratch {
public:
    explicit Scratch(std::string_view what)
        : dir_(base() / ("lanechase-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() const { return dir_; }

    std::filesystem::path write(std::string_view name, std::span<const std::uint8_t> bytes) const {
        const std::filesystem::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Leaves the folder itself, empty.
    void empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    static std::filesystem::path base() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path dir_;
};

} // namespace fuzzsupport
