#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/File.h"
#include "storage/Path.h"

namespace KOLVO {

// An INI-style settings file held in memory: sections of keys with one text
// value each, in the order first met, looked up ignoring A-Z case. Owned by
// its user as a plain value (movable, not copyable); it holds the lock file
// of a Load or Save that asked to keep the file, and a reference to the
// directory of the path it last used.
class Config {
public:
    struct Key {
        String name;
        String value;
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Key* a, const Key* b) const { return a->name.CompareNoCase(b->name) < 0; }
        bool operator()(const Key* a, const String& b) const { return a->name.CompareNoCase(b) < 0; }
        bool operator()(const String& a, const Key* b) const { return a.CompareNoCase(b->name) < 0; }
    };
    struct Section {
        String name;
        BasicList<Key> keys;
        BasicSet<Key*, KeyLess> index;

        Key* FindKey(const String& key);
        Key* AddKey(const String& key);
    };
    struct SectionLess {
        using is_transparent = void;
        bool operator()(const Section* a, const Section* b) const { return a->name.CompareNoCase(b->name) < 0; }
        bool operator()(const Section* a, const String& b) const { return a->name.CompareNoCase(b) < 0; }
        bool operator()(const String& a, const Section* b) const { return a.CompareNoCase(b->name) < 0; }
    };

    Config();
    Config(Config&&) noexcept = default;
    Config& operator=(Config&&) noexcept = default;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;
    virtual ~Config();

    // Reads and parses the whole file. Fails while a file is held, and when
    // the path does not name an existing file. With keepOpen the file stays
    // held (others can neither load nor save it) until this object goes.
    // Holding is a lock on the file "<name>.lock" beside it, which lasts
    // across the saves that replace the file.
    virtual bool Load(const Path& path, bool keepOpen);
    // Writes every section through SaveFile, so a crash never leaves half a
    // file. Fails, with Problem() saying why, when the file cannot be
    // written or another holds it; the old file is then as it was.
    virtual bool Save(const Path& path, bool keepOpen);

    bool GetValue(const String& section, const String& key, String& value) const;
    bool SetValue(const String& section, const String& key, const String& value);
    bool RemoveKey(const String& section, const String& key);
    Section* FindSection(const String& name);
    const Section* FindSection(const String& name) const;
    Section* AddSection(const String& name);
    const BasicList<Section>& Sections() const { return m_sections; }

    const Path& GetPath() const { return m_path; }
    // Why the last Save (or a Load that could not hold the file) failed, as
    // "No space left on device".
    const String& Problem() const { return m_problem; }
    // Whether the last Load or Save was refused because another holds the
    // file (worth waiting for, unlike other failures).
    bool HeldElsewhere() const { return m_heldElsewhere; }
    bool IsHeld() const { return bool(m_held); }
    // Drops every section, as a load does before parsing.
    void Clear();

    // The text of a loaded file, decoded by its byte-order mark.
    static String Decode(const uint8_t* bytes, size_t count);
    // Parses text into this object's sections (which are not cleared first).
    void Parse(const String& text);
    // The file's bytes as Save writes them.
    std::string Encode() const;

private:
    // Takes the file's lock (keepOpen), or checks that nobody holds it.
    bool Claim(const Path& path, bool keepOpen, RefPointer<File>& lock);

    BasicList<Section> m_sections;
    BasicSet<Section*, SectionLess> m_index;
    Path m_path;
    // The lock of a held file.
    RefPointer<File> m_held;
    String m_problem;
    bool m_heldElsewhere { false };
};

} // namespace KOLVO
