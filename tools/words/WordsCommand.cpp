/*
 * Answers one question about the word lists per run. The arguments are first stripped of --seed,
 * then checked from left to right, and words are respelled as the lists are. Only after that is
 * the culture's list initialised and narrowed to the length, an order the queries rely on because
 * Words holds the chosen list as shared state. Answers go to one stream, and both misuse and
 * unanswerable questions to the other.
 */
#include "tools/words/WordsCommand.hpp"

#include <charconv>
#include <optional>
#include <ostream>

#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

// Kept free of line breaks because the misuse message puts it in brackets on its own single line.
constexpr const char* kUsage =
    "usage: quillrun-words --help | culture NAME | check CULTURE LENGTH WORD... | words CULTURE LENGTH PREFIX | "
    "next CULTURE LENGTH PREFIX... | suggest CULTURE LENGTH [PREFIX...] [--seed N]";

// The word lengths a level may have.
constexpr int kMinLength = 3;
// The help text spells out the range 3 to 10, so a change to either limit must be made there as
// well.
constexpr int kMaxLength = 10;

struct Misuse {
    std::string message;
};

// The whole text must be a number that fits the type: "7x", an empty string and an overflowing
// value give nothing. For an unsigned type a minus sign is refused too, so a seed of -1 does not
// wrap.
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

constexpr const char* kHelp =
    "quillrun-words: asks the game's word lists what a game would, after choosing CULTURE and\n"
    "narrowing to words of at most LENGTH (3 to 10) letters. Words and prefixes are read as the\n"
    "lists are written: accents folded, capitals (élève is ELEVE, Straße is STRASSE).\n"
    "\n"
    "commands:\n"
    "  culture NAME                               the supported culture chosen for NAME\n"
    "  check CULTURE LENGTH WORD...               WORD yes or WORD no, one line per word\n"
    "  words CULTURE LENGTH PREFIX                the words that continue PREFIX ('' for all)\n"
    "  next CULTURE LENGTH PREFIX...              the possible next letters of those rows\n"
    "  suggest CULTURE LENGTH [PREFIX...] [--seed N]\n"
    "                                             one suggested letter for the next card\n"
    "  --help                                     this text\n"
    "\n"
    "exit status: 0 answered, 1 the lists cannot answer, 2 misuse\n";

}  // namespace

int WordsCommand::Run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    auto misuse = [&](const std::string& message) {
        err << "quillrun-words: " << message << " (" << kUsage << ")\n";
        return 2;
    };
    // Holds the arguments without --seed and its value, so the option may stand anywhere and the
    // positions below do not shift. If it is repeated, the last seed counts.
    std::vector<std::string> args;
    std::optional<uint32_t> seed;
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] != "--seed") {
            args.push_back(argsIn[i]);
            continue;
        }
        if (i + 1 >= argsIn.size())
            return misuse("--seed needs a number");
        seed = ParseNumber<uint32_t>(argsIn[++i]);
        if (!seed)
            return misuse("--seed needs a number, not \"" + argsIn[i] + "\"");
    }
    if (args.empty())
        return misuse("no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kHelp;
        return 0;
    }

    if (command == "culture") {
        if (args.size() != 2 || args[1].empty())
            return misuse("culture takes one NAME");
        out << Words::GetSupportedCulture(args[1]) << '\n';
        return 0;
    }
    // Tested before the argument count, so a mistyped command is named as such and not reported as
    // lacking a culture.
    if (command != "check" && command != "words" && command != "next" && command != "suggest") {
        return misuse("unknown command \"" + command + "\"");
    }
    if (args.size() < 3)
        return misuse(command + " needs CULTURE and LENGTH");
    const auto length = ParseNumber<int>(args[2]);
    if (!length || *length < kMinLength || *length > kMaxLength) {
        return misuse("LENGTH must be a number from " + std::to_string(kMinLength) + " to " +
                      std::to_string(kMaxLength) + ", not \"" + args[2] + "\"");
    }
    if (args[1].empty() || !Words::IsKnownCulture(args[1]))
        return misuse("unknown culture \"" + args[1] + "\"");
    // Spelled as the lists are; a word with a character outside them is no word, and a
    // prefix with one is a mistake.
    const WordNormaliser normaliser;
    std::vector<std::string> rest;
    for (size_t i = 3; i < args.size(); ++i) {
        // An empty argument skips the normaliser and stays empty, since the empty prefix is valid
        // and stands for all words.
        auto spelled = args[i].empty() ? std::optional<std::string>("") : normaliser.Normalise(args[i]);
        if (!spelled && command != "check")
            return misuse("\"" + args[i] + "\" is not made of letters");
        // Only check gets here with a word that could not be respelled. It is kept as typed so
        // that its answer line can show it.
        rest.push_back(spelled ? *spelled : args[i]);
    }
    if ((command == "check" || command == "next") && rest.empty()) {
        return misuse(command + " needs at least one " + (command == "check" ? "WORD" : "PREFIX"));
    }
    if (command == "words" && rest.size() != 1)
        return misuse("words takes one PREFIX");
    if (seed && command != "suggest")
        return misuse("--seed is for suggest only");

    // Misuse has been ruled out by now, so from here a failure means the lists cannot answer,
    // which is status 1.
    if (!Words::Init(args[1])) {
        err << "quillrun-words: no word list for " << Words::GetSupportedCulture(args[1]) << '\n';
        return 1;
    }
    Words::LoadWords(*length);

    if (command == "check") {
        // Words kept as typed fail the normaliser again here and print "no" without being looked
        // up.
        for (const auto& word : rest)
            out << word << (normaliser.Normalise(word) && Words::IsValidWord(word) ? " yes" : " no") << '\n';
    } else if (command == "words") {
        for (std::string_view word : Words::GetPossibleWords(rest[0]))
            out << word << '\n';
    } else if (command == "next") {
        // A row that cannot continue has no letter.
        std::string line;
        // Letters are joined by single spaces: E, a row without a letter, then S prints "E S". If
        // no row has a letter, nothing goes to the output and the status is 1.
        for (char letter : Words::GetPossibleLetters(rest)) {
            if (letter == '\0')
                continue;
            line += line.empty() ? "" : " ";
            line += letter;
        }
        if (line.empty()) {
            err << "quillrun-words: no row can continue\n";
            return 1;
        }
        out << line << '\n';
    } else {
        // The seed has to be set before the suggestion is drawn, or it would have no effect on
        // this answer.
        if (seed)
            IEnumerableExtension::Seed(*seed);
        const auto letter = Words::GetLetterSuggestion(rest);
        if (!letter) {
            err << "quillrun-words: no row can continue\n";
            return 1;
        }
        out << *letter << '\n';
    }
    return 0;
}

}  // namespace quillrun::tools
