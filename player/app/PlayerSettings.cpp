/*
 * Fills run settings from a title's settings file and puts the user's window choices back under
 * the same keys. A field is read from the file only while it holds its unset value, 0 for the
 * scale and -1 for the others, so whatever sets fields with precedence must run first.
 */
#include "app/PlayerSettings.h"

#include "storage/Config.h"

namespace KOLVO {

namespace {

const String kScale(u"Scale");
const String kFullScreen(u"FullScreen");
const String kFilter(u"Filter");
const String kIntegerScale(u"IntegerScale");

// -1 when the value is neither yes nor no.
int YesNo(const Config& file, const String& key)
{
    String value;
    if (!file.GetValue(String(), key, value))
        return -1;
    value = value.Trimmed();
    if (value.EqualsNoCase(String(u"yes")) || value == String(u"1"))
        return 1;
    if (value.EqualsNoCase(String(u"no")) || value == String(u"0"))
        return 0;
    return -1;
}

} // namespace

WindowChoices& WindowChoices::Current()
{
    static WindowChoices choices;
    return choices;
}

void ApplyPlayerSettings(const Config& file, RunSettings& run)
{
    String value;
    if (run.scale == 0 && file.GetValue(String(), kScale, value)) {
        std::string text = value.Trimmed().ToUtf8();
        // At most two digits reach stoi, so it can't throw: "07" gives 7, "17" fails the range
        // test below, "+4" and "016" stop here.
        if (text.size() <= 2 && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
            int scale = std::stoi(text);
            if (scale >= 1 && scale <= kLargestScale)
                run.scale = scale;
        }
    }
    // Assigned unchecked, since a missing or unknown value gives -1 and leaves the field unset.
    if (run.fullscreen < 0)
        run.fullscreen = YesNo(file, kFullScreen);
    if (run.filter < 0 && file.GetValue(String(), kFilter, value)) {
        value = value.Trimmed();
        if (value.EqualsNoCase(String(u"nearest")))
            run.filter = 0;
        else if (value.EqualsNoCase(String(u"linear")))
            run.filter = 1;
    }
    if (run.integerScale < 0)
        run.integerScale = YesNo(file, kIntegerScale);
}

void StoreWindowChoices(const WindowChoices& choices, Config& file)
{
    if (choices.scale > 0) {
        String scale;
        scale.AppendInt(choices.scale);
        file.SetValue(String(), kScale, scale);
    }
    // Unlike the scale, 0 is a choice here: windowed, stored as "no".
    if (choices.fullscreen >= 0)
        file.SetValue(String(), kFullScreen, String(choices.fullscreen ? u"yes" : u"no"));
}

} // namespace KOLVO
