#include "script/Script.h"

#include "storage/File.h"

#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KOLVO {

namespace {

bool IsBlank(char16_t c)
{
    return c == u'\t' || c == u'\v' || c == u'\f' || c == u' ';
}

bool IsLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool IsTrim(char16_t c)
{
    return IsBlank(c) || IsLineEnd(c);
}

// Reads the lines of a script text into a script.
class Loader {
public:
    Loader(Script& script, const String& text, bool parseValues)
        : m_script(script)
        , m_arena(script.Arena())
        , m_units(text.Text())
        , m_end(text.Length())
        , m_parseValues(parseValues)
    {
    }

    bool Run()
    {
        Script::Section* current = m_script.FindSection(String());
        if (!current)
            current = m_script.AddSection(String());
        uint32_t pos = 0;
        for (;;) {
            if (!SkipLines(pos, m_end))
                return Fail(m_unterminated);
            if (pos >= m_end)
                return true;
            if (m_units[pos] == u'[') {
                uint32_t close = pos + 1;
                while (close < m_end && !IsLineEnd(m_units[close]) && m_units[close] != u']')
                    ++close;
                if (close >= m_end)
                    return true;
                if (m_units[close] == u']') {
                    current = m_script.FindOrAddSection(Trimmed(pos + 1, close));
                }
                pos = LineEnd(close);
                continue;
            }
            uint32_t stop = pos;
            while (stop < m_end && !IsLineEnd(m_units[stop]) && m_units[stop] != u'=')
                ++stop;
            String name = Name(pos, stop);
            if (name.IsEmpty()) {
                // Nothing names this line's value: the line is passed over.
                pos = LineEnd(stop);
                continue;
            }
            Script::Key* key = current->AddKey(name, String());
            if (stop >= m_end)
                return true;
            pos = stop;
            if (m_units[stop] != u'=')
                continue;
            pos = stop + 1;
            if (!SkipValueStart(pos))
                return Fail(m_unterminated);
            uint32_t valueEnd = LineEnd(pos);
            key->value = Trimmed(pos, valueEnd);
            if (m_parseValues && !key->value.IsEmpty() && !ParseFragments(key->value, key->fragments))
                return Fail(pos);
            pos = valueEnd;
        }
    }

    // The line (from 1) where the text stopped parsing; 0 while it did not.
    uint32_t FailedLine() const { return m_failedLine; }

private:
    bool Fail(uint32_t at)
    {
        m_failedLine = 1;
        for (uint32_t i = 0; i < at && i < m_end; ++i) {
            if (m_units[i] == u'\n' || (m_units[i] == u'\r' && (i + 1 >= m_end || m_units[i + 1] != u'\n')))
                ++m_failedLine;
        }
        return false;
    }

    uint32_t LineEnd(uint32_t pos) const
    {
        while (pos < m_end && !IsLineEnd(m_units[pos]))
            ++pos;
        return pos;
    }

    // At a line comment or block comment: moves past it. False for a block
    // comment without its end before limit.
    enum class Comment { None, Skipped, Unterminated };
    Comment SkipComment(uint32_t& pos, uint32_t limit) const
    {
        if (pos >= limit)
            return Comment::None;
        char16_t c = m_units[pos];
        bool slash = c == u'/' && pos + 1 < limit;
        if (c == u';' || (slash && m_units[pos + 1] == u'/')) {
            while (pos < limit && !IsLineEnd(m_units[pos]))
                ++pos;
            return Comment::Skipped;
        }
        if (slash && m_units[pos + 1] == u'*') {
            std::u16string_view rest(m_units + pos + 2, limit - pos - 2);
            size_t close = rest.find(u"*/");
            if (close == std::u16string_view::npos) {
                m_unterminated = pos;
                pos = limit;
                return Comment::Unterminated;
            }
            pos += 2 + uint32_t(close) + 2;
            return Comment::Skipped;
        }
        return Comment::None;
    }

