/*
 * Keeps typed settings in a map and mirrors them to a one-table SQLite file. open() decides
 * whether the file is loaded, moved aside and replaced, or given up for memory only; reads then
 * come from the map alone. Setters and deletions change the map and mark entries pending, and
 * save() writes those marks in one transaction, clearing them only after the commit. Dropped map
 * nodes go to a spare list that new keys draw from.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

// The kind column says which value column holds the entry.
constexpr int kindInt = 0;
constexpr int kindFloat = 1;
constexpr int kindString = 2;
// save() writes the value's alternative index as its kind.
static_assert(std::is_same_v<std::variant_alternative_t<kindInt, SettingsStore::Value>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kindFloat, SettingsStore::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kindString, SettingsStore::Value>, std::string>);

constexpr const char* createTableSql = "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, "
                                       "kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";
// readEntries() reads these columns by position, 0 to 4, so the order here must match it.
constexpr const char* selectSql = "SELECT key, kind, ivalue, fvalue, svalue FROM entries";
// The key is the primary key, so REPLACE drops the old row whole. A key that changes type
// therefore keeps no stale value in another column.
constexpr const char* upsertSql =
    "INSERT OR REPLACE INTO entries(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* eraseSql = "DELETE FROM entries WHERE key = ?1";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> sideFileSuffixes = {"-journal", "-wal", "-shm"};

// Errors that say the file's content is bad, as opposed to the file being locked, unreadable or
// on a failing disk, which are no reason to move it aside.
bool meansDamage(int code) {
    // These are primary codes, matching SqliteDb::error(), which strips the extended part.
    // SQLITE_ERROR is also what preparing the select gives when the entries table lacks one of its
    // columns, so such a file counts as damaged.
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT || code == SQLITE_ERROR ||
           code == SQLITE_SCHEMA || code == SQLITE_MISMATCH;
}

// Appends to the file name itself, with no separator: settings.db and -wal give settings.db-wal.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

} // namespace

namespace {
constexpr std::size_t kSpareEntries = 32;
// Longer keys still work, but may make the spare's key buffer grow.
constexpr std::size_t kSpareKeyLength = 48;
} // namespace

// Map nodes can only be made by a map, so a temporary one builds them and is then emptied into the
// spares. The number at the end keeps the keys distinct; equal keys would collapse into one node.
// Reserving the vector up front means that returning a spare later does not allocate for the list.
SettingsStore::SettingsStore() {
    spares_.reserve(kSpareEntries);
    Values made;
    for (std::size_t i = 0; i < kSpareEntries; ++i) {
        std::string key(kSpareKeyLength, ' ');
        key += std::to_string(i);
        made.emplace(std::move(key), Entry{});
    }
    while (!made.empty()) keepAsSpare(made.extract(made.begin()));
}

// The key must not be in the map yet; callers look it up first. When the spares run out, an
// ordinary node is allocated.
SettingsStore::Values::iterator SettingsStore::addEntry(std::string_view key, Entry entry) {
    if (spares_.empty()) return values_.emplace(key, std::move(entry)).first;
    Values::node_type node = std::move(spares_.back());
    spares_.pop_back();
    // A key may be changed only while its node is outside the map. Assigning reuses the existing
    // buffer when the new key fits.
    node.key().assign(key);
    node.mapped() = std::move(entry);
    return values_.insert(std::move(node)).position;
}

void SettingsStore::keepAsSpare(Values::node_type node) {
    // Beyond the limit the node is simply freed on return. A spare keeps its old key and value
    // until addEntry() overwrites them.
    if (spares_.size() < kSpareEntries) spares_.push_back(std::move(node));
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const std::filesystem::path& file, Log& log) {
    // Lets a store be opened again: entries that are not pending are replaced by those of the
    // newly loaded file.
    close();
    log_ = &log;
    std::error_code ec;
    // Absolute, so that a name SQLite gives a meaning of its own (":memory:", "") stays a file.
    path_ = std::filesystem::absolute(file, ec);
    if (ec) {
        path_ = file;
        return useMemoryOnly(ec.message());
    }
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) return useMemoryOnly("cannot create " + path_.parent_path().string() + ": " + ec.message());

    std::string reason;
    if (std::filesystem::exists(path_, ec)) {
        switch (loadExisting(reason)) {
        case LoadResult::loaded:
            return true;
        case LoadResult::unusable:
            close();
            return useMemoryOnly(reason);
        case LoadResult::unwritable:
            close();
            return carryIntoNewFile(reason);
        case LoadResult::damaged: {
            // The connection is released before the rename, so that SQLite no longer holds the
            // file under its old name.
            close();
            std::filesystem::path movedTo;
            std::string moveReason;
            if (!moveAside(movedTo, moveReason))
                return useMemoryOnly("damaged (" + reason + ") and cannot be moved aside: " + moveReason);
            log.write("settings store " + path_.string() + " is damaged (" + reason + "); kept as " +
                      movedTo.string() + ", starting empty");
            break;
        }
        }
    }
    // Reached when no file was found or when the damaged one has just been moved away.
    if (!createEmpty(reason)) {
        close();
        return useMemoryOnly(reason);
    }
    return true;
}

// Classifies the file for open(): damaged files are moved aside, unusable ones are left where they
// are, and unwritable ones have their entries copied. The error code is taken from the live
// connection, so the caller must not close it before this returns.
SettingsStore::LoadResult SettingsStore::loadExisting(std::string& reason) {
    db_ = SqliteDb::openFile(path_, false);
    if (!db_.isOpen()) {
        reason = db_.message();
        return meansDamage(db_.error()) ? LoadResult::damaged : LoadResult::unusable;
    }
    {
        // The full check, indexes included: a key index out of step with its rows reads back
        // fine but fails every later save, and the player's progress would stop being kept.
        SqliteStatement check;
        // A sound file gives a single row reading "ok". The statement lives in its own block so
        // that its unfinished read has ended before the journal mode is set below.
        if (!db_.prepare("PRAGMA integrity_check", check) || check.step() != SQLITE_ROW) {
            reason = db_.message();
            return meansDamage(db_.error()) ? LoadResult::damaged : LoadResult::unusable;
        }
        if (check.columnText(0) != "ok") {
            reason = "integrity_check: ";
            reason += check.columnText(0);
            // The report spans lines; the log takes one.
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            return LoadResult::damaged;
        }
    }
    // SQLite opens a write-protected file read-only instead of failing, even though write access
    // was asked for, so this needs its own test.
    if (db_.readOnly()) {
        // Every later save would fail and the player's progress would stop being kept: what the
        // file holds is read for a new file, as far as it reads.
        std::string unread;
        readEntries(unread);
        reason = "it opens for reading only";
        return LoadResult::unwritable;
    }
    if (prepareConnection(reason) && readEntries(reason)) return LoadResult::loaded;
    return meansDamage(db_.error()) ? LoadResult::damaged : LoadResult::unusable;
}

// Runs after loadExisting() has filled values_ and close() has released the old file. If the new
// file cannot be made, the entries remain usable in memory.
bool SettingsStore::carryIntoNewFile(std::string_view reason) {
    std::filesystem::path movedTo;
    std::string failure;
    if (!moveAside(movedTo, failure))
        return useMemoryOnly(std::string(reason) + " and cannot be moved aside: " + failure);
    log_->write("settings store " + path_.string() + " cannot be written (" + std::string(reason) +
                "); kept as " + movedTo.string() + ", its entries carried into a new file");
    // Pending, every entry read survives the empty file's load and goes into it with the save.
    for (auto& entry : values_) markPending(entry.second);
    if (!createEmpty(failure)) {
        close();
        return useMemoryOnly(failure);
    }
    // The result does not change the outcome: a failed save logs and leaves the entries pending
    // for the next one.
    save();
    return true;
}

bool SettingsStore::createEmpty(std::string& reason) {
    db_ = SqliteDb::openFile(path_, true);
    if (!db_.isOpen()) {
        reason = db_.message();
        return false;
    }
    return prepareConnection(reason) && readEntries(reason);
}

// The table must exist before the two statements are prepared, as SQLite compiles them against it.
// The chain stops at the first failure, so message() still describes that one.
bool SettingsStore::prepareConnection(std::string& reason) {
    // One file rewritten under a rollback journal that is synced before and after: a save cut
    // short is rolled back when the file is next opened.
    const bool ready = db_.exec("PRAGMA journal_mode=DELETE") == SQLITE_OK &&
                       db_.exec("PRAGMA synchronous=FULL") == SQLITE_OK &&
                       db_.exec(createTableSql) == SQLITE_OK && db_.prepare(upsertSql, upsert_) &&
                       db_.prepare(eraseSql, erase_);
    if (!ready) reason = db_.message();
    return ready;
}

// Builds the new map on the side and swaps it in only after the last row, so a failed read leaves
// values_ as it was.
bool SettingsStore::readEntries(std::string& reason) {
    SqliteStatement select;
    if (!db_.prepare(selectSql, select)) {
        reason = db_.message();
        return false;
    }
    Values loaded;
    int ignored = 0;
    int rc = SQLITE_ROW;
    while ((rc = select.step()) == SQLITE_ROW) {
        const std::string_view key = select.columnText(0);
        // Changes made before open() win over what the file holds.
        if (clearAll_) continue;
        // With coins at 5 in the file and setInt("coins", 7) called before open(), the row is
        // skipped and the pending 7 stays. A key deleted before open() is pending too, so its row
        // does not bring it back.
        if (const auto it = values_.find(key); it != values_.end() && it->second.pending) continue;
        switch (select.columnInt(1)) {
        case kindInt:
            loaded.emplace(key, Entry{Value(std::in_place_type<int>, select.columnInt(2))});
            break;
        case kindFloat: {
            // SQLite stores a NaN as NULL.
            const float value = select.columnType(3) == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(select.columnDouble(3));
            loaded.emplace(key, Entry{Value(std::in_place_type<float>, value)});
            break;
        }
        case kindString:
            loaded.emplace(key, Entry{Value(std::in_place_type<std::string>, select.columnText(4))});
            break;
        default:
            // The row is left out of memory, but loading does not remove it from the file.
            ++ignored;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = db_.message();
        return false;
    }
    // Pending entries move across, deleted ones included, so pendingCount_ still matches the map.
    for (auto& [key, entry] : values_)
        if (entry.pending) loaded.insert_or_assign(key, std::move(entry));
    values_ = std::move(loaded);
    if (ignored > 0)
        log_->write("settings store " + path_.string() + ": " + std::to_string(ignored) +
                    " entries of an unknown kind ignored");
    return true;
}

// Picks the first free number, then renames the database before its side files. With
// settings.db.damaged-1 present, the file becomes settings.db.damaged-2.
bool SettingsStore::moveAside(std::filesystem::path& movedTo, std::string& reason) const {
    std::error_code ec;
    const auto taken = [&ec](const std::filesystem::path& base) {
        if (std::filesystem::exists(base, ec)) return true;
        // A leftover side file also makes a number taken; otherwise it would end up beside a
        // database it does not belong to.
        for (const char* suffix : sideFileSuffixes)
            if (std::filesystem::exists(withSuffix(base, suffix), ec)) return true;
        return false;
    };
    int n = 1;
    while (taken(withSuffix(path_, ".damaged-" + std::to_string(n)))) ++n;
    movedTo = withSuffix(path_, ".damaged-" + std::to_string(n));

    std::filesystem::rename(path_, movedTo, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A journal left beside the new empty file would be played back into it.
    for (const char* suffix : sideFileSuffixes) {
        const auto side = withSuffix(path_, suffix);
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::rename(side, withSuffix(movedTo, suffix), ec);
        if (ec) {
            reason = side.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Returns false so that open() can pass the result straight on. Values and pending marks are kept,
// and log_ must already be set.
bool SettingsStore::useMemoryOnly(std::string_view reason) {
    log_->write("settings store " + path_.string() + " cannot be used (" + std::string(reason) +
                "); keeping settings in memory only");
    return false;
}

// Statements go first: sqlite3_close() refuses to close a connection that still has unfinalized
// statements. On destruction the members' declaration order gives the same sequence.
void SettingsStore::close() {
    upsert_ = {};
    erase_ = {};
    db_ = {};
}

// A deleted key is still in the map but gives null here, so the getters and hasKey() treat it as
// missing. The pointer refers into the map and is for immediate use.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.present ? &it->second.value : nullptr;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    const Value* v = find(key);
    const int* held = v ? std::get_if<int>(v) : nullptr;
    return held ? *held : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    if (const auto* held = v ? std::get_if<std::string>(v) : nullptr) return *held;
    return std::string(defaultValue);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    const float* held = v ? std::get_if<float>(v) : nullptr;
    return held ? *held : defaultValue;
}

// T is the stored type and In the passed one: strings come as a view, so comparing and assigning
// need no temporary string.
template <typename T, typename In> void SettingsStore::set(std::string_view key, In value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = addEntry(key, Entry{Value(std::in_place_type<T>, value)});
    } else {
        Entry& entry = it->second;
        T* held = std::get_if<T>(&entry.value);
        // Setting an equal value again leaves the store clean. The present test matters because a
        // deleted entry keeps its old value: setting that same value must bring the key back. A
        // NaN never equals itself, so setting it marks a change each time.
        if (held && entry.present && *held == value) return;
        // A string keeps its buffer.
        if (held)
            *held = value;
        else
            entry.value.template emplace<T>(value);
        entry.present = true;
    }
    markPending(it->second);
}

void SettingsStore::setInt(std::string_view key, int value) {
    set<int>(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set<std::string>(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    set<float>(key, value);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Before a file is open, the key may still be in the file that open() will read.
        if (db_.isOpen()) return;
        // The absent entry stands in for the deletion, so that readEntries() skips the key's row
        // and the next save erases it.
        it = addEntry(key, Entry{Value{}, false});
    } else if (!it->second.present && db_.isOpen()) {
        return;
    }
    it->second.present = false;
    markPending(it->second);
}

// Drops pending changes along with the rest. The flag makes a later load skip the file's rows and
// the next save empty the table first, so deleteAll() followed by setInt("a", 1) leaves one row.
void SettingsStore::deleteAll() {
    while (!values_.empty()) keepAsSpare(values_.extract(values_.begin()));
    pendingCount_ = 0;
    clearAll_ = true;
}

// Counts an entry once however often it changes: three different values set on one key make one
// pending change.
void SettingsStore::markPending(Entry& entry) {
    if (entry.pending) return;
    entry.pending = true;
    ++pendingCount_;
}

bool SettingsStore::save() {
    if (!db_.isOpen()) return false;
    if (!dirty()) return true;
    std::string reason;
    if (writePending(reason)) {
        // Deleted keys are gone from the file now; the rest stay for reading.
        for (auto it = values_.begin(); it != values_.end();) {
            // Taken before extract(), which invalidates the iterator to the extracted node.
            const auto next = std::next(it);
            if (!it->second.present) keepAsSpare(values_.extract(it));
            it = next;
        }
        for (auto& kv : values_) kv.second.pending = false;
        pendingCount_ = 0;
        clearAll_ = false;
        return true;
    }
    // Some errors, such as a full disk, can make SQLite roll back by itself, and a ROLLBACK
    // outside a transaction is an error. The reason was copied earlier, since this call replaces
    // the connection's message.
    if (db_.inTransaction()) db_.exec("ROLLBACK");
    log_->write("settings store " + path_.string() + " could not be saved (" + reason + "); " +
                std::to_string(pendingCount_) + " changes kept for the next save");
    return false;
}

bool SettingsStore::writePending(std::string& reason) {
    const auto failed = [&] {
        reason = db_.message();
        return false;
    };
    // Takes the write lock at the start, so a competing writer is met here, before a row has been
    // changed.
    if (db_.exec("BEGIN IMMEDIATE") != SQLITE_OK) return failed();
    // Must come before the loop, or it would delete the rows just written.
    if (clearAll_ && db_.exec("DELETE FROM entries") != SQLITE_OK) return failed();
    for (const auto& [key, entry] : values_) {
        if (!entry.pending) continue;
        SqliteStatement& statement = entry.present ? upsert_ : erase_;
        statement.bind(1, std::string_view(key));
        if (entry.present) {
            const Value& v = entry.value;
            // Just one of the parameters 3 to 5 is bound below; the others stay NULL because
            // reset() clears the bindings after each row. Float to double is exact, so the cast on
            // loading gives the same float back.
            statement.bind(2, static_cast<int>(v.index()));
            if (const int* i = std::get_if<int>(&v)) statement.bind(3, *i);
            if (const float* f = std::get_if<float>(&v)) statement.bind(4, static_cast<double>(*f));
            if (const auto* s = std::get_if<std::string>(&v)) statement.bind(5, std::string_view(*s));
        }
        const int rc = statement.step();
        if (rc != SQLITE_DONE) {
            // Copies the message before reset() calls into SQLite again.
            failed();
            statement.reset();
            return false;
        }
        // SQLite rejects new bindings on a statement that has been stepped and not reset.
        statement.reset();
    }
    if (db_.exec("COMMIT") != SQLITE_OK) return failed();
    return true;
}

// Hands out a copy, which stays valid when the entry later changes or is dropped.
std::optional<SettingsStore::Value> SettingsStore::value(std::string_view key) const {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return *v;
}

} // namespace engine
