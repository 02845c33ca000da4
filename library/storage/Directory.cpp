/*
 * Gives storage folders their common behaviour: path walking, copying and the cache of live
 * children. Child operations that depend on the kind of storage answer here with failure or
 * nothing, for subclasses to override; the walks and Copy are built on them. OpenFile and IsFile
 * split a path and hand the folder part to OpenDirectory. The storage lock guards the cache, and
 * as these methods take it while calling one another, a thread must be able to hold it more than
 * once.
 */
#include "storage/Directory.h"

#include "core/ObjectFactory.h"
#include "storage/File.h"
#include "storage/StorageLock.h"

#include <algorithm>
#include <vector>

namespace KOLVO {

Directory::OpenArgs::OpenArgs(Directory* baseDirectory, const BasicArray<String>& names, bool wantWritable)
    : base(baseDirectory)
    , components(names)
    , writable(wantWritable)
{
}

Directory::OpenArgs::~OpenArgs() = default;

// The cache holds plain pointers and does not keep a child alive, so FinalRelease has to take the
// entry out before the object goes.
Directory::Directory(const String& name, Directory* parent)
    : DirectoryElement(name, parent)
{
    if (parent) {
        StorageLockGuard guard;
        // A second object for a name already cached stays out of the cache.
        parent->m_children.emplace(name, this);
    }
}

Directory::~Directory() = default;

void Directory::FinalRelease()
{
    StorageLockGuard guard;
    if (!m_parent)
        return;
    auto found = m_parent->m_children.find(m_name);
    // The entry may belong to another object of the same name, which the constructor left in
    // place; erasing it would drop a live directory from the cache.
    if (found != m_parent->m_children.end() && found->second == this)
        m_parent->m_children.erase(found);
}

RefPointer<Directory> Directory::CreateChild(const String&)
{
    return nullptr;
}

bool Directory::MakeDirectory(const String&)
{
    return false;
}

RefPointer<File> Directory::OpenChildFile(const String&, uint8_t, bool)
{
    return nullptr;
}

bool Directory::ReplaceChildFile(const String& name, const void* bytes, uint64_t count, String& reason)
{
    RefPointer<File> file = OpenChildFile(name, kOpenRead | kOpenWrite, true);
    if (!file) {
        reason = u"cannot be opened for writing";
        return false;
    }
    // The size is set after the write to cut off what an older, longer file held: 40 bytes written
    // over 100 leave 40.
    if (!file->WriteAt(0, count, bytes, nullptr) || !file->SetSize(count)) {
        reason = u"cannot be written";
        return false;
    }
    return true;
}

bool Directory::Remove(const String&, bool)
{
    return false;
}

bool Directory::Rename(const String& name, const String& newName)
{
    return Move(name, *this, newName, false);
}

bool Directory::Move(const String& name, Directory& target, const String& targetName, bool overwrite)
{
    if (!Copy(name, target, targetName, overwrite))
        return false;
    // Reached once the copy has succeeded as a whole, so a failure part way leaves the source in
    // place.
    return Remove(name, true);
}

namespace {

bool IsSingleName(const String& name)
{
    return !name.IsEmpty() && name != String(u".") && name != String(u"..") && name.Find(u'/') == String::npos;
}

constexpr uint64_t kFileCopyBlock = 1048576;

} // namespace

bool Directory::Copy(const String& name, Directory& target, const String& targetName, bool overwrite)
{
    StorageLockGuard guard;
    if (!IsSingleName(name) || !IsSingleName(targetName))
        return false;
    BasicArray<String> sourceNames { name };
    // A name the factories can mount opens here too, so an archive is copied as a folder of its
    // entries.
    if (RefPointer<Directory> source = OpenDirectory(sourceNames, false)) {
        BasicArray<String> targetNames { targetName };
        // A target folder that exists is opened and merged into. The search up the parents starts
        // with the copy itself, so copying a folder onto itself is refused too.
        RefPointer<Directory> copy = target.OpenDirectory(targetNames, true);
        if (!copy)
            return false;
        // A folder copied into itself would grow while it is listed.
        for (RefPointer<Directory> up = copy; up; up = up->GetParent())
            if (up == source)
                return false;
        BasicSet<Descriptor> entries;
        source->Enumerate(u"*", entries);
        for (const Descriptor& entry : entries)
            if (!source->Copy(entry.name, *copy, entry.name, overwrite))
                return false;
    } else {
        if (!IsChildFile(name))
            return false;
        if (!overwrite && target.IsChildFile(targetName))
            return false;
        RefPointer<File> from = OpenChildFile(name, kOpenRead | kOpenShareRead, false);
        if (!from)
            return false;
        RefPointer<File> to = target.OpenChildFile(targetName, kOpenRead | kOpenWrite | kOpenShareRead, true);
        if (!to)
            return false;
        uint64_t size = from->GetSize();
        // Setting the size first also shortens an older, longer target. With a size of 0 the
        // buffer is empty and the loop does not run.
        if (!to->SetSize(size))
            return false;
        // One block bounds the memory used: a file of 2.5 MiB goes over as 1, 1 and 0.5 MiB.
        std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(size, kFileCopyBlock)));
        for (uint64_t at = 0; at < size;) {
            uint64_t count = std::min<uint64_t>(size - at, kFileCopyBlock);
            if (!from->ReadAt(at, count, buffer.data(), nullptr) || !to->WriteAt(at, count, buffer.data(), nullptr))
                return false;
            at += count;
        }
    }
    // Done last, because writing the content changes the times. Failing to read or set them goes
    // unreported; the result is that of SetChildAttributes, so Copy, and with it Move, needs a
    // target class that overrides it.
    Times times;
    GetChildTimes(name, times);
    target.SetChildTimes(targetName, times);
    uint8_t flags = 0;
    GetChildAttributes(name, flags);
    return target.SetChildAttributes(targetName, flags);
}

