/*
 * Keeps settings as sections of keys, turns them into text and back, and guards the file on disk
 * with a lock file beside it. Load claims the lock, reads the bytes and passes them through Decode
 * and Parse; Save runs Encode, claims the lock unless one is held already, and hands the bytes to
 * SaveFile. Sections and keys live in lists that keep their order, while sorted sets of pointers
 * into those lists serve the look-ups, so both must change together. Load and Save clear m_problem
 * first, because Claim judges success by it.
 */
#include "storage/Config.h"

#include "storage/SaveFile.h"

#include <cstdio>
#include <vector>

namespace KOLVO {

namespace {

bool IsLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Skips white space and comments from at; comments switch to multi-line
// mode, since they run to the end of their line.
uint32_t Skip(const String& text, uint32_t at, bool multiLine)
{
    uint32_t n = text.Length();
    for (;;) {
        while (at < n && (multiLine ? IsWhitespace(text[at]) : IsLineWhitespace(text[at])))
            ++at;
        if (at >= n)
            return n;
        char16_t c = text[at];
        // Comments are recognised where a token would start, so in "a=1 ; b" the value stays "1 ;
        // b". The tests against n keep the look-ahead inside the text. "rem" needs a space after
        // it, so "remote=1" is still a key.
        bool lineComment = c == u';' || (c == u'/' && at + 1 < n && text[at + 1] == u'/')
            || (at + 3 < n && FoldAscii(c) == u'r' && FoldAscii(text[at + 1]) == u'e' && FoldAscii(text[at + 2]) == u'm'
                && text[at + 3] == u' ');
        if (lineComment) {
            while (at < n && !IsLineEnd(text[at]))
                ++at;
            multiLine = true;
            continue;
        }
        if (c == u'/' && at + 1 < n && text[at + 1] == u'*') {
            uint32_t end = text.Find(String(u"*/"), at + 2);
            // A block comment with no end swallows the rest of the text.
            if (end == String::npos)
                return n;
            at = end + 2;
            multiLine = true;
            continue;
        }
        return at;
    }
}

// Skip also passes comments at the front, so a text that is nothing but a comment trims to
// nothing. At the back just white space is taken off.
String Trim(const String& text)
{
    uint32_t start = Skip(text, 0, true);
    uint32_t end = text.Length();
    while (end > start && IsWhitespace(text[end - 1]))
        --end;
    return text.Substring(start, end - start);
}

uint32_t LineEnd(const String& text, uint32_t at)
{
    while (at < text.Length() && !IsLineEnd(text[at]))
        ++at;
    return at;
}

// Names and values with white space at an edge are written in quotes (which
// reading keeps).
void AppendQuoted(String& out, const String& text)
{
    bool quote = !text.IsEmpty() && (IsWhitespace(text[0]) || IsWhitespace(text[text.Length() - 1]));
    if (quote)
        out.Append(u'"');
    out.Append(text);
    if (quote)
        out.Append(u'"');
}

} // namespace

Config::Key* Config::Section::FindKey(const String& key)
{
    auto found = index.find(key);
    return found == index.end() ? nullptr : *found;
}

// Returns the key already there under a name equal but for case, with its value and first spelling
// untouched. The set stores the address of the list's own element, so a new key must be in the
// list before it is indexed.
Config::Key* Config::Section::AddKey(const String& key)
{
    if (Key* existing = FindKey(key))
        return existing;
    keys.push_back(Key { key, String() });
    index.insert(&keys.back());
    return &keys.back();
}

Config::Config() = default;

Config::~Config() = default;

void Config::Clear()
{
    // The index points into the sections, so it is emptied before they go.
    m_index.clear();
    m_sections.clear();
}

Config::Section* Config::FindSection(const String& name)
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : *found;
}

const Config::Section* Config::FindSection(const String& name) const
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : *found;
}

// Returns null for a name already present, unlike AddKey, which hands back the existing entry. The
// section enters the list while still empty, so no key pointers have to follow it there.
Config::Section* Config::AddSection(const String& name)
{
    if (FindSection(name))
        return nullptr;
    m_sections.push_back(Section { name, {}, {} });
    m_index.insert(&m_sections.back());
    return &m_sections.back();
}

