/*
 * Turns the player's arguments into PlayerOptions and supplies the help text. ParsePlayerOptions
 * walks the arguments with one index that is shared with its value helper, stops at the first one
 * that is not an option, and expects that one to be the last. It only records choices and checks
 * their form; paths are stored as given, without looking at the disk. On failure the options met
 * so far stay set, so the caller must go by the result and not by the contents of options.
 */
#include "PlayerOptions.h"

#include <charconv>

namespace KOLVO {

namespace {

// Accepts plain decimal digits only: from_chars takes no blanks or plus sign, and no minus for an
// unsigned type. "12x" stops at the x, short of the end, and fails even though out already holds
// 12; a number past 64 bits fails through problem. Use out only when the result is true.
bool ParseCount(const std::string& text, uint64_t& out)
{
    if (text.empty())
        return false;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size();
}

} // namespace

// One literal joined from its lines, so each needs its own line break. The options named here are
// matched by hand in ParsePlayerOptions, and a change to one has to be made in both.
std::string PlayerUsage()
{
    return "Usage: player [OPTION]... START_SCRIPT\n"
           "       player [OPTION]... [--list | --add PATH]\n"
           "Plays the title whose start script is START_SCRIPT (usually Start.ini); a\n"
           "title's folder, a mounted disc or a disc image (.iso, .cue/.bin) stands for\n"
           "the start script it holds. Without one, opens the library of your titles:\n"
           "those played before, those added and those on mounted discs.\n"
           "\n"
           "Options (they come before the start script):\n"
           "  -h, --help          show this help and exit\n"
           "  -V, --version       show the version and exit\n"
           "  --check             check the title's scripts and files without playing it\n"
           "  -f, --fullscreen    play full screen, whatever the title asks\n"
           "  -w, --windowed      play in a window, whatever the title asks\n"
           "  --scale N           open the window N times the title's size (at most what the\n"
           "                      screen holds)\n"
           "  --filter F          scale the picture with nearest (the default) or linear\n"
           "  --integer-scale     scale by whole numbers only, letterboxed (the default with\n"
           "                      nearest); --no-integer-scale fills the window\n"
           "  --data-dir DIR      keep settings below DIR instead of the user's data folder\n"
           "  --disc DIR|IMAGE    use the folder or disc image as the title's disc\n"
           "  --list              print the title library, a title a line: name, tab, path\n"
           "  --add PATH          add the title at PATH (folder, disc, image) to the library\n"
           "  --trace             write the trace log (standard error and KTLTrace.txt)\n"
           "  --                  end the options, for a start script named like one\n"
           "\n"
           "For tests and recordings:\n"
           "  --headless          play with no window and no sound device\n"
           "  --fixed-clock       advance exactly 10 ms per frame, without waiting\n"
           "  --frames N          end after N frames, as a closed window would\n"
           "  --input FILE        replay timed input: a line per event, the frame number\n"
           "                      then move X Y, down X Y, up X Y, key KEY, char C or close;\n"
           "                      KEY is a code or a name, after any of ctrl+, alt+, shift+\n"
           "                      (as key ctrl+p, key ctrl+alt+plus, key alt+enter)\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --screenshots DIR   write a PNG of every frame whose picture changed\n"
           "  --audio-out FILE    also write the mixed sound to FILE as WAV; with\n"
           "                      --fixed-clock the frame clock drives the mix, with no\n"
           "                      sound device, so every run writes the same file\n"
           "  --media DIR         the library takes the folders in DIR for mounted discs\n"
           "\n"
           "While playing (the player takes these keys; the title never sees them):\n"
           "  Alt+Enter           full screen or back to the window\n"
           "  Alt+S               save a screenshot into your pictures folder\n"
           "  Ctrl+U              mute or unmute all sound\n"
           "  Ctrl+P              pause or resume the title: clock, timers, movies, sounds\n"
           "  Ctrl+Alt+Plus/Minus make the window one step larger or smaller\n"
           "The window's scale and full screen are remembered for each title in Player.ini\n"
           "beside its UserData.ini; options given here win over them.\n"
           "Exit status: 0 when the title ends normally, 1 when it cannot start or ends\n"
           "in failure, 2 for a bad command line.\n";
}

bool ParsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error)
{
    size_t i = 0;
    // Steps the shared index onto the value, and the loop's own increment then passes it. For
    // "--frames", "5", "Start.ini" the index goes from 0 to 1 here and to 2 in the loop, where the
    // script is found. The value is taken as it stands, even with a leading dash: "--add --list"
    // adds a title at the path "--list".
    auto value = [&](const std::string& option, std::string& out) {
        if (i + 1 >= arguments.size()) {
            error = "option " + option + " needs a value";
            return false;
        }
        out = arguments[++i];
        return true;
    };
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Anything that starts with a dash is an option, so a mistyped one
        // is named as such; "--" ends them for a title whose name does.
        if (a == "--") {
            // Moves past the "--" itself, so the index names the start script, or the end of the
            // arguments when nothing follows.
            ++i;
            break;
        }
        // A lone "-" and an empty argument are too short to be options and count as the start
        // script. The size test also guards the look at the first character.
        if (a.size() < 2 || a[0] != '-')
            break;
        std::string text;
        // Options are compared whole, so "--scale=2" is unknown; the value has to be the next
        // argument.
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--version" || a == "-V") {
            options.version = true;
        } else if (a == "--headless") {
            options.run.headless = true;
        } else if (a == "--fixed-clock") {
            options.run.fixedClock = true;
        } else if (a == "--check") {
            options.run.check = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--fullscreen" || a == "-f") {
            // Full screen and windowed write the same field, so the later one on the command line
            // wins; without either, the field keeps the default of RunSettings. The two integer
            // scale options work the same way.
            options.run.fullscreen = 1;
        } else if (a == "--windowed" || a == "-w") {
            options.run.fullscreen = 0;
        } else if (a == "--integer-scale") {
            options.run.integerScale = 1;
        } else if (a == "--no-integer-scale") {
            options.run.integerScale = 0;
        } else if (a == "--filter") {
            if (!value(a, text))
                return false;
            // Checked before the setting is written, so a misspelt filter is an error and does not
            // quietly become nearest.
            if (text != "nearest" && text != "linear") {
                error = "option --filter takes nearest or linear, not '" + text + "'";
                return false;
            }
            options.run.filter = text == "linear" ? 1 : 0;
        } else if (a == "--frames" || a == "--scale") {
            if (!value(a, text))
                return false;
            uint64_t count = 0;
            // Zero is refused here for both options, so a frame count or scale that gets stored is
            // at least 1.
            if (!ParseCount(text, count) || count == 0) {
                error = "option " + a + " needs a positive number, not '" + text + "'";
                return false;
            }
            // Has to come before the conversion to int below: 4294967297 would shrink to 1 in a
            // 32-bit int and pass for a proper scale.
            if (a == "--scale" && count > uint64_t(kLargestScale)) {
                error = "option --scale takes 1 to " + std::to_string(kLargestScale) + ", not '" + text + "'";
                return false;
            }
            if (a == "--frames")
                options.run.frames = count;
            else
                options.run.scale = int(count);
        } else if (a == "--data-dir") {
            if (!value(a, options.dataFolder))
                return false;
        } else if (a == "--list") {
            options.list = true;
        } else if (a == "--add") {
            if (!value(a, options.addPath))
                return false;
        } else if (a == "--media") {
            if (!value(a, options.mediaFolder))
                return false;
        } else if (a == "--disc") {
            if (!value(a, options.run.discFolder))
                return false;
        } else if (a == "--input") {
            if (!value(a, options.run.inputFile))
                return false;
        } else if (a == "--screenshot") {
            if (!value(a, options.run.screenshotFile))
                return false;
        } else if (a == "--screenshots") {
            if (!value(a, options.run.screenshotsFolder))
                return false;
        } else if (a == "--audio-out") {
            if (!value(a, options.run.audioOutFile))
                return false;
        } else {
            // Reached before help is acted on, so a mistyped option fails even when --help came
            // earlier.
            error = "unknown option " + a + " (see player --help)";
            return false;
        }
    }
    // Without a start script the title library opens.
    if (options.help || options.version || i >= arguments.size()) {
        if (options.run.check && !options.help && !options.version) {
            error = "--check needs a start script (see player --help)";
            return false;
        }
        return true;
    }
    // Catches options placed too late: "Start.ini --headless" stops at index 0 with two arguments
    // and names "--headless" in the message. That next argument exists, because the index is below
    // the size here and not the last one.
    if (i + 1 != arguments.size()) {
        error = "the start script must be the last argument, found '" + arguments[i + 1] + "' after it";
        return false;
    }
    options.startScript = arguments[i];
    return true;
}

} // namespace KOLVO
