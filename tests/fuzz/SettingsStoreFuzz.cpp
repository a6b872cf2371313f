// The settings store opening a damaged file: the input is the file's bytes. Opening either loads
// it or moves it aside and starts empty (or, when no file can be used, keeps working in memory);
// whatever it did, a value saved afterwards is there when the file is opened again.
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* probeKey = "fuzz-probe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzsupport::Scratch scratch("store");
    scratch.empty();
    const std::filesystem::path file = scratch.write("settings.db", {data, size});

    engine::Log log;
    log.setSink(nullptr);
    log.setCapture(true);
    bool saved = false;
    {
        engine::SettingsStore store;
        const bool opened = store.open(file, log);
        // Reading every kind of value of a loaded file must be safe.
        (void)store.getInt("coins");
        (void)store.getString("name");
        (void)store.getFloat("volume");
        store.setInt(probeKey, 1234);
        store.setString("fuzz-text", "kept");
        saved = store.save();
        if (saved != opened) std::abort();
    }
    if (saved) {
        engine::SettingsStore again;
        if (!again.open(file, log)) std::abort();
        if (again.getInt(probeKey, -1) != 1234 || again.getString("fuzz-text") != "kept") std::abort();
    }
    return 0;
}
