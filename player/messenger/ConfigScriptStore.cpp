/*
 * Passes script store calls on to the borrowed Config; with none set they return false, and
 * GetValue also clears the output, so the caller is not left with an old value.
 */
#include "messenger/ConfigScriptStore.h"

#include "storage/Config.h"

namespace KOLVO {

bool ConfigScriptStore::GetValue(const String& section, const String& key, String& value)
{
    if (!m_config) {
        value.Clear();
        return false;
    }
    return m_config->GetValue(section, key, value);
}

bool ConfigScriptStore::SetValue(const String& section, const String& key, const String& value)
{
    return m_config && m_config->SetValue(section, key, value);
}

bool ConfigScriptStore::RemoveKey(const String& section, const String& key)
{
    return m_config && m_config->RemoveKey(section, key);
}

} // namespace KOLVO