    // Skips blanks, line ends and comments; false at an unterminated block comment.
    bool SkipLines(uint32_t& pos, uint32_t limit) const
    {
        for (;;) {
            while (pos < limit && IsTrim(m_units[pos]))
                ++pos;
            switch (SkipComment(pos, limit)) {
            case Comment::None:
                return true;
            case Comment::Unterminated:
                return false;
            case Comment::Skipped:
                break;
            }
        }
    }

    // A value begins after blanks; a comment there also skips the lines
    // after it, so a value that is only a comment takes the next line.
    bool SkipValueStart(uint32_t& pos) const
    {
        while (pos < m_end && IsBlank(m_units[pos]))
            ++pos;
        switch (SkipComment(pos, m_end)) {
        case Comment::None:
            return true;
        case Comment::Unterminated:
            return false;
        case Comment::Skipped:
            return SkipLines(pos, m_end);
        }
        return true;
    }

    // Key names repeat from section to section; equal names share one text.
    String Name(uint32_t start, uint32_t end)
    {
        SkipLines(start, end);
        while (end > start && IsTrim(m_units[end - 1]))
            --end;
        std::u16string_view view(m_units + start, end - start);
        auto found = m_names.find(view);
        if (found != m_names.end())
            return found->second;
        String name = m_arena.Make(m_units + start, end - start);
        m_names.emplace(name.View(), name);
        return name;
    }

    String Trimmed(uint32_t start, uint32_t end) const
    {
        // Within a name or value an unterminated comment runs to its end.
        SkipLines(start, end);
        while (end > start && IsTrim(m_units[end - 1]))
            --end;
        return m_arena.Make(m_units + start, end - start);
    }

    Script& m_script;
    StringArena& m_arena;
    const char16_t* m_units;
    uint32_t m_end;
    bool m_parseValues;
    std::unordered_map<std::u16string_view, String> m_names;
    mutable uint32_t m_unterminated { 0 };
    uint32_t m_failedLine { 0 };
};

} // namespace

bool Script::KeyEnumerator::Key(const Script::Key&, const String&, BasicArray<Fragment>&)
{
    return true;
}

Script::Key* Script::Section::AddKey(const String& keyName, const String& value)
{
    if (keyName.IsEmpty())
        return nullptr;
    Key* key = new (m_script.Arena().Allocate(sizeof(Key))) Key { keyName, value, {} };
    if (keys.empty()) {
        // Sections hold a handful of keys: room for them at once.
        keys.reserve(8);
        m_index.reserve(8);
    }
    keys.push_back(key);
    if (!m_index.empty() && KeyLess()(key, m_index.back()))
        m_sorted = false;
    m_index.push_back(key);
    return key;
}

Script::Key* Script::Section::FindKey(const String& keyName) const
{
    auto [first, last] = FindKeys(keyName);
    return first == last ? nullptr : *first;
}

std::pair<Script::Key* const*, Script::Key* const*> Script::Section::FindKeys(const String& keyName) const
{
    const BasicArray<Key*>& index = Index();
    auto [first, last] = std::equal_range(index.begin(), index.end(), keyName, KeyLess());
    return { index.data() + (first - index.begin()), index.data() + (last - index.begin()) };
}

const BasicArray<Script::Key*>& Script::Section::Index() const
{
    if (!m_sorted) {
        std::stable_sort(m_index.begin(), m_index.end(), KeyLess());
        m_sorted = true;
    }
    return m_index;
}

Script::~Script()
{
    Clear();
}

StringArena& Script::Arena()
{
    if (!m_arena)
        m_arena = StringArena::Create();
    return *m_arena;
}

void Script::Clear()
{
    m_index.clear();
    for (Section* section : m_sections) {
        for (Key* key : section->keys)
            key->~Key();
        section->~Section();
    }
    m_sections.clear();
    if (m_arena)
        std::exchange(m_arena, nullptr)->Release();
}

Script::Section* Script::MakeSection(const String& name)
{
    return new (Arena().Allocate(sizeof(Section))) Section(name, *this);
}

