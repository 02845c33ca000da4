#pragma once

#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Directory.h"

#include <cstdint>

namespace KOLVO {

// A storage address, held in resolved form: a base directory and one last
// name. A value type; it holds a reference to its base, which keeps the
// directory (and any archive it lies in) alive.
//
//   Path path;
//   path.Navigate(u"file/home/u/Title/Start.ini");   // base file/home/u/Title
//   RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
class Path {
public:
    Path();
    explicit Path(const String& text);
    Path(Directory* base, const String& text);
    // Names the directory itself: its parent as base and its name as text.
    explicit Path(Directory* directory);
    Path(const Path& other) = default;
    Path& operator=(const Path& other) = default;
    virtual ~Path() = default;

    const String& Text() const { return m_text; }
    Directory* Base() const { return m_base.Get(); }
    const RefPointer<Directory>& GetBase() const { return m_base; }
    void SetText(const String& text) { m_text = text; }
    void SetBase(Directory* base) { m_base = base; }
    bool IsEmpty() const { return m_text.IsEmpty() && !m_base; }

    // The text alone, or with the base's full name in front.
    String FullText(bool withBase) const;

    // Appends a "/"-separated text to the path and resolves everything but
    // the last name; false, with the path unchanged, when that walk fails. A
    // last name ".." makes the path name the directory reached.
    bool Navigate(const String& text);
    // Names the base directory; without a base clears a non-empty text.
    bool Up();

    // Operations on what the path names; a path without a base has no file.
    RefPointer<File> OpenFile(uint8_t mode, bool create) const;
    RefPointer<Directory> OpenDirectory(bool create) const;
    bool IsFile() const;
    bool IsDirectory() const;
    bool Exists() const;
    bool MakeDirectory() const;
    bool Remove(bool force) const;
    bool GetAttributes(uint8_t& flags) const;
    bool SetAttributes(uint8_t flags) const;
    bool GetTimes(DirectoryElement::Times& times) const;
    bool SetTimes(const DirectoryElement::Times& times) const;

private:
    String m_text;
    RefPointer<Directory> m_base;
};

} // namespace KOLVO
