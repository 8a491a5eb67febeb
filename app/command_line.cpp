/*
 * Turns the program's arguments into a CommandLine, builds the help text and picks the assets
 * folder. parse_command_line walks the arguments once: it splits off a "=value" part or takes the
 * next argument as the value, then stores the result in the matching field. The first bad option
 * ends the parse with a message. Nothing here reads the environment or ends the program; callers
 * pass the variable in and act on what is returned.
 */
#include "app/command_line.h"

#include <charconv>
#include <system_error>

namespace orbelune {

namespace {

// Keep this list in step with the branches of parse_command_line: those that read a value
// dereference it unchecked, relying on this answer to have filled it.
bool takes_value(std::string_view option) {
    return option == "--data-dir" || option == "--seed" || option == "--script" ||
           option == "--offscreen-size";
}

}  // namespace

std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args,
                                              std::string* error) {
    CommandLine out;
    // Returning nullopt from here lets each error be a single "return fail(...)", and the
    // half-filled `out` is dropped. A null `error` loses only the message.
    auto fail = [&](std::string message) -> std::optional<CommandLine> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> value;
        // Splits at the first '=', so "--data-dir=/a=b" gives "--data-dir" and "/a=b". Arguments
        // without the leading "--" stay whole.
        if (const size_t eq = option.find('='); option.starts_with("--") && eq != option.npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        if (takes_value(option)) {
            if (!value) {
                if (i + 1 >= args.size())
                    return fail("option " + std::string(option) + " needs a value");
                // Takes the next argument whatever it looks like: "--seed --help" makes "--help"
                // the seed, which the number check then refuses. Advancing i keeps the value from
                // being read as an option.
                value = args[++i];
            }
            // Catches both "--seed=" and a separate empty argument.
            if (value->empty())
                return fail("option " + std::string(option) + " needs a value");
        } else if (value) {
            // Refuses "--fullscreen=1". An unknown option written with "=" also ends here, before
            // the chain below could call it unknown.
            return fail("option " + std::string(option) + " takes no value");
        }

        if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--version") {
            out.version = true;
        } else if (option == "--fullscreen") {
            out.fullscreen = true;
        } else if (option == "--offscreen") {
            out.offscreen = true;
        } else if (option == "--offscreen-size") {
            const std::string_view v = *value;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // from_chars stops at the first character that isn't a digit, so the end must be
            // compared as well: "480px" parses as 480 but stops early and fails. A number too big
            // for int fails through ec, a negative one through the lower bound.
            auto whole = [](std::string_view part, int* n) {
                const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), *n);
                return ec == std::errc() && end == part.data() + part.size() && *n >= 1 &&
                       *n <= 8192;
            };
            // "960x1600" splits at index 3 into 960 and 1600. "960x" leaves an empty part, which
            // from_chars refuses, and "1x2x3" leaves "2x3", which stops before its end.
            if (x == v.npos || !whole(v.substr(0, x), &w) || !whole(v.substr(x + 1), &h))
                return fail("--offscreen-size wants WIDTHxHEIGHT in pixels (1 to 8192), not '" +
                            std::string(v) + "'");
            out.offscreen_width = w, out.offscreen_height = h;
        } else if (option == "--data-dir") {
            out.data_dir = std::filesystem::path(*value);
        } else if (option == "--script") {
            out.script = std::filesystem::path(*value);
        } else if (option == "--seed") {
            // Parsing as unsigned refuses a minus sign, and a value past 64 bits comes back as an
            // error instead of wrapping. Seed 0 is valid: the optional tells it apart from no
            // seed.
            uint64_t seed = 0;
            const auto [end, ec] =
                std::from_chars(value->data(), value->data() + value->size(), seed);
            if (ec != std::errc() || end != value->data() + value->size())
                return fail("--seed wants a whole number from 0 to 18446744073709551615, not '" +
                            std::string(*value) + "'");
            out.seed = seed;
        } else {
            // Unknown options consume no value, so i still points at the argument as it was typed.
            // Stray words that aren't options end here too.
            return fail("unknown option '" + std::string(args[i]) + "'");
        }
    }
    // Checked after the loop so that --script may come before or after --offscreen. Help and
    // version are let through because they need no script.
    if (out.offscreen && !out.script && !out.help && !out.version)
        return fail(
            "--offscreen needs --script: without a display nothing else can drive the game");
    return out;
}

// Option names and defaults are repeated here by hand, so a change to the parser or to the
// defaults in CommandLine needs the same change in this text.
std::string usage_text() {
    return "Usage: orbelune [options]\n"
           "A tap-to-pop puzzle game.\n"
           "\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "  --data-dir DIR     keep the progress in DIR (default: $ORBELUNE_DATA_DIR,\n"
           "                     $XDG_DATA_HOME/orbelune or ~/.local/share/orbelune)\n"
           "  --seed N           start the random pieces from seed N (default: a new one)\n"
           "  --fullscreen       start in full screen (F11 switches)\n"
           "  --script FILE      drive the game from FILE, one step a line, 1/60 s a frame:\n"
           "                       wait FRAMES         let FRAMES frames pass\n"
           "                       tap X Y             press and release at X Y\n"
           "                       press X Y           put the finger down at X Y\n"
           "                       move X Y            move the finger that is down\n"
           "                       release X Y         lift it\n"
           "                       drag X1 Y1 X2 Y2 N  press, move over N frames, release\n"
           "                       wheel N             N wheel notches (positive: away)\n"
           "                       key NAME|CODE       Escape, BackSpace, Back or a code\n"
           "                       shot FILE.png       save the screen\n"
           "                       quit                end the game\n"
           "                     (X Y in the 480 x 800 design area, origin bottom-left;\n"
           "                     key 6 is the back key); in a window it prints\n"
           "                     \"frame N WxH\" as each frame is shown\n"
           "  --offscreen        with --script: draw without any display, for screenshots\n"
           "  --offscreen-size WxH  the offscreen picture's size (default 480x800; 960x1600\n"
           "                     draws the pictures for twice the pixels)\n"
           "\n"
           "Assets come from $ORBELUNE_ASSETS when set, else from beside the program.\n"
           "The window's size and place are kept in $XDG_CONFIG_HOME/orbelune/window.conf.\n"
           "\n"
           "Mouse: your finger. Arrows or W A S D: move the focus; Enter or Space: press it.\n"
           "Gamepad: pad or left stick, A, and B for back. Escape or Backspace: back.\n"
           "F11: full screen.\n";
}

// Only the installed folder is tested for existence. The variable's folder and the source folder
// are returned as given, so a caller has to check the result itself.
std::filesystem::path find_assets(const std::filesystem::path& executable,
                                  const char* assets_variable,
                                  const std::filesystem::path& source_assets) {
    if (assets_variable && *assets_variable)
        return assets_variable;
    std::error_code ec;
    const std::filesystem::path dir = executable.parent_path();
    // For /usr/games/orbelune this is /usr/games/../share/games/orbelune/assets, normalized below
    // to /usr/share/games/orbelune/assets.
    const std::filesystem::path installed = dir / ".." / "share" / "games" / "orbelune" / "assets";
    // An empty executable path would make the folder relative to the current directory, hence the
    // first test. With `ec`, a file system error counts as "not a directory" instead of throwing.
    if (!executable.empty() && std::filesystem::is_directory(installed, ec))
        return installed.lexically_normal();
    return source_assets;
}

}  // namespace orbelune
