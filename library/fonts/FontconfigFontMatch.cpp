/*
 * Asks fontconfig for the installed font file that best fits a request. MatchFontFile builds the
 * request from a face name, style and character set, MatchFontName parses it from a fontconfig
 * name, and both leave the search to MatchPattern. That also decides whether bold or italic must
 * be imitated. One mutex covers matching and reloading, so the configuration cannot be torn down
 * during a match.
 */
#include "fonts/FontconfigFontMatch.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace KOLVO {

namespace {

constexpr uint32_t kFaceNameLimit = 31;

std::mutex& MatchLock()
{
    static std::mutex lock;
    return lock;
}

// Takes the pattern; the caller holds the lock.
bool MatchPattern(FcPattern* pattern, bool bold, bool italic, FontFileMatch& out)
{
    // Fontconfig expects both substitutions before FcFontMatch: the configuration's rules first,
    // then defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        // The string belongs to match, which is destroyed below, so it is copied into out.
        out.file = reinterpret_cast<const char*>(file);
        int index = 0;
        out.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        FcBool embolden = FcFalse;
        bool configured = FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch;
        out.embolden = configured && embolden;
        // An embolden value from the configuration wins, even a false one. Without it, bold is
        // imitated only for weights up to medium: a regular face is emboldened, a semibold one is
        // left alone.
        int weight = FC_WEIGHT_REGULAR;
        if (!configured && bold && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch
            && weight <= FC_WEIGHT_MEDIUM)
            out.embolden = true;
        FcMatrix* matrix = nullptr;
        out.transformed = false;
        out.xx = out.yy = 1;
        out.xy = out.yx = 0;
        // An identity matrix changes nothing and counts as no matrix, which leaves the slant below
        // possible.
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix
            && (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1)) {
            out.transformed = true;
            out.xx = matrix->xx;
            out.xy = matrix->xy;
            out.yx = matrix->yx;
            out.yy = matrix->yy;
        }
        // Only an upright face without a configured matrix is slanted. With a shear of 0.2, a
        // point 10 units above the baseline moves 2 to the right.
        int slant = FC_SLANT_ROMAN;
        if (!out.transformed && italic && FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch
            && slant == FC_SLANT_ROMAN) {
            out.transformed = true;
            out.xy = kSyntheticItalicShear;
        }
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

const char* CharacterSetLanguage(uint32_t characterSet)
{
    switch (characterSet) {
    case 128:
        return "ja";
    case 129:
    case 130:
        return "ko";
    case 134:
        return "zh-cn";
    case 136:
        return "zh-tw";
    case 161:
        return "el";
    case 162:
        return "tr";
    case 163:
        return "vi";
    case 177:
        return "he";
    case 178:
        return "ar";
    case 186:
        return "lt";
    case 204:
        return "ru";
    case 222:
        return "th";
    case 238:
        return "cs";
    default:
        return "";
    }
}

void ReloadFontConfiguration()
{
    std::lock_guard<std::mutex> guard(MatchLock());
    // Everything is let go; the next match starts fontconfig afresh.
    FcFini();
}

bool MatchFontFile(const String& faceName, bool bold, bool italic, uint32_t characterSet, FontFileMatch& out)
{
    std::lock_guard<std::mutex> guard(MatchLock());
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    // A name of 40 characters is searched by its first 31.
    String face = faceName.Length() > kFaceNameLimit ? faceName.Substring(0, kFaceNameLimit) : faceName;
    std::string family = face.IsEmpty() ? std::string("sans-serif") : face.ToUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    const char* language = CharacterSetLanguage(characterSet);
    // An unlisted character set gives "", and the request then names no language.
    if (*language)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    return MatchPattern(pattern, bold, italic, out);
}

bool MatchFontName(const std::string& name, FontFileMatch& out)
{
    std::lock_guard<std::mutex> guard(MatchLock());
    if (!FcInit())
        return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern)
        return false;
    // No style is passed, so only the configuration itself can ask for emboldening or a matrix.
    return MatchPattern(pattern, false, false, out);
}

} // namespace KOLVO
