/*
 * Reads the keys of a game's section and notes values that contradict each other or name the wrong
 * thing. CheckGameKeys picks the rule by class name, and each rule reads its keys through
 * KeysNamed, which matches names without case. Where a key is missing, a default stands in, so a
 * limit can be broken by a key that is not written. A rule mostly goes on after a problem, so one
 * pass can note several.
 */
#include "check/TitleCheckGames.h"

#include "check/TitleCheckKeys.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <string>
#include <vector>

namespace KOLVO {

namespace {

String Number(uint32_t value)
{
    return String(std::to_string(value).c_str());
}

// The keys of that name, in file order.
std::vector<TitleKeyValue> KeysNamed(Script& script, const String& section, const char16_t* name)
{
    std::vector<TitleKeyValue> keys;
    for (TitleKeyValue& key : TitleKeysOf(script, section))
        if (key.name.EqualsNoCase(String(name)))
            keys.push_back(std::move(key));
    return keys;
}

// The first key's unsigned value, or the default.
uint32_t Unsigned(Script& script, const String& section, const char16_t* name, uint32_t otherwise)
{
    std::vector<TitleKeyValue> keys = KeysNamed(script, section, name);
    // The parameter is both the default and the place the value is read into. Later keys of the
    // same name are not looked at.
    if (!keys.empty())
        FragmentStream(keys.front().fragments).ReadUnsigned(otherwise);
    return otherwise;
}

TitleCheckContext::Place At(Script& script, const String& section, const char16_t* key)
{
    // Occurrence 0 is the first key of that name, the same one that Unsigned reads.
    return { &script, section, String(key), 0 };
}

// The section a messenger path ends in: ":Red", "^Red" and "Screen:Red"
// all name "Red".
String LastName(const String& path)
{
    std::u16string text(path.Text(), path.Length());
    // The last colon decides, so "A:B:Red" gives "Red". The caret is taken off afterwards, so
    // "Screen:^Red" gives "Red" as well.
    size_t colon = text.rfind(u':');
    if (colon != std::u16string::npos)
        text = text.substr(colon + 1);
    if (!text.empty() && text.front() == u'^')
        text = text.substr(1);
    return String(text.c_str());
}

// A named object's section in the game's script, or a problem.
bool NamesASection(TitleCheckContext& check, Script& script, const TitleCheckContext::Place& place, const String& name)
{
    if (name.IsEmpty()) {
        check.Problem(place, place.key + u" names nothing");
        return false;
    }
    // Only the end of the path is looked up, and only in this script; the objects before it are
    // not checked.
    if (!script.FindSection(LastName(name))) {
        check.Problem(place, place.key + u" names " + TitleQuoted(name) + u", which is not a section of this script");
        return false;
    }
    return true;
}

void CheckScramble(TitleCheckContext& check, Script& script, const String& section)
{
    uint32_t rows = Unsigned(script, section, u"Rows", 4);
    uint32_t columns = Unsigned(script, section, u"Columns", 4);
    if (rows < 2)
        check.Problem(At(script, section, u"Rows"), String(u"Rows must be at least 2"));
    if (columns < 2)
        check.Problem(At(script, section, u"Columns"), String(u"Columns must be at least 2"));
    // Positions count from 0: with the default of 4 columns, hx may be 0 to 3. With Columns at 0
    // even the default hx is noted, beside the problem of Columns itself.
    if (Unsigned(script, section, u"hx", 0) >= columns)
        check.Problem(At(script, section, u"hx"), String(u"hx must be below Columns (") + Number(columns) + u")");
    if (Unsigned(script, section, u"hy", 0) >= rows)
        check.Problem(At(script, section, u"hy"), String(u"hy must be below Rows (") + Number(rows) + u")");
    if (KeysNamed(script, section, u"Bitmap").empty())
        check.Problem({ &script, section, String(), 0 },
            String(u"the ScrambleGame ") + TitleQuoted(section) + u" has no Bitmap to cut into tiles");
}

void CheckSimonSays(TitleCheckContext& check, Script& script, const String& section)
{
    uint32_t length = Unsigned(script, section, u"Length", 4);
    uint32_t steps = Unsigned(script, section, u"Steps", 4);
    // Zero needs its own test, since no unsigned length is below it. With Steps 6 and no Length,
    // the default 4 is compared and the problem is noted at Length.
    if (steps == 0)
        check.Problem(At(script, section, u"Steps"), String(u"Steps must be at least 1"));
    else if (length < steps)
        check.Problem(At(script, section, u"Length"),
            String(u"Length (") + Number(length) + u") must be at least Steps (" + Number(steps) + u")");
    std::vector<TitleKeyValue> buttons = KeysNamed(script, section, u"Button");
    if (buttons.empty())
        check.Problem({ &script, section, String(), 0 },
            String(u"the SimonSaysGame ") + TitleQuoted(section) + u" names no Button, so it never starts");
    for (const TitleKeyValue& key : buttons) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        String name;
        FragmentStream(key.fragments).ReadString(name);
        if (!NamesASection(check, script, place, name))
            continue;
        // The class is read by the same last name that NamesASection has just found, so an empty
        // class here means a section without "Class", not a missing section.
        String className = TitleClassOf(script, LastName(name));
        if (!TitleIsButtonClass(className))
            check.Problem(place,
                String(u"Button names ") + TitleQuoted(name) + u", which is a "
                    + (className.IsEmpty() ? String(u"section without Class") : className) + u", not a button");
    }
}

void CheckPadlock(TitleCheckContext& check, Script& script, const String& section)
{
    // The number of positions of each pad, in file order; the values of Code are matched to it by
    // index.
    std::vector<uint32_t> positions;
    for (const TitleKeyValue& key : KeysNamed(script, section, u"Pad")) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        String name;
        uint32_t count = 0;
        FragmentStream(key.fragments).ReadString(name).ReadUnsigned(count);
        // The result is not needed: a pad with a bad name still takes its slot in the list.
        // Leaving it out would shift the later pads against their code values.
        NamesASection(check, script, place, name);
        if (count == 0)
            check.Problem(
                place, String(u"the Pad ") + TitleQuoted(name) + u" has no positions (their number follows the name)");
        positions.push_back(count);
    }
    std::vector<TitleKeyValue> codes = KeysNamed(script, section, u"Code");
    if (codes.empty())
        return;
    TitleCheckContext::Place place { &script, section, codes.front().name, 0 };
    // A reference into codes, which therefore has to stay alive and unchanged until the end of the
    // function.
    const BasicArray<Fragment>& code = codes.front().fragments;
    // Three values for two pads are noted once and not compared one by one, as the indexes below
    // rely on equal sizes.
    if (code.size() != positions.size()) {
        check.Problem(place,
            String(u"Code has ") + Number(uint32_t(code.size())) + u" values for " + Number(uint32_t(positions.size()))
                + u" pads and is ignored");
        return;
    }
    FragmentStream stream(code);
    for (size_t i = 0; i < positions.size(); ++i) {
        uint32_t value = 0;
        stream.ReadUnsigned(value);
        // A pad with 10 positions takes the values 0 to 9, so 10 is noted. A pad with none was
        // noted above and is passed over here. The problem numbers the pads from 0.
        if (positions[i] > 0 && value >= positions[i])
            check.Problem(place,
                String(u"the code of pad ") + Number(uint32_t(i)) + u" is " + Number(value) + u", beyond its "
                    + Number(positions[i]) + u" positions: the lock can never open");
    }
}

} // namespace

bool IsGameClass(const String& className)
{
    // These names have to stay the same as those in CheckGameKeys: a class listed here alone would
    // count as a game but have no key checked.
    return className == String(u"ScrambleGame") || className == String(u"SimonSaysGame")
        || className == String(u"PadlockGame");
}

void CheckGameKeys(TitleCheckContext& check, Script& script, const String& section, const String& className)
{
    if (className == String(u"ScrambleGame"))
        CheckScramble(check, script, section);
    else if (className == String(u"SimonSaysGame"))
        CheckSimonSays(check, script, section);
    else if (className == String(u"PadlockGame"))
        CheckPadlock(check, script, section);
}

} // namespace KOLVO
