#pragma once

#include "core/Containers.h"
#include "core/String.h"

namespace KOLVO {

// Splits a command line by the Windows rules: the program path ends at its
// closing quote when it begins with one, else at the first blank or tab;
// later arguments are separated by blanks or tabs, quotes group, 2n
// backslashes before a quote give n and toggle quoting, 2n+1 give n and a
// literal quote, a doubled quote inside a quoted run gives a literal quote
// and ends the run, and other backslashes are literal.
BasicArray<String> SplitCommandLine(const String& line);

// Splits arguments that follow no program, such as a launcher's "CmdLine".
BasicArray<String> SplitCommandArguments(const String& arguments);

// The start script such arguments name: the last one, with Windows
// separators turned to "/", when it is a relative name and no option; else
// empty.
String StartScriptArgument(const BasicArray<String>& arguments);

// Quotes one argument so that SplitCommandLine gives it back unchanged.
String QuoteCommandLineArgument(const String& argument);

} // namespace KOLVO
