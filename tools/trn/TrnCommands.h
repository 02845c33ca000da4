/*
 * Declares the trn commands; main checks the number of arguments before calling them and returns
 * their result as the exit status.
 */
#pragma once

#include <string>
#include <vector>

namespace KOLVO::Trn {

// Exit codes of the tool.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

int Create(const std::string& archive, const std::string& folder);
int List(const std::string& archive, const std::string& inside, bool details);
int Extract(const std::string& archive, const std::string& folder, const std::vector<std::string>& selection);
int Verify(const std::string& archive);

} // namespace KOLVO::Trn
