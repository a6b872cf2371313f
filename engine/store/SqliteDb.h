#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One prepared statement; parameters are numbered from 1, columns from 0.
class SqliteStatement {
public:
    void bind(int index, int value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    // Returns the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
    int step();
    // Makes the statement ready to run again with fresh parameters.
    void reset();

    int columnType(int column) const;
    int columnInt(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;

private:
    friend class SqliteDb;
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

// An open database connection; closed when the value goes.
class SqliteDb {
public:
    // Opens an existing file read-write, or creates it when create is set. On failure the result
    // is not open() and error()/message() tell why.
    static SqliteDb openFile(const std::filesystem::path& file, bool create);

    bool isOpen() const { return db_ != nullptr; }
    // Runs constant SQL without results; returns the SQLite result code.
    int exec(const char* sql);
    // An empty statement (and error() set) when the SQL does not compile.
    bool prepare(const char* sql, SqliteStatement& out);
    bool inTransaction() const;
    // SQLite opened the file for reading only (its permissions, or a format version it may read
    // but not write).
    bool readOnly() const;

    // The primary result code and text of the last failure on this connection.
    int error() const;
    std::string message() const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Close> db_;
    int openError_ = 0;
    std::string openMessage_;
};

} // namespace engine
