/*
 * Turns the launcher's arguments into LauncherOptions in one pass from left to right and stops at
 * the first error with a one-line message. Fields are written as they are met, so a repeated
 * option keeps its last value, and a failed parse leaves the earlier ones set. Answers are split
 * and checked by a helper, while the rule that ties them to a headless run waits until the whole
 * line is read.
 */
#include "LauncherOptions.h"

namespace KOLVO {

namespace {

// Splits at the first "=", so a value may hold more of them: "lang=a=b" gives the key "lang" and
// the value "a=b". Both "lang" and "lang=" are refused.
bool ParseAnswer(const std::string& answer, LauncherOptions& options, std::string& error)
{
    auto equals = answer.find('=');
    std::string key = answer.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : answer.substr(equals + 1);
    if (equals == std::string::npos || value.empty()) {
        error = "--answer takes KEY=VALUE, as lang=DA or eula=accept";
        return false;
    }
    if (key == "lang") {
        // Not compared with the title's languages, which are not known while the command line is
        // parsed.
        options.languageAnswer = value;
        return true;
    }
    if (key == "eula") {
        if (value != "accept" && value != "decline") {
            error = "eula= takes accept or decline";
            return false;
        }
        options.agreementAnswer = value;
        return true;
    }
    error = "unknown answer '" + key + "' (lang or eula)";
    return false;
}

} // namespace

bool ParseLauncherOptions(const std::vector<std::string>& arguments, LauncherOptions& options, std::string& error)
{
    bool answered = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument whatever it looks like, so "--folder --headless" makes
        // "--headless" the folder. Advancing the captured i keeps the loop from reading the value
        // as an option; argument still refers to the option's own name for the message.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--answer") {
            std::string answer;
            // The order matters: value fills answer first, and when it fails ParseAnswer is
            // skipped, so its message is kept.
            if (!value(answer) || !ParseAnswer(answer, options, error))
                return false;
            answered = true;
        } else if (argument == "--data-dir") {
            if (!value(options.dataFolder))
                return false;
        } else if (argument == "--folder") {
            if (!value(options.titleFolder))
                return false;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on, so a wrong option after this one still fails the whole line.
            options.help = true;
        } else if (argument == "--version" || argument == "-V") {
            options.version = true;
        } else {
            error = "unknown option '" + argument + "' (see --help)";
            return false;
        }
    }
    // Tested after the loop so that "--answer" may stand before "--headless".
    if (answered && !options.headless) {
        error = "--answer is for --headless runs; with a display the dialogs ask";
        return false;
    }
    return true;
}

std::string LauncherUsage()
{
    return "Usage: launcher [OPTIONS]\n"
           "Starts a title: checks that it is not running, asks for the language, shows the\n"
           "licence agreement until it is accepted, checks the display and media libraries,\n"
           "and starts the player with the arguments Launcher/Launcher.ini gives in\n"
           "\"CmdLine\". Only this player is started (the one beside the launcher, else\n"
           "the first on PATH); \"Exe\" must name the title's Windows program (*.exe)\n"
           "or the player, and the player runs in the folder \"Exe\" lies in.\n"
           "\n"
           "Options:\n"
           "  --folder DIR        the title's folder, holding Launcher/ (default: the\n"
           "                      launcher's own folder)\n"
           "  --data-dir DIR      keep the user settings below DIR instead of\n"
           "                      $XDG_DATA_HOME (the started player uses it too)\n"
           "  --headless          no display: the dialogs take the answers below\n"
           "  --answer lang=CODE  choose the language CODE (as DA), or lang=cancel\n"
           "  --answer eula=accept|decline\n"
           "                      answer the licence agreement (unanswered: declined)\n"
           "  -h, --help, -V, --version\n"
           "\n"
           "Exit status: 0 the player was started or the user stopped; 1 a failure\n"
           "(described on standard error), or an answer naming a language the title\n"
           "lacks; 2 a wrong command line.\n";
}

} // namespace KOLVO
