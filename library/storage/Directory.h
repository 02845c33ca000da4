#pragma once

#include "core/Containers.h"
#include "core/ObjectFactory.h"
#include "storage/Descriptor.h"
#include "storage/DirectoryElement.h"

namespace KOLVO {

// A node of the storage tree that holds files and directories. Owned by
// reference count; it holds a reference to its parent and none to its
// children: while it lives it sits in its parent's child cache, so later
// walks reuse it (and any archive mounted there), and it leaves the cache
// when its last reference goes.
//
// The child operations take a single name. OpenDirectory, OpenFile and
// IsFile take a "/"-separated path text and walk it: "." and ".." are
// normalised, cached children are reused, and a name that is not a folder is
// offered to the storage factories (which is how "data.trn" turns into the
// directory "data").
class Directory : public DirectoryElement {
public:
    // The request the storage factories receive when a walk cannot go on.
    class OpenArgs : public ObjectFactoryArgs {
    public:
        OpenArgs(Directory* baseDirectory, const BasicArray<String>& names, bool wantWritable);
        ~OpenArgs() override;

        // The deepest directory reached so far.
        RefPointer<Directory> base;
        // The names still to resolve below it; the last is the candidate.
        BasicArray<String> components;
        // Whether a writable mount is wanted (false for lookups).
        bool writable;
    };

    using ChildCache = BasicMap<String, Directory*, StringCaseInsensitiveLess<String>>;

    Directory(const String& name, Directory* parent);
    ~Directory() override;

    void FinalRelease() override;

    // A new object for the subfolder, without checking that it exists.
    virtual RefPointer<Directory> CreateChild(const String& name);
    virtual bool MakeDirectory(const String& name);
    virtual RefPointer<File> OpenChildFile(const String& name, uint8_t mode, bool create);
    // Makes the bytes the whole content of the child file, creating it when
    // missing; false with the reason when it cannot. Native folders replace
    // the file at once (see SaveFile); others write it in place.
    virtual bool ReplaceChildFile(const String& name, const void* bytes, uint64_t count, String& reason);
    virtual bool Remove(const String& name, bool force);
    virtual bool Rename(const String& name, const String& newName);
    virtual bool Move(const String& name, Directory& target, const String& targetName, bool overwrite);
    // Copies a file or a whole folder with its times and attributes.
    virtual bool Copy(const String& name, Directory& target, const String& targetName, bool overwrite);
    virtual bool GetChildAttributes(const String& name, uint8_t& flags);
    virtual bool SetChildAttributes(const String& name, uint8_t flags);
    virtual bool GetChildTimes(const String& name, Times& times);
    virtual bool SetChildTimes(const String& name, const Times& times);
    virtual bool IsEmpty();
    // Whether the relative path of these names is an existing directory.
    virtual bool IsDirectory(const BasicArray<String>& names);
    virtual bool IsChildFile(const String& name);
    virtual bool Exists(const String& name);
    // Adds one descriptor per child whose name matches the pattern.
    virtual void Enumerate(const String& pattern, BasicSet<Descriptor>& entries);

    // Walks a "/"-separated path text; with create, missing folders are made.
    RefPointer<Directory> OpenDirectory(const String& path, bool create);
    RefPointer<Directory> OpenDirectory(const BasicArray<String>& names, bool create);
    // The last name must not be ".."; the others are walked as a directory.
    RefPointer<File> OpenFile(const String& path, uint8_t mode, bool create);
    bool IsFile(const String& path);

    // The live child directory of that name (any letter case), or null.
    RefPointer<Directory> CachedChild(const String& name);
    // The cached child, else CreateChild.
    RefPointer<Directory> ChildDirectory(const String& name);

    // Splits a path text at "/"; empty names are dropped.
    static BasicArray<String> SplitPath(const String& path);
    // The names with "/" between them.
    static String JoinPath(const BasicArray<String>& names);
    // Drops "." and removes each ordinary name followed by ".."; leading
    // ".." names stay.
    static void Normalize(BasicArray<String>& names);
    // Whether the text can only name an entry of the folder it is asked of:
    // not empty, "." or "..", and holding no "/", "\\" (a Windows
    // separator) or zero.
    static bool IsEntryName(const String& name);

private:
    friend class DirectoryElement;
    ChildCache m_children;
};

} // namespace KOLVO
