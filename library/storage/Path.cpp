/*
 * Turns a base directory and a text into operations on the directory that holds the named entry.
 * Navigate and Up move the pair through the directory tree, starting from the storage root where
 * there is no base. The entry operations go through Locate, which opens the folders ahead of the
 * last name without creating them, and then pass that last name to the folder found. They hold the
 * storage lock over both steps, so that the folder found is still the right one when it is used.
 */
#include "storage/Path.h"

#include "storage/File.h"
#include "storage/RootDirectory.h"
#include "storage/StorageLock.h"

namespace KOLVO {

Path::Path() = default;

Path::Path(const String& text)
    : m_text(text)
{
}

Path::Path(Directory* base, const String& text)
    : m_text(text)
    , m_base(base)
{
}

// A null directory leaves the path empty; one without a parent leaves the base null and only the
// name as text.
Path::Path(Directory* directory)
{
    if (directory) {
        m_text = directory->Name();
        m_base = directory->GetParent();
    }
}

String Path::FullText(bool withBase) const
{
    if (!withBase || !m_base)
        return m_text;
    String text = m_base->GetName(true);
    // The slash goes in only between two non-empty halves: "a/b" and "c" give "a/b/c", while an
    // empty text gives "a/b" with no slash at the end.
    if (!text.IsEmpty() && !m_text.IsEmpty())
        text.Append(u'/');
    text.Append(m_text);
    return text;
}

namespace {

RefPointer<Directory> StartOf(const RefPointer<Directory>& base)
{
    if (base)
        return base;
    return RefPointer<Directory>(GetStorageRoot().Get());
}

// The directory that holds what the path names, and the name in it.
RefPointer<Directory> Locate(const RefPointer<Directory>& base, const String& text, String& leaf)
{
    if (!base)
        return nullptr;
    BasicArray<String> names = Directory::SplitPath(text);
    // A last name of "." or ".." names no entry inside a holding folder, so there is no leaf to
    // act on. For "a/b/c" the leaf becomes "c" and the folders "a" and "b" are opened from the
    // base.
    if (names.empty() || names.back() == String(u"..") || names.back() == String(u"."))
        return nullptr;
    leaf = names.back();
    names.pop_back();
    if (names.empty())
        return base;
    return base->OpenDirectory(names, false);
}

} // namespace

bool Path::Navigate(const String& text)
{
    StorageLockGuard guard;
    BasicArray<String> names = Directory::SplitPath(m_text);
    // The old text goes in front, so its last name now counts as a folder: text "a" navigated by
    // "b/c" gives the base "a/b" and the text "c".
    for (String& name : Directory::SplitPath(text))
        names.push_back(std::move(name));
    Directory::Normalize(names);
    RefPointer<Directory> start = StartOf(m_base);
    if (!start)
        return false;
    // Only the folders before the last name are opened. The last name itself is not looked up, so
    // a path can name an entry that is yet to be made.
    if (!names.empty() && names.back() != String(u"..")) {
        String last = names.back();
        names.pop_back();
        RefPointer<Directory> folder = names.empty() ? start : start->OpenDirectory(names, false);
        if (!folder)
            return false;
        m_base = folder;
        m_text = last;
        return true;
    }
    // Without a base, a walk that cancels out gives the empty path again, not the name of the
    // storage root.
    if (names.empty() && !m_base) {
        m_text.Clear();
        return true;
    }
    RefPointer<Directory> reached = start->OpenDirectory(names, false);
    if (!reached)
        return false;
    m_text = reached->Name();
    m_base = reached->GetParent();
    return true;
}

bool Path::Up()
{
    StorageLockGuard guard;
    if (!m_base) {
        if (m_text.IsEmpty())
            return false;
        m_text.Clear();
        return true;
    }
    // The local reference holds the old base while m_base is replaced by its parent. The old text
    // is dropped: base "a/b" with text "c" becomes base "a" with text "b".
    RefPointer<Directory> base = m_base;
    m_text = base->Name();
    m_base = base->GetParent();
    return true;
}

RefPointer<File> Path::OpenFile(uint8_t mode, bool create) const
{
    if (!m_base)
        return nullptr;
    return m_base->OpenFile(m_text, mode, create);
}

RefPointer<Directory> Path::OpenDirectory(bool create) const
{
    RefPointer<Directory> start = StartOf(m_base);
    if (!start)
        return nullptr;
    return start->OpenDirectory(m_text, create);
}

bool Path::IsFile() const
{
    return m_base && m_base->IsFile(m_text);
}

bool Path::IsDirectory() const
{
    // A path without a base is never a directory here, although OpenDirectory would look it up
    // from the storage root.
    return m_base && OpenDirectory(false);
}

bool Path::Exists() const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->Exists(leaf);
}

bool Path::MakeDirectory() const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->MakeDirectory(leaf);
}

bool Path::Remove(bool force) const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->Remove(leaf, force);
}

bool Path::GetAttributes(uint8_t& flags) const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->GetChildAttributes(leaf, flags);
}

bool Path::SetAttributes(uint8_t flags) const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->SetChildAttributes(leaf, flags);
}

bool Path::GetTimes(DirectoryElement::Times& times) const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->GetChildTimes(leaf, times);
}

bool Path::SetTimes(const DirectoryElement::Times& times) const
{
    StorageLockGuard guard;
    String leaf;
    RefPointer<Directory> folder = Locate(m_base, m_text, leaf);
    return folder && folder->SetChildTimes(leaf, times);
}

} // namespace KOLVO
