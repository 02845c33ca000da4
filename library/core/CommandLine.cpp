/*
 * Turns command lines into argument lists and back. SplitCommandLine treats the program path apart
 * from the later arguments, and SplitCommandArguments reuses it by putting a dummy program in
 * front. QuoteCommandLineArgument is the inverse for one later argument, so a change to the
 * backslash or quote rules must be made on both sides.
 */
#include "core/CommandLine.h"

namespace KOLVO {

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

BasicArray<String> SplitCommandLine(const String& line)
{
    BasicArray<String> arguments;
    uint32_t n = line.Length();
    if (!n)
        return arguments;
    uint32_t i = 0;
    // Backslashes have no special meaning in the program path. Without a closing quote the whole
    // rest of the line is the path.
    if (line[0] == u'"') {
        uint32_t close = line.Find(u'"', 1);
        if (close == String::npos) {
            arguments.push_back(line.Substring(1));
            return arguments;
        }
        arguments.push_back(line.Substring(1, close - 1));
        i = close + 1;
    } else {
        while (i < n && !IsBlank(line[i]))
            ++i;
        arguments.push_back(line.Substring(0, i));
    }

    for (;;) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        String argument;
        bool quoted = false;
        while (i < n) {
            char16_t c = line[i];
            if (!quoted && IsBlank(c))
                break;
            if (c == u'\\') {
                uint32_t count = 0;
                while (i < n && line[i] == u'\\') {
                    ++count;
                    ++i;
                }
                // Three backslashes and a quote give one backslash and a literal quote. After an
                // even count the quote is left unread, for the quote branch below to handle on the
                // next pass.
                if (i < n && line[i] == u'"') {
                    argument.Append(count / 2, u'\\');
                    if (count % 2) {
                        argument.Append(u'"');
                        ++i;
                    }
                } else {
                    argument.Append(count, u'\\');
                }
                continue;
            }
            if (c == u'"') {
                // The line part "a""b c" yields a"b and then c: the doubled quote ends the run, so
                // the blank after b separates.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    argument.Append(u'"');
                    quoted = false;
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            argument.Append(c);
            ++i;
        }
        // Also reached with nothing gathered, so "" yields an empty argument.
        arguments.push_back(argument);
    }
    return arguments;
}

BasicArray<String> SplitCommandArguments(const String& arguments)
{
    // The "x " takes the program's place, so a leading quote follows the rules for later
    // arguments. It also guarantees a first element to erase, even for empty input.
    BasicArray<String> split = SplitCommandLine(String(u"x ") + arguments);
    split.erase(split.begin());
    return split;
}

String StartScriptArgument(const BasicArray<String>& arguments)
{
    if (arguments.empty())
        return String();
    String script = arguments.back();
    // Comes before the test below so that "\x" is refused like "/x", while "Data\Start" becomes
    // "Data/Start".
    script.ReplaceAll(u"\\", u"/");
    if (script.IsEmpty() || script[0] == u'/' || script[0] == u'-')
        return String();
    return script;
}

String QuoteCommandLineArgument(const String& argument)
{
    bool needs = argument.IsEmpty() || argument.FindFirstOf(String(u" \t\"")) != String::npos;
    if (!needs)
        return argument;
    String out(u"\"");
    // Backslashes are held back until the next character shows whether they must be doubled.
    uint32_t slashes = 0;
    for (uint32_t i = 0; i < argument.Length(); ++i) {
        char16_t c = argument[i];
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        if (c == u'"') {
            // One backslash before a quote becomes three: two for the backslash itself, one to
            // make the quote literal.
            out.Append(slashes * 2 + 1, u'\\');
            out.Append(u'"');
        } else {
            out.Append(slashes, u'\\');
            out.Append(c);
        }
        slashes = 0;
    }
    out.Append(slashes * 2, u'\\');
    out.Append(u'"');
    return out;
}

} // namespace KOLVO
