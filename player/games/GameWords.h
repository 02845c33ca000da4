#pragma once

#include "script/Fragment.h"

#include <string_view>

namespace KOLVO {

// Message and query names are matched by the keyword hash, so case counts.
inline bool IsGameWord(const Fragment& fragment, std::u16string_view word)
{
    return !fragment.IsQuoted() && fragment.Hash() == KeywordHash(word);
}

} // namespace KOLVO
