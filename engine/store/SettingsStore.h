#pragma once
#include "engine/store/SqliteDb.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Log;

// The game's persisted integers, floats and strings by key. Values live in memory; save() writes
// every change since the last save to the SQLite file in one transaction.
class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Purely in memory until open().
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the file (parent directories too) and loads every entry. A file that is
    // not a sound store is renamed aside to <file>.damaged-<n> and an empty store starts in its
    // place. A file that reads but cannot be written is renamed aside the same way, and a new file
    // starts holding every entry it had. Changes made before open() stay pending on top of what
    // the file holds. Returns false when no store file can be used at all; the store then keeps
    // working in memory.
    bool open(const std::filesystem::path& file, Log& log);

    // A key of another type reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;

    // Setting a value of another type replaces the key's old value and type.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void setFloat(std::string_view key, float value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every change since the last save in one transaction. On failure it logs, keeps the
    // changes pending for the next save and returns false; also false while no file is open.
    bool save();
    // Changes are waiting for save().
    bool dirty() const { return clearAll_ || pendingCount_ > 0; }
    const std::filesystem::path& path() const { return path_; }

    // The value as it is now, for watching a key from the command line.
    std::optional<Value> value(std::string_view key) const;

private:
    // A deleted key stays as an absent entry until the save that erases it from the file, so a
    // change marks its entry and allocates nothing once the key is known.
    struct Entry {
        Value value;
        bool present = true;
        bool pending = false; // set or deleted since the last save
    };
    using Values = std::map<std::string, Entry, std::less<>>;
    const Value* find(std::string_view key) const;
    // A new key takes a spare entry made in advance (key buffer included), so the first coin of a
    // new profile does not allocate during play; entries the store drops become spares again.
    Values::iterator addEntry(std::string_view key, Entry entry);
    void keepAsSpare(Values::node_type node);

    enum class LoadResult { loaded, damaged, unwritable, unusable };
    LoadResult loadExisting(std::string& reason);
    bool createEmpty(std::string& reason);
    bool carryIntoNewFile(std::string_view reason);
    bool prepareConnection(std::string& reason);
    bool readEntries(std::string& reason);
    bool moveAside(std::filesystem::path& movedTo, std::string& reason) const;
    bool useMemoryOnly(std::string_view reason);
    void close();
    template <typename T, typename In> void set(std::string_view key, In value);
    void markPending(Entry& entry);
    bool writePending(std::string& reason);

    Values values_;
    std::vector<Values::node_type> spares_;
    std::size_t pendingCount_ = 0; // entries marked pending
    bool clearAll_ = false;        // deleteAll() since the last save: empty the file first
    std::filesystem::path path_;   // absolute once open() has been called
    Log* log_ = nullptr;           // given by open(); save() reports through it
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement erase_;
};

} // namespace engine
