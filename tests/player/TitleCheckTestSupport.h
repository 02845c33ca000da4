#pragma once

#include "check/TitleCheck.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace KOLVO::Testing {

// What the title check finds in the title whose Start.ini lies in the
// folder, as "file:line: text" with the files below the folder named
// relative to it.
inline std::vector<std::string> CheckedProblems(const TempFolder& title)
{
    TitleCheck check;
    check.Check(String::FromUtf8(title / "Start.ini"));
    std::vector<std::string> lines;
    for (TitleProblem problem : check.Problems()) {
        if (problem.file.compare(0, title.Path().size() + 1, title.Path() + "/") == 0)
            problem.file = problem.file.substr(title.Path().size() + 1);
        lines.push_back(FormatTitleProblem(problem));
    }
    return lines;
}

} // namespace KOLVO::Testing
