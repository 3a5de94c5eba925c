/*
 * Turns an argument list into a CommandLineOptions, or into one error text at the first argument
 * it cannot accept. A single left-to-right pass compares each argument with the known options,
 * while two local helpers fetch and convert the value that follows and move the shared index past
 * it. Rules that involve two options wait until the pass is over, so the order on the line does
 * not matter to them. The usage text is written by hand beside the parser, and nothing in the code
 * ties the two together.
 */
#include "app/startup/CommandLine.hpp"

#include <charconv>

#include "app/navigation/GameStateNames.hpp"

namespace quillrun {

// The adjacent literals join into one string, so each line needs its own \n and its own padding to
// keep the columns straight. An option added, renamed or given other accepted values in
// ParseCommandLine has to be changed here by hand as well.
std::string CommandLineUsage() {
    return "usage: quillrun [--headless] [--frames N] [--data-dir DIR] [--scene NAME] [--screenshot FILE]\n"
           "                [--language CULTURE] [--states STATE,STATE...] [--realtime] [--settings FILE]\n"
           "                [--frame-stats] [--vsync on|off] [LINK]\n"
           "  --headless         run the fixed-step headless host instead of a window\n"
           "  --level N          select the level at catalogue index N, unlocked for this run only\n"
           "  --seed N           seed the shared random generator, so a run repeats\n"
           "  --autoplay         start the selected level and play it to its end through the\n"
           "                     pointer; prints \"result: WIN|GAME_OVER score=S target=T\"\n"
           "  --levels A-B       with --autoplay: play catalogue levels A to B in a row through\n"
           "                     the screens, one \"result: WIN|GAME_OVER level=N score=S target=T\n"
           "                     coins=C\" line per level\n"
           "  --input MODE       how --autoplay plays a card: drag (default), tap (the card, then\n"
           "                     its row) or keyboard (1-9, B, arrows and Space)\n"
           "  --record FILE      write the game's move log (JSON) to FILE when it ends\n"
           "  --frames N         stop after N frames counted from the main scene's load (exit 0),\n"
           "                     or at the first error-log line (exit 1)\n"
           "  --data-dir DIR     persistent data directory (default: $QUILLRUN_DATA_DIR, else\n"
           "                     $XDG_DATA_HOME/quillrun)\n"
           "  --scene NAME       load scene NAME instead of the start-up scene\n"
           "  --screenshot FILE  after the last of --frames, save the 1080x1920 canvas as PNG\n"
           "  --language CULTURE the device culture for the run (fr-FR, en-GB, pt-BR, ...)\n"
           "  --states LIST      once the main scene has loaded, reset the screens to these\n"
           "                     states (HOME, EULA, WARN_ALERT, ...)\n"
           "  --debug NAME=VALUE set a debug switch for the run (repeatable): EnableOriven,\n"
           "                     AllowEnterTournament, FreezeScore, InfiniteCards (true|false),\n"
           "                     OrivenWaitingTime (ms), ModifierBlackList (BOMB,TRASH,...); with\n"
           "                     --level and EnableOriven=true the level starts at once\n"
           "  --realtime         pace headless frames at 60 a second of wall-clock time, so the\n"
           "                     network is met as in a window\n"
           "  --settings FILE    deployment settings (hosts, salts); default $QUILLRUN_SETTINGS,\n"
           "                     else deploy/settings.json\n"
           "  LINK               a voucher link (https://HOST/quillrun/coupon/CODE or\n"
           "                     quillrun://HOST/quillrun/coupon/CODE); a game already running\n"
           "                     with the same data directory receives it and this one exits\n"
           "  --advert KIND      once the main scene has loaded, show a house advert: banner is\n"
           "                     always on; interstitial or video opens one over the screens\n"
           "  --frame-stats      at exit, print \"frame-stats: frames=N p50=X p99=Y max=Z\n"
           "                     present-p50=A present-p99=B\": the milliseconds of main-thread\n"
           "                     work per frame (vsync wait left out), then from one present to\n"
           "                     the next (headless: from one frame's end to the next)\n"
           "  --vsync on|off     the window waits for the display's refresh (on, the default) or\n"
           "                     presents each frame as soon as it is drawn (for measuring)\n"
           "  --text-size N      text size in percent for this run: 100, 125 or 150\n"
           "  --export FILE      write the player's progress to FILE and exit (0, or 1 with one line)\n"
           "  --tournament ID    with --autoplay: enter tournament ID through the lobby and its\n"
           "                     preview, play it to its end and wait for the score post; prints\n"
           "                     \"result: WIN|GAME_OVER tournament=ID score=S rank=R\" (rank 0\n"
           "                     when the post failed)\n"
           "  --player NAME      the account name --tournament creates when there is none\n"
           "                     (default autoplayer)\n"
           "  --claim ID         open the lobby, centre tournament ID's card and press its claim\n"
           "                     button when it offers one; the run goes on for --frames\n"
           "  --import FILE      replace the player's progress by FILE and exit; a damaged or newer\n"
           "                     document changes nothing (exit 1)\n";
}

// Arguments must come without the program name: the loop starts at index 0, where a bare word such
// as "quillrun" would fail as an unknown option. When an option is repeated the later value
// replaces the earlier one, except that --debug accumulates and a second link is refused.
engine::Result<CommandLineOptions> ParseCommandLine(const std::vector<std::string>& arguments) {
    using R = engine::Result<CommandLineOptions>;
    // Starts from the defaults in the struct. A failure returns only its message, so a half-filled
    // set of options never reaches the caller.
    CommandLineOptions options;
    // The index also moves inside the body, when value() consumes the next argument. For
    // {"--level", "7", "--headless"} the first round reads index 0, value() moves to 1, and the
    // loop's own step lands on "--headless".
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A reference to the element, not to the index, so it still names the option after value()
        // has advanced i; the --export and --import branch relies on this for its message and its
        // choice of field.
        const std::string& argument = arguments[i];
        // Takes the next argument as this option's value, or gives null and leaves i alone when
        // there is none. Call it once per option, since each successful call consumes an argument.
        auto value = [&]() -> const std::string* {
            // A following "--" word counts as the next option, so "--record --autoplay" is a
            // missing file name. A single dash passes, which lets "-5" reach the numeric test and
            // be reported with its text.
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
                return nullptr;
            return &arguments[++i];
        };
        // Returns the error message, or nullopt on success, so callers enter their if on failure.
        // The option name is passed in only for the message.
        auto number = [&](const char* option, auto& out) -> std::optional<std::string> {
            const std::string* text = value();
            // Has the same type as the caller's variable, which sets the range: int for --level,
            // 32-bit unsigned for --seed. Parsing into a local leaves the caller's variable
            // untouched on failure.
            std::remove_reference_t<decltype(out)> parsed{};
            if (!text)
                return std::string(option) + " needs a number";
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
            // from_chars stops quietly at the first character it cannot use, so "12x" parses as 12
            // with end on the x; comparing end with the end of the text rejects it. Overflow
            // arrives as an error code, as 4294967296 does for the seed, and "-5" read as an int
            // fails the sign test.
            if (error != std::errc{} || end != text->data() + text->size() || parsed < 0)
                return std::string(option) + " needs a number, not " + *text;
            out = parsed;
            return std::nullopt;
        };
        if (argument == "--level") {
            int level = 0;
            if (auto error = number("--level", level))
                return R::Fail(*error);
            options.level = level;
        } else if (argument == "--seed") {
            std::uint32_t seed = 0;
            if (auto error = number("--seed", seed))
                return R::Fail(*error);
            options.seed = seed;
        } else if (argument == "--tournament" || argument == "--claim") {
            // Both options take one tournament number and differ only in the optional that
            // receives it.
            int id = 0;
            if (auto error = number(argument == "--claim" ? "--claim" : "--tournament", id))
                return R::Fail(*error);
            (argument == "--claim" ? options.claim : options.tournament) = id;
        } else if (argument == "--player") {
            const std::string* text = value();
            if (!text)
                return R::Fail("--player needs a name");
            options.player = *text;
        } else if (argument == "--levels") {
            const std::string* text = value();
            // A missing value is treated like a missing dash, so the condition below fails on its
            // first test and never dereferences the null pointer.
            auto dash = text ? text->find('-') : std::string::npos;
            int first = -1, last = -1;
            // Accepts a part only if it is entirely a non-negative whole number. With "3-7" the
            // dash is at 1 and the parts are "3" and "7"; "-3-7" gives an empty first part, and
            // "3--7" gives "-7", which the sign test refuses.
            auto whole = [](std::string_view part, int& out) {
                auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
                return !part.empty() && error == std::errc{} && end == part.data() + part.size() && out >= 0;
            };
            // The first dash splits the range. Equal ends pass, so "4-4" is a run of one level,
            // while "7-3" fails on last < first.
            if (dash == std::string::npos || !whole(std::string_view(*text).substr(0, dash), first) ||
                !whole(std::string_view(*text).substr(dash + 1), last) || last < first)
                return R::Fail("--levels needs a range A-B of catalogue indices with A <= B");
            options.levels = std::pair{first, last};
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--debug") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--debug needs NAME=VALUE");
            // Kept as given and in order; beyond refusing empty text, nothing is interpreted here.
            options.debug.push_back(*text);
        } else if (argument == "--realtime") {
            options.realtime = true;
        } else if (argument == "--settings") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--settings needs a file");
            // A link is the one argument recognised without an option in front of it. Only the
            // scheme is tested here, not the host or the path.
            options.settings = *text;
        } else if (!argument.starts_with("-") &&
                   (argument.starts_with("https://") || argument.starts_with("quillrun://"))) {
            // A second link is an error even if it equals the first, rather than replacing it as a
            // repeated option would.
            if (!options.link.empty())
                return R::Fail("only one link may be given");
            options.link = argument;
        } else if (argument == "--record") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--record needs a file");
            options.record = *text;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frame-stats") {
            options.frameStats = true;
        } else if (argument == "--help" || argument == "-h") {
            // Only sets the flag: parsing goes on, so a bad argument later on the line still
            // returns an error instead of the options.
            options.help = true;
        } else if (argument == "--frames") {
            const std::string* text = value();
            if (!text)
                return R::Fail("--frames needs a number of frames");
            std::uint64_t frames = 0;
            // Parsed as 64-bit unsigned, where from_chars takes no minus sign, so "-1" fails as
            // not a number; 0 is accepted.
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), frames);
            if (error != std::errc{} || end != text->data() + text->size())
                return R::Fail("--frames needs a number of frames, not " + *text);
            options.frames = frames;
        } else if (argument == "--data-dir") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--data-dir needs a directory");
            options.dataDir = *text;
        } else if (argument == "--scene") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--scene needs a scene name");
            options.scene = *text;
        } else if (argument == "--screenshot") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--screenshot needs a file name");
            options.screenshot = *text;
        } else if (argument == "--language") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--language needs a culture name such as fr-FR");
            options.language = *text;
        } else if (argument == "--states") {
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail("--states needs a list of states such as HOME,EULA");
            auto states = ParseGameStates(*text);
            // The parser's error already names the unknown state, so only the option is put in
            // front of it.
            if (!states)
                return R::Fail("--states: " + states.Error());
            options.states = std::move(states).Value();
        } else if (argument == "--advert") {
            const std::string* text = value();
            // The null test has to come first, as the comparisons dereference the pointer; --vsync
            // and --input follow the same pattern.
            if (!text || (*text != "interstitial" && *text != "video"))
                return R::Fail("--advert needs interstitial or video");
            options.advert = *text;
        } else if (argument == "--text-size") {
            int percent = 0;
            if (auto error = number("--text-size", percent))
                return R::Fail(*error);
            // The helper has already refused text that is not a number; this refuses numbers
            // outside the three sizes, such as 110.
            if (percent != 100 && percent != 125 && percent != 150)
                return R::Fail("--text-size needs 100, 125 or 150");
            options.textSize = percent;
        } else if (argument == "--vsync") {
            const std::string* text = value();
            if (!text || (*text != "on" && *text != "off"))
                return R::Fail("--vsync needs on or off");
            options.vsync = *text == "on";
        } else if (argument == "--input") {
            const std::string* text = value();
            if (!text || (*text != "drag" && *text != "tap" && *text != "keyboard"))
                return R::Fail("--input needs drag, tap or keyboard");
            options.input = *text;
        } else if (argument == "--export" || argument == "--import") {
            // One branch serves both directions: the message is built from the option itself, and
            // the assignment picks the matching field.
            const std::string* text = value();
            if (!text || text->empty())
                return R::Fail(argument + " needs a file name");
            (argument == "--export" ? options.exportFile : options.importFile) = *text;
        } else {
            // Also catches stray words, including a value after an option that takes none:
            // "--headless 5" fails on "5".
            return R::Fail("unknown option " + argument);
        }
    }
    // These tests ask whether an optional holds a value, not what the value is, so tournament 0
    // counts as given.
    if (options.tournament && !options.autoplay)
        return R::Fail("--tournament needs --autoplay");
    if (options.tournament && options.claim)
        return R::Fail("--tournament and --claim cannot be given together");
    // Empty means not given here, which holds because the branch above refuses an empty file name.
    if (!options.exportFile.empty() && !options.importFile.empty())
        return R::Fail("--export and --import cannot be given together");
    return options;
}

}  // namespace quillrun
