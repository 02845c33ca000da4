#pragma once

#include "core/Containers.h"
#include "core/String.h"
#include "core/StringArena.h"
#include "script/Fragment.h"
#include "storage/Path.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace KOLVO {

// A loaded script file: named sections of named keys whose values parse
// into fragments. Not an Object: owned by whoever loads it (in the player,
// the scripted application's table of scripts); it owns its sections and
// keys, and counts the messengers made from it without owning them.
class Script {
public:
    struct Key {
        String name;
        // The value's text after trimming; fragments refer into it.
        String value;
        // Empty until the value is parsed.
        BasicArray<Fragment> fragments;
    };

    // Names compare by code unit with A-Z folded to a-z, and nothing else folded.
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Key* a, const Key* b) const { return Compare(a->name, b->name); }
        bool operator()(const Key* a, const String& b) const { return Compare(a->name, b); }
        bool operator()(const String& a, const Key* b) const { return Compare(a, b->name); }
        static bool Compare(const String& a, const String& b)
        {
            const char16_t* x = a.Text();
            const char16_t* y = b.Text();
            uint32_t n = std::min(a.Length(), b.Length());
            for (uint32_t i = 0; i < n; ++i) {
                char16_t p = Fold(x[i]), q = Fold(y[i]);
                if (p != q)
                    return p < q;
            }
            return a.Length() < b.Length();
        }
        static char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
    };

    struct Section {
        // Keys are made in the script's arena, which outlives the section.
        Section(const String& name, Script& script)
            : name(name)
            , m_script(script)
        {
        }
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

        // A new key at the end; null when the name is empty.
        Key* AddKey(const String& keyName, const String& value);
        // The first key of that name in file order, or null.
        Key* FindKey(const String& keyName) const;
        // The keys of that name, in file order.
        std::pair<Key* const*, Key* const*> FindKeys(const String& keyName) const;

        String name;
        BasicArray<Key*> keys;

    private:
        // The keys ordered by name and, within a name, by file order;
        // sorted again on the first lookup after a key came out of order.
        const BasicArray<Key*>& Index() const;

        Script& m_script;
        mutable BasicArray<Key*> m_index;
        mutable bool m_sorted { true };
    };

    struct SectionLess {
        using is_transparent = void;
        bool operator()(const Section* a, const Section* b) const { return KeyLess::Compare(a->name, b->name); }
        bool operator()(const Section* a, const String& b) const { return KeyLess::Compare(a->name, b); }
        bool operator()(const String& a, const Section* b) const { return KeyLess::Compare(a, b->name); }
    };

    // Visits keys; returning false stops the walk.
    class KeyEnumerator {
    public:
        virtual ~KeyEnumerator() = default;
        virtual bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments);
    };

    Script() = default;
    virtual ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Reads the file through the storage tree and parses it as below; the
    // path is kept on success only.
    virtual bool Load(const Path& path, bool parseValues);

    // Replaces the script with the parsed file contents: UTF-16 after a
    // byte-order mark, else one unit per byte. With parseValues every value
    // is parsed now and a bad one fails the load. A failed load keeps what
    // was read before the failure.
    bool LoadFromMemory(const void* bytes, size_t size, bool parseValues);
    bool LoadFromText(const String& text, bool parseValues);

    // A new empty section at the end; null when the name exists.
    Section* AddSection(const String& name);
    Section* FindSection(const String& name) const;
    // The section of that name, added at the end when there is none.
    Section* FindOrAddSection(const String& name);
    // The fragments of the section's first key of that name, parsed on first
    // use; false when either is absent or the value does not parse.
    bool GetKey(const String& sectionName, const String& keyName, BasicArray<Fragment>*& fragments);
    // Every key of the section in file order, each parsed first; false when
    // the section is absent or a value does not parse.
    bool EnumerateKeys(const String& sectionName, KeyEnumerator& enumerator);
    // The keys of one name only, in file order.
    bool EnumerateKeys(const String& sectionName, const String& keyName, KeyEnumerator& enumerator);
    void Clear();

    const BasicList<Section*>& Sections() const { return m_sections; }
    // Where the script was last loaded from; empty before that.
    const Path& GetPath() const { return m_path; }
    // The line (from 1) at which the last load stopped on bad text; 0 when
    // it succeeded or failed for want of the file.
    uint32_t FailedLine() const { return m_failedLine; }

    // Messengers made from this script count themselves as its users.
    void AddUser() { ++m_users; }
    void RemoveUser()
    {
        if (m_users > 0)
            --m_users;
    }
    uint32_t UserCount() const { return m_users; }

    // Decodes a script file's bytes.
    static String DecodeBytes(const void* bytes, size_t size);

    // The arena of the script's sections, keys, names and values; made on
    // first use after each Clear.
    StringArena& Arena();

private:
    bool ParseKey(Key& key);
    Section* MakeSection(const String& name);

    Path m_path;
    uint32_t m_failedLine { 0 };
    // Sections, keys and the texts of their names and values are carved
    // from one arena, so that loading does not make allocations for each of
    // them and clearing gives them back at once; the lists and indexes point
    // into it. Texts handed out keep the arena's storage while they live.
    StringArena* m_arena { nullptr };
    BasicList<Section*> m_sections;
    // By name with A-Z folded: a section header costs one hash lookup.
    struct FoldedHash {
        size_t operator()(std::u16string_view name) const
        {
            size_t hash = 14695981039346656037ull;
            for (char16_t unit : name)
                hash = (hash ^ KeyLess::Fold(unit)) * 1099511628211ull;
            return hash;
        }
    };
    struct FoldedEqual {
        bool operator()(std::u16string_view a, std::u16string_view b) const
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (KeyLess::Fold(a[i]) != KeyLess::Fold(b[i]))
                    return false;
            return true;
        }
    };
    std::unordered_map<std::u16string_view, Section*, FoldedHash, FoldedEqual> m_index;
    uint32_t m_users { 0 };
};

} // namespace KOLVO