bool Config::GetValue(const String& section, const String& key, String& value) const
{
    // Cleared before the look-up, so a missing section or key leaves an empty text and not the
    // caller's old one.
    value.Clear();
    const Section* found = FindSection(section);
    if (!found)
        return false;
    auto entry = found->index.find(key);
    if (entry == found->index.end())
        return false;
    value = (*entry)->value;
    return true;
}

bool Config::SetValue(const String& section, const String& key, const String& value)
{
    Section* target = FindSection(section);
    // AddSection cannot return null here, since the look-up for the same name has just failed.
    if (!target)
        target = AddSection(section);
    target->AddKey(key)->value = value;
    return true;
}

bool Config::RemoveKey(const String& section, const String& key)
{
    Section* target = FindSection(section);
    if (!target)
        return false;
    Key* found = target->FindKey(key);
    if (!found)
        return false;
    // The set compares by the key's name, so the pointer must leave it while the key still exists.
    // The list is then searched by address, as the set knows no list position.
    target->index.erase(found);
    for (auto it = target->keys.begin(); it != target->keys.end(); ++it) {
        if (&*it == found) {
            target->keys.erase(it);
            break;
        }
    }
    return true;
}

// Two-byte units need a mark: FF FE puts the low byte first, FE FF the high byte, so FF FE 41 00
// gives the one unit 0x0041. Halving the count before taking off the mark drops an odd last byte:
// 7 bytes give 7 / 2 - 1 = 2 units.
String Config::Decode(const uint8_t* bytes, size_t count)
{
    if (count >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bool bigEndian = bytes[0] == 0xFE;
        size_t units = count / 2 - 1;
        String text;
        text.Resize(uint32_t(units));
        char16_t* out = text.MutableText();
        for (size_t i = 0; i < units; ++i) {
            const uint8_t* p = bytes + 2 + 2 * i;
            out[i] = bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
        }
        return text;
    }
    return String(reinterpret_cast<const char*>(bytes), uint32_t(count));
}

// Moves one position, at, through the text, past a header or a key line per turn. A section or key
// met again is reused, so a later value replaces an earlier one but keeps the first one's place in
// the order. For "width = 640" the name runs up to the "=" and is trimmed to "width"; the value
// then runs to the line end and gives "640".
void Config::Parse(const String& text)
{
    Section* current = FindSection(String());
    if (!current)
        current = AddSection(String());
    uint32_t n = text.Length();
    uint32_t at = 0;
    for (;;) {
        at = Skip(text, at, true);
        if (at >= n)
            return;
        if (text[at] == u'[') {
            // Looking for line ends too keeps an unclosed "[" from taking in later lines: such a
            // line is passed over and the current section stays. What follows the "]" on its line
            // is ignored.
            uint32_t close = text.FindFirstOf(String(u"]\r\n"), at + 1);
            if (close == String::npos)
                return;
            if (text[close] == u']') {
                String name = Trim(text.Substring(at + 1, close - at - 1));
                current = FindSection(name);
                if (!current)
                    current = AddSection(name);
            }
            at = LineEnd(text, close);
            continue;
        }
        uint32_t end = text.FindFirstOf(String(u"=\r\n"), at);
        if (end == String::npos)
            end = n;
        String name = Trim(text.Substring(at, end - at));
        if (name.IsEmpty()) {
            // A line that begins with "=" names no key; skip it.
            at = LineEnd(text, end);
            continue;
        }
        // A name without "=" still becomes a key: a new one has an empty value, one already there
        // keeps its own.
        Key* key = current->AddKey(name);
        at = end;
        if (at >= n)
            return;
        if (text[at] == u'=') {
            // Single-line mode, so that "a=" at the end of a line gets an empty value and does not
            // take in the next line.
            at = Skip(text, at + 1, false);
            uint32_t valueEnd = LineEnd(text, at);
            key->value = Trim(text.Substring(at, valueEnd - at));
            at = valueEnd;
        }
    }
}

