#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent key-value store of ints, floats and strings. Backed by SQLite in WAL
// mode; every Set outside a Transaction is durable when it returns, so a crash loses
// nothing acknowledged. Main thread only. A key holds one kind at a time: reading it as
// another kind gives the default, as writing it as another kind replaces it. Reads come
// from memory. A write the disk refuses (full, read-only) stays in memory and is tried
// again with every later write and at Save; CanSave tells the game to warn the player.
class PrefsStore {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Writes made while one lives reach the disk together when the outermost one ends, or
    // not at all: what belongs together (a win's record and coins) is never half stored.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // Opens (or creates) the store file. A damaged file is copied aside as found, beside it
    // with a ".damaged-<time>" suffix, and every value still readable in its pages moves to a
    // new store; a write-ahead log that cannot be the file's is set aside alone. A file that
    // reads but takes no writes (read-only, a full disk) keeps its values and counts as a
    // failed save. Returns false only when no store could be opened at all (the game then
    // runs on an in-memory store, with what could be read, and says so in the error log).
    // `vfs` names the SQLite file layer (tests); empty is the platform's.
    static bool Open(const std::string& path, const std::string& vfs = "");
    // Closes the store; later calls act on an empty in-memory store until Open.
    static void Close();
    // True while a file backs the store (false when closed or on the in-memory fallback).
    static bool IsOpen();
    static const std::string& Path();
    // The files the last Open kept aside as damaged (the database and its companions).
    static const std::vector<std::string>& KeptAsideFiles();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Runs `writes` inside one Transaction: every Set or Delete inside reaches the disk with
    // the others or none does, whatever moment the process dies at. False when the disk
    // refused them: they then wait in memory with every other refused write (CanSave).
    static bool RunInTransaction(const std::function<void()>& writes);
    // Every stored key with its value, ordered by key.
    static std::vector<Entry> Entries();
    // Replaces the whole store by `entries` in one transaction: all of them or, when the
    // write fails or no file backs the store, nothing (false).
    static bool ReplaceAll(const std::vector<Entry>& entries);
    // The explicit save the game calls at its checkpoints: tries again what is not stored yet.
    static void Save();

    // False while writes wait in memory because the disk refused them.
    static bool CanSave();
    // Writes (and deletions) not on disk yet.
    static size_t PendingWrites();
    // True once per opened store, the first time a save failed: the game's cue to tell the
    // player, once, that progress cannot be saved.
    static bool TakeSaveFailureNotice();
    // The number of values the last Open found in a damaged file but could not read whole, once
    // (0 afterwards): the game's cue to tell the player what was lost.
    static int TakeDroppedValuesNotice();
};

}  // namespace engine
