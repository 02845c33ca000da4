/*
 * Finds the texts that scripts take from tables and looks each one up, first on the common search
 * path and then on the path of each language. CollectTextUses gathers the uses script by script
 * into one list, and Run takes the finished list. The languages are not configured by name but
 * found as subfolders of the locale folders. A key that is missing from a table is reported at the
 * first place that uses it.
 */
#include "check/TitleCheckTexts.h"

#include "check/TitleCheckKeys.h"
#include "script/Script.h"
#include "storage/Descriptor.h"
#include "storage/Directory.h"
#include "storage/TextLocale.h"

#include <map>
#include <set>
#include <utility>

namespace KOLVO {

namespace {

// Start(Menu.loc) names a table; plain Start does not, nor does #Start(Menu.loc). The first test
// also makes it valid to read the first character and the first child below.
bool NamesATable(const Fragment& value)
{
    if (!value.HasChildren() || value.TextString().IsEmpty())
        return false;
    // References and placeholders are not texts, whatever follows them.
    char16_t first = value.TextString()[0];
    if (first == u'#' || first == u'$' || first == u'@' || first == u'%' || first == u'&')
        return false;
    return value.Children().front().TextString().EndsWithNoCase(String(u".loc"));
}

// Searches nested values to any depth, so Start(Menu.loc) is found inside another fragment's
// brackets too. A fragment that is itself a use is not searched further.
void CollectFrom(
    const BasicArray<Fragment>& fragments, const TitleCheckContext::Place& place, std::vector<TitleTextUse>& out)
{
    for (const Fragment& fragment : fragments) {
        if (NamesATable(fragment))
            out.push_back({ place, fragment });
        else
            CollectFrom(fragment.Children(), place, out);
    }
}

} // namespace

void CollectTextUses(Script& script, std::vector<TitleTextUse>& out)
{
    for (Script::Section* section : script.Sections())
        for (const TitleKeyValue& key : TitleKeysOf(script, section->name))
            CollectFrom(key.fragments, { &script, section->name, key.name, key.occurrence }, out);
}

TitleTextCheck::TitleTextCheck(TitleCheckContext& check, DefaultSearchPath::RootSource& roots,
    std::vector<Fragment> searchPath, std::vector<Fragment> locale)
    : m_check(check)
    , m_roots(roots)
    , m_searchPath(std::move(searchPath))
    , m_locale(std::move(locale))
{
}

// The folders the player adds for a language, after the search folders, as
// its start does.
RefPointer<DefaultSearchPath> TitleTextCheck::SearchPathFor(const String& language)
{
    RefPointer<DefaultSearchPath> path(new DefaultSearchPath(&m_roots));
    for (const Fragment& entry : m_searchPath)
        path->AddPath(entry);
    for (const Fragment& entry : m_locale)
        path->AddPath(DefaultSearchPath::LanguageFolder(entry, language));
    return path;
}

std::vector<String> TitleTextCheck::Languages()
{
    // Keyed by the lower-cased name: the same language under two locale folders is listed once, in
    // the spelling found first, and the result comes out sorted.
    std::map<String, String> found;
    for (const Fragment& entry : m_locale) {
        if (entry.IsEmpty() || !entry.HasChildren())
            continue;
        Path* root = m_roots.GetGroupRoot(entry.Children().front().TextString());
        if (!root)
            continue;
        // A copy, because Navigate moves the path it is called on and the group's root must stay
        // as it is.
        Path folder(*root);
        if (!folder.Navigate(entry.TextString()) || !folder.IsDirectory())
            continue;
        RefPointer<Directory> directory = folder.OpenDirectory(false);
        BasicSet<Descriptor> children;
        if (directory)
            directory->Enumerate(String(u"*"), children);
        for (const Descriptor& child : children)
            if (child.IsDirectory())
                found.emplace(TitleLower(child.name), child.name);
    }
    std::vector<String> languages;
    for (const auto& [lower, name] : found)
        languages.push_back(name);
    return languages;
}

void TitleTextCheck::Run(const std::vector<TitleTextUse>& uses)
{
    if (uses.empty())
        return;
    RefPointer<TextLocale> locale = GetTextLocale();
    RefPointer<DefaultSearchPath> common = SearchPathFor(String());
    std::vector<std::pair<String, RefPointer<DefaultSearchPath>>> languages;
    // The paths are built once here, so the folders are not listed again for each use.
    for (const String& language : Languages())
        languages.emplace_back(language, SearchPathFor(language));

    // Each table file and key is looked at once, however often it is used.
    std::set<std::pair<String, String>> seen;
    auto lookUp = [&](const TitleTextUse& use, const Path& table, const String& language) {
        String key = use.value.TextString();
        // Table path and key are compared without case. A key missing from one table but used on
        // ten screens gives one problem, while the same key in another language's table is looked
        // up separately.
        if (!seen.insert({ TitleLower(table.FullText(true)), TitleLower(key) }).second)
            return;
        String text;
        // Without a text locale nothing can be looked up, so nothing is reported as missing.
        if (!locale || locale->Lookup(table, key, text))
            return;
        String tableName = use.value.Children().front().TextString();
        m_check.Problem(use.place,
            use.place.key + u" names the text " + TitleQuoted(key) + u", which the table " + TitleQuoted(tableName)
                + (language.IsEmpty() ? String() : String(u" of the language ") + TitleQuoted(language))
                + u" does not hold");
    };
    for (const TitleTextUse& use : uses) {
        const Fragment& reference = use.value.Children().front();
        String tableName = reference.TextString();
        String searchPath;
        if (reference.HasChildren())
            searchPath = reference.Children().front().TextString();
        Path base;
        bool inCommon = searchPath.IsEmpty() && common->Find(tableName, base);
        if (inCommon)
            lookUp(use, base, String());
        // Remembers whether some language has the table, which only changes the wording of the
        // problem below.
        bool inSome = false;
        for (auto& [language, path] : languages) {
            Path own;
            if (!searchPath.IsEmpty() || !path->Find(tableName, own))
                continue;
            inSome = true;
            // Each language path also contains the common search folders, so it may find the very
            // file already looked up as base. Only a different file is a table of that language's
            // own.
            if (!inCommon || !own.FullText(true).EqualsNoCase(base.FullText(true)))
                lookUp(use, own, language);
        }
        // A table found only for some languages is still a problem, as the text is missing while
        // no language is chosen.
        if (!inCommon)
            m_check.Problem(use.place,
                use.place.key + u" names the text table " + TitleQuoted(tableName)
                    + u", which is not on the search path"
                    + (inSome ? String(u" when no language is chosen") : String()));
    }
    // The paths were made with a plain pointer to the root source. It is cleared here so that a
    // path still held elsewhere does not keep pointing to it.
    common->SetRootSource(nullptr);
    for (auto& [language, path] : languages)
        path->SetRootSource(nullptr);
}

} // namespace KOLVO