std::string Config::Encode() const
{
    // Keys without a header belong to the unnamed section, so it goes first
    // wherever it was added.
    std::vector<const Section*> order;
    for (const Section& section : m_sections)
        if (section.name.IsEmpty())
            order.push_back(&section);
    for (const Section& section : m_sections)
        if (!section.name.IsEmpty())
            order.push_back(&section);
    String text;
    for (const Section* entry : order) {
        const Section& section = *entry;
        if (!section.name.IsEmpty()) {
            text.Append(u'[');
            AppendQuoted(text, section.name);
            text.Append(u"]\r\n");
        }
        for (const Key& key : section.keys) {
            AppendQuoted(text, key.name);
            text.Append(u'=');
            AppendQuoted(text, key.value);
            text.Append(u"\r\n");
        }
        text.Append(u"\r\n");
    }
    // A single unit of 128 or more turns the whole file into two-byte units behind an FF FE mark,
    // low byte first, as Decode reads them: U+00E9 becomes E9 00. Otherwise each unit is written
    // as one byte, with no mark.
    bool narrow = true;
    for (char16_t c : text.View())
        narrow = narrow && c < 128;
    std::string bytes;
    if (narrow) {
        bytes.reserve(text.Length());
        for (char16_t c : text.View())
            bytes.push_back(char(c));
        return bytes;
    }
    bytes.reserve(2 + 2 * size_t(text.Length()));
    bytes.push_back(char(0xFF));
    bytes.push_back(char(0xFE));
    for (char16_t c : text.View()) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

namespace {

// A held file is locked through a file of its own beside it: the file itself
// is replaced by every save, and a lock on a replaced file would guard
// nothing.
String LockName(const String& leaf)
{
    return leaf + u".lock";
}

bool LockedElsewhere(Directory& folder, const String& lockName)
{
    // Existing alone is not enough: the lock counts as held when its file is there but cannot be
    // opened for shared reading.
    return folder.IsChildFile(lockName) && !folder.OpenChildFile(lockName, kOpenRead | kOpenShareRead, false);
}

bool LockedElsewhere(const Path& path)
{
    String leaf;
    RefPointer<Directory> folder = FileFolder(path, leaf);
    return folder && LockedElsewhere(*folder, LockName(leaf));
}

// Null when the lock cannot be had; held says whether another has it.
RefPointer<File> TakeLock(const Path& path, bool& held)
{
    held = false;
    String leaf;
    RefPointer<Directory> folder = FileFolder(path, leaf);
    if (!folder)
        return nullptr;
    // No sharing flag is given here; the probe in LockedElsewhere relies on being refused while
    // this file is open.
    RefPointer<File> lock = folder->OpenChildFile(LockName(leaf), kOpenRead | kOpenWrite, true);
    if (!lock)
        held = LockedElsewhere(*folder, LockName(leaf));
    return lock;
}

} // namespace

// Success is read from m_problem being empty, so the caller must have cleared it. Without
// keepOpen, lock stays null: the holder is looked for at this moment and nothing is held
// afterwards.
bool Config::Claim(const Path& path, bool keepOpen, RefPointer<File>& lock)
{
    if (keepOpen)
        lock = TakeLock(path, m_heldElsewhere);
    else
        m_heldElsewhere = LockedElsewhere(path);
    if (m_heldElsewhere)
        m_problem = u"is held by another program";
    else if (keepOpen && !lock)
        m_problem = u"its lock file cannot be made";
    return m_problem.IsEmpty();
}

bool Config::Load(const Path& path, bool keepOpen)
{
    m_problem.Clear();
    m_heldElsewhere = false;
    // A refusal here leaves the sections as they were; once Clear has run, a failed load leaves no
    // settings behind.
    if (m_held)
        return false;
    Clear();
    if (path.Text().IsEmpty() || !path.Base() || !path.IsFile())
        return false;
    // The lock stays in a local until the file is read and parsed, so a return before that drops
    // it.
    RefPointer<File> lock;
    if (!Claim(path, keepOpen, lock))
        return false;
    AddSection(String());
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!file)
        return false;
    uint64_t size = file->GetSize();
    std::string bytes(size_t(size), '\0');
    if (size && !file->ReadAt(0, size, bytes.data(), nullptr))
        return false;
    Parse(Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    m_path = path;
    m_held = lock;
    return true;
}

bool Config::Save(const Path& path, bool keepOpen)
{
    m_problem.Clear();
    m_heldElsewhere = false;
    std::string bytes = Encode();
    RefPointer<File> lock = m_held;
    if (!lock) {
        // Another holder's changes are not replaced behind its back.
        if (!Claim(path, keepOpen, lock))
            return false;
    }
    if (!SaveFile(path, bytes.data(), bytes.size(), m_problem))
        return false;
    m_path = path;
    // A new lock is kept just when the save succeeded. Without keepOpen, a hold taken earlier
    // stays in place; saving does not release it.
    if (keepOpen)
        m_held = lock;
    return true;
}

} // namespace KOLVO
