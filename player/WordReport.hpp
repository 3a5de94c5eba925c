#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// A word the game refused and the player disputes: the body and answer of a word report, and
// the copy kept on the device until the backend has acknowledged it.
struct WordReport {
    // Made on the device, so a re-send after a lost answer is stored once by the backend.
    std::string report_id;
    std::string culture;
    // The refused word: the row's letters and the card that did not fit.
    std::string word;
    std::string row_letters;
    // The digest of the word graph the game judged on.
    std::string dictionary_version;
    // Empty for a player without an account.
    std::string user_uuid;
    std::string signature;
    // In an answer: empty on success, otherwise an error text; absent is not a success.
    std::optional<std::string> error;

    static void JsonFields(auto& self, auto& field) {
        field("report_id", self.report_id);
        field("culture", self.culture);
        field("word", self.word);
        field("row_letters", self.row_letters);
        field("dictionary_version", self.dictionary_version);
        field("user_uuid", self.user_uuid);
        field("signature", self.signature);
        field("error", self.error);
    }

    // A new report of `word` refused on a row holding `rowLetters`, with a new id, signed.
    static WordReport Make(std::string culture, std::string rowLetters, std::string word,
                           std::string dictionaryVersion, std::string userUuid);
    // id-culture-word-row_letters, the score salt, then the dictionary version.
    std::string SignatureBeforeComputation() const;
    void CalculateSignature();
    // The request body: every member but the answer's error.
    std::string ToJson() const;
    // An answer read with exact member names; fails on a body that is not an object.
    static bool FromJson(std::string_view text, WordReport& out, std::string& error);

    // The reports waiting to be acknowledged, oldest first. A stored copy that cannot be read
    // is dropped with a warning.
    static std::vector<WordReport> Pending();
    static bool HasPending();
    // Keeps a report until Forget; the copy and the list change in one transaction.
    static bool Keep(const WordReport& report);
    static void Forget(std::string_view reportId);
    static std::string Key(std::string_view reportId);

    static constexpr std::string_view KEY_LIST = "WORD_REPORTS_TO_SEND";

private:
    static constexpr std::string_view KEY = "WORD_REPORT_";
};

}  // namespace quillrun