bool Directory::GetChildAttributes(const String&, uint8_t&)
{
    return false;
}

bool Directory::SetChildAttributes(const String&, uint8_t)
{
    return false;
}

bool Directory::GetChildTimes(const String&, Times&)
{
    return false;
}

bool Directory::SetChildTimes(const String&, const Times&)
{
    return false;
}

bool Directory::IsEmpty()
{
    return true;
}

bool Directory::IsDirectory(const BasicArray<String>&)
{
    return false;
}

bool Directory::IsChildFile(const String&)
{
    return false;
}

bool Directory::Exists(const String&)
{
    return false;
}

void Directory::Enumerate(const String&, BasicSet<Descriptor>&)
{
}

String Directory::JoinPath(const BasicArray<String>& names)
{
    String text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            text.Append(u'/');
        text.Append(names[i]);
    }
    return text;
}

BasicArray<String> Directory::SplitPath(const String& path)
{
    BasicArray<String> names;
    uint32_t start = 0, length = path.Length();
    // A path that ends in "/" puts start at length, where no further slash is found and the loop
    // ends. "/a//b/" gives "a" and "b", so a leading "/" does not mean a root.
    while (start <= length) {
        uint32_t slash = path.Find(u'/', start);
        uint32_t end = slash == String::npos ? length : slash;
        if (end > start)
            names.push_back(path.Substring(start, end - start));
        if (slash == String::npos)
            break;
        start = slash + 1;
    }
    return names;
}

void Directory::Normalize(BasicArray<String>& names)
{
    BasicArray<String> result;
    for (const String& name : names) {
        if (name == String(u"."))
            continue;
        // The test of the last kept name stops one ".." from cancelling another. "a/b/../../../c"
        // drops b, then a, and keeps the third "..", giving "../c".
        if (name == String(u"..") && !result.empty() && result.back() != String(u"..")) {
            result.pop_back();
            continue;
        }
        result.push_back(name);
    }
    names = std::move(result);
}

bool Directory::IsEntryName(const String& name)
{
    if (name.IsEmpty() || name == String(u".") || name == String(u".."))
        return false;
    for (char16_t unit : name.View())
        if (unit == u'/' || unit == u'\\' || unit == 0)
            return false;
    return true;
}

RefPointer<Directory> Directory::CachedChild(const String& name)
{
    StorageLockGuard guard;
    auto found = m_children.find(name);
    if (found == m_children.end())
        return nullptr;
    return found->second;
}

