#pragma once

#include "app/DefaultSearchPath.h"
#include "check/TitleCheckContext.h"
#include "script/Fragment.h"

#include <vector>

namespace KOLVO {

class Script;

// A localized text a script uses: Key(Table.loc), and where it is written.
struct TitleTextUse {
    TitleCheckContext::Place place;
    Fragment value;
};

// The texts of every value in a script: each fragment (at any depth) whose
// first child names a ".loc" table, as actions, attributes and message
// tables write them besides the text keys.
void CollectTextUses(Script& script, std::vector<TitleTextUse>& out);

// Looks every text up as the player would for each language the title
// offers: once as played without a language, and once for every folder
// found below the title's "Locale" folders, whose tables are searched
// first. A table that a language folder holds is checked for that
// language; one it lacks is the common table, checked once. A value on the
// stack of the title check, which outlives it.
class TitleTextCheck {
public:
    TitleTextCheck(TitleCheckContext& check, DefaultSearchPath::RootSource& roots, std::vector<Fragment> searchPath,
        std::vector<Fragment> locale);

    void Run(const std::vector<TitleTextUse>& uses);

private:
    RefPointer<DefaultSearchPath> SearchPathFor(const String& language);
    std::vector<String> Languages();

    TitleCheckContext& m_check;
    DefaultSearchPath::RootSource& m_roots;
    std::vector<Fragment> m_searchPath;
    std::vector<Fragment> m_locale;
};

} // namespace KOLVO
