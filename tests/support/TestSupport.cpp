/*
 * Gives tests scratch folders, file writing and the bytes of a SQLite write-ahead log. The log is
 * made on the first call, in a folder that is removed as the lambda returns, and later calls share
 * the same string.
 */
#include "tests/support/TestSupport.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("quillrun-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code a failed removal is dropped quietly; the throwing overload would end the
    // program from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const std::string& ForeignStoreLog() {
    static const std::string bytes = [] {
        TempDir dir;
        auto path = dir.File("foreign.db");
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // With automatic checkpoints off, the table and its row stay in the log and are not moved
        // into the main file.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                     "WITHOUT ROWID; INSERT INTO prefs VALUES ('foreign', 0, 42);",
                     nullptr, nullptr, nullptr);
        // Read while the connection is open: closing it would fold the log into the file.
        std::ifstream in(path + "-wal", std::ios::binary);
        std::stringstream wal;
        wal << in.rdbuf();
        sqlite3_close(db);
        return wal.str();
    }();
    return bytes;
}

}  // namespace testsupport
