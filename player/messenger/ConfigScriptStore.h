#pragma once

#include "messenger/ScriptStore.h"

namespace KOLVO {

class Config;

// A script store over a settings file held in memory. Owned by whoever
// holds the Config, which it borrows and which must outlive it.
class ConfigScriptStore : public ScriptStore {
public:
    explicit ConfigScriptStore(Config* config = nullptr)
        : m_config(config)
    {
    }

    void SetConfig(Config* config) { m_config = config; }
    Config* GetConfig() const { return m_config; }

    bool GetValue(const String& section, const String& key, String& value) override;
    bool SetValue(const String& section, const String& key, const String& value) override;
    bool RemoveKey(const String& section, const String& key) override;

private:
    Config* m_config;
};

} // namespace KOLVO
