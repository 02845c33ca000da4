#pragma once

#include "core/String.h"

namespace KOLVO {

// One of the scripted application's key-value stores (user settings, shared
// settings, variables), addressed by section and key. Owned by the
// scripted application; the messengers borrow it for one action.
class ScriptStore {
public:
    virtual ~ScriptStore() = default;
    // False, with an empty value, when the entry is absent.
    virtual bool GetValue(const String& section, const String& key, String& value) = 0;
    // False when the store refuses the entry.
    virtual bool SetValue(const String& section, const String& key, const String& value) = 0;
    // False when the entry is absent.
    virtual bool RemoveKey(const String& section, const String& key) = 0;
};

} // namespace KOLVO