Script::Section* Script::AddSection(const String& name)
{
    if (m_index.count(name.View()))
        return nullptr;
    return FindOrAddSection(name);
}

Script::Section* Script::FindOrAddSection(const String& name)
{
    auto found = m_index.find(name.View());
    if (found != m_index.end())
        return found->second;
    Section* section = MakeSection(name);
    m_sections.push_back(section);
    // The key views the section's own name, which lives as long as it.
    m_index.emplace(section->name.View(), section);
    return section;
}

Script::Section* Script::FindSection(const String& name) const
{
    auto found = m_index.find(name.View());
    return found == m_index.end() ? nullptr : found->second;
}

bool Script::ParseKey(Key& key)
{
    if (!key.fragments.empty() || key.value.IsEmpty())
        return true;
    // On the heap: the arena gives nothing back before the script goes, and
    // a value that fails is parsed again at every lookup.
    return ParseFragments(key.value, key.fragments);
}

bool Script::GetKey(const String& sectionName, const String& keyName, BasicArray<Fragment>*& fragments)
{
    Section* section = FindSection(sectionName);
    Key* key = section ? section->FindKey(keyName) : nullptr;
    if (!key || !ParseKey(*key))
        return false;
    fragments = &key->fragments;
    return true;
}

bool Script::EnumerateKeys(const String& sectionName, KeyEnumerator& enumerator)
{
    Section* section = FindSection(sectionName);
    if (!section)
        return false;
    // By position: an enumerator may add keys.
    for (size_t i = 0; i < section->keys.size(); ++i) {
        Key* key = section->keys[i];
        if (!ParseKey(*key))
            return false;
        if (!enumerator.Key(*key, key->value, key->fragments))
            break;
    }
    return true;
}

bool Script::EnumerateKeys(const String& sectionName, const String& keyName, KeyEnumerator& enumerator)
{
    Section* section = FindSection(sectionName);
    if (!section)
        return false;
    // The matching keys are taken first: an enumerator may add keys.
    auto [first, last] = section->FindKeys(keyName);
    BasicArray<Key*> matching(first, last);
    for (Key* key : matching) {
        if (!ParseKey(*key))
            return false;
        if (!enumerator.Key(*key, key->value, key->fragments))
            break;
    }
    return true;
}

String Script::DecodeBytes(const void* bytes, size_t size)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        bool bigEndian = data[0] == 0xFE;
        uint32_t count = uint32_t(size / 2 - 1);
        String text;
        text.Resize(count);
        char16_t* out = text.MutableText();
        const uint8_t* in = data + 2;
        for (uint32_t i = 0; i < count; ++i, in += 2)
            out[i] = bigEndian ? char16_t(in[0] << 8 | in[1]) : char16_t(in[1] << 8 | in[0]);
        return text;
    }
    return String(reinterpret_cast<const char*>(data), uint32_t(size));
}

bool Script::Load(const Path& path, bool parseValues)
{
    Clear();
    m_failedLine = 0;
    if (path.Text().IsEmpty() || !path.IsFile())
        return false;
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!file)
        return false;
    uint64_t size = file->GetSize();
    if (size > 0xFFFFFFF0u || !file->Seek(0))
        return false;
    std::vector<uint8_t> bytes(size);
    if (size > 0 && !file->Read(size, bytes.data(), nullptr))
        return false;
    file = nullptr;
    if (!LoadFromMemory(bytes.data(), bytes.size(), parseValues))
        return false;
    m_path = path;
    return true;
}

bool Script::LoadFromMemory(const void* bytes, size_t size, bool parseValues)
{
    if (size > 0xFFFFFFF0u)
        return false;
    return LoadFromText(DecodeBytes(bytes, size), parseValues);
}

bool Script::LoadFromText(const String& text, bool parseValues)
{
    Clear();
    Loader loader(*this, text, parseValues);
    FragmentArena::Scope scope(m_arena);
    bool loaded = loader.Run();
    m_failedLine = loader.FailedLine();
    return loaded;
}

} // namespace KOLVO