RefPointer<Directory> Directory::ChildDirectory(const String& name)
{
    // Held over both steps, so no other walk can add the same child between the lookup and the
    // creation.
    StorageLockGuard guard;
    if (RefPointer<Directory> cached = CachedChild(name))
        return cached;
    return CreateChild(name);
}

RefPointer<Directory> Directory::OpenDirectory(const String& path, bool create)
{
    return OpenDirectory(SplitPath(path), create);
}

// Follows cached children first, then resolves the rest by trying the longest run of names and
// shortening it from the end. At the top of the second loop base, remaining and aside, in that
// order, spell the path. For "data/textures" where a factory can mount "data": both names together
// fail, "textures" moves to aside, "data" is mounted as base, and "textures" is tried again below
// it.
RefPointer<Directory> Directory::OpenDirectory(const BasicArray<String>& input, bool create)
{
    StorageLockGuard guard;
    BasicArray<String> names = input;
    Normalize(names);

    // Cached prefix: live directories need no lookup.
    RefPointer<Directory> base(this);
    size_t next = 0;
    while (next < names.size()) {
        // Normalize leaves ".." at the front alone, so this loop uses them up and none reach the
        // tests below. Going above the top gives null, even with create.
        if (names[next] == String(u"..")) {
            RefPointer<Directory> parent = base->GetParent();
            if (!parent)
                return nullptr;
            base = parent;
        } else if (RefPointer<Directory> child = base->CachedChild(names[next])) {
            base = child;
        } else {
            break;
        }
        ++next;
    }

    BasicArray<String> remaining(names.begin() + ptrdiff_t(next), names.end());
    BasicArray<String> aside;
    bool failed = false;
    while (!remaining.empty()) {
        if (base->IsDirectory(remaining)) {
            // Makes one object per name, so that the levels in between exist as parents and later
            // walks can find them in the cache.
            for (const String& name : remaining) {
                RefPointer<Directory> child = base->ChildDirectory(name);
                if (!child)
                    return nullptr;
                base = child;
            }
            remaining = std::move(aside);
            aside.clear();
            continue;
        }
        OpenArgs args(base.Get(), remaining, false);
        RefPointer<ObjectFactory> factory = GetObjectFactory();
        if (RefPointer<Directory> opened = factory ? factory->CreateAs<Directory>(&args) : nullptr) {
            base = opened;
            remaining = std::move(aside);
            aside.clear();
            continue;
        }
        aside.insert(aside.begin(), remaining.back());
        remaining.pop_back();
        // Not even the first name below base could be resolved. Names were put at the front of
        // aside, so it now holds them in path order for the creation below.
        if (remaining.empty()) {
            failed = true;
            break;
        }
    }
    if (!failed)
        return base;
    if (!create)
        return nullptr;
    for (const String& name : aside) {
        if (!base->MakeDirectory(name))
            return nullptr;
        RefPointer<Directory> child = base->ChildDirectory(name);
        if (!child)
            return nullptr;
        base = child;
    }
    return base;
}

RefPointer<File> Directory::OpenFile(const String& path, uint8_t mode, bool create)
{
    BasicArray<String> names = SplitPath(path);
    if (names.empty() || names.back() == String(u".."))
        return nullptr;
    String last = names.back();
    names.pop_back();
    StorageLockGuard guard;
    // The create flag covers the folders as well: a missing one on the way is made before the
    // file.
    RefPointer<Directory> folder = names.empty() ? RefPointer<Directory>(this) : OpenDirectory(names, create);
    if (!folder)
        return nullptr;
    return folder->OpenChildFile(last, mode, create);
}

bool Directory::IsFile(const String& path)
{
    BasicArray<String> names = SplitPath(path);
    if (names.empty() || names.back() == String(u".."))
        return false;
    String last = names.back();
    names.pop_back();
    StorageLockGuard guard;
    // Asks without create, so a test makes no folders, yet it may mount an archive to look inside.
    RefPointer<Directory> folder = names.empty() ? RefPointer<Directory>(this) : OpenDirectory(names, false);
    return folder && folder->IsChildFile(last);
}

} // namespace KOLVO
