/*
 * Thin owning wrappers around a SQLite connection and its prepared statements. A connection is
 * opened, prepares statements into objects the caller holds, and those are bound, stepped, read
 * and reset for reuse. Errors come back as SQLite codes or false, with error() and message()
 * giving the details. Statements must be gone before their connection closes.
 */
#include "engine/store/SqliteDb.h"

#include <sqlite3.h>

namespace engine {

namespace {

// Another instance holding the file briefly should not fail a save at once.
constexpr int busyTimeoutMs = 1000;

} // namespace

void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteStatement::bind(int index, int value) {
    sqlite3_bind_int(statement_.get(), index, value);
}

void SqliteStatement::bind(int index, double value) {
    sqlite3_bind_double(statement_.get(), index, value);
}

// Parameters count from 1, while result columns count from 0.
void SqliteStatement::bind(int index, std::string_view text) {
    // An empty view may have no storage; SQLite needs a real pointer to store '' rather than NULL.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    sqlite3_bind_text(statement_.get(), index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int SqliteStatement::step() {
    return sqlite3_step(statement_.get());
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_.get());
    // sqlite3_reset() keeps the bindings; without this, a parameter left unbound next time would
    // repeat the previous value.
    sqlite3_clear_bindings(statement_.get());
}

int SqliteStatement::columnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

int SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int(statement_.get(), column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

// The view points into SQLite's memory and ends with the next step, reset or finalize. The length
// is asked after the text, as fetching the text may convert the value.
std::string_view SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column))};
}

void SqliteDb::Close::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

SqliteDb SqliteDb::openFile(const std::filesystem::path& file, bool create) {
    SqliteDb result;
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite usually returns a handle even when opening fails, and it must be closed too.
    result.db_.reset(raw);
    if (rc != SQLITE_OK) {
        // The low byte is the primary code: 266 becomes 10. Code and message are kept because the
        // handle is dropped below.
        result.openError_ = rc & 0xff;
        result.openMessage_ = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        result.db_.reset();
        return result;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return result;
}

int SqliteDb::exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

bool SqliteDb::prepare(const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    out.statement_.reset(raw);
    // SQL holding no statement gives SQLITE_OK and a null handle, hence the second test.
    return rc == SQLITE_OK && raw;
}

bool SqliteDb::inTransaction() const {
    // Autocommit is off between BEGIN and the COMMIT or ROLLBACK that ends it.
    return db_ && sqlite3_get_autocommit(db_.get()) == 0;
}

bool SqliteDb::readOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

int SqliteDb::error() const {
    // Without a connection, this answers with the code kept from the failed open.
    return db_ ? sqlite3_errcode(db_.get()) & 0xff : openError_;
}

std::string SqliteDb::message() const {
    return db_ ? sqlite3_errmsg(db_.get()) : openMessage_;
}

} // namespace engine
