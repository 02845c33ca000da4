#pragma once

#include "storage/PosixDirectory.h"

namespace KOLVO {

// The protocol directory "file", child of the storage root, held by the
// native factory. Its children are the entries of "/", so the native path
// /home/u/Title is the storage path file/home/u/Title. Like the original's
// drive list it reports no attributes or times of its own and changes
// nothing directly below it; it only leads to the folders.
class PosixProtocolDirectory : public PosixDirectory {
public:
    explicit PosixProtocolDirectory(Directory* root);

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    bool MakeDirectory(const String& name) override;
    RefPointer<File> OpenChildFile(const String& name, uint8_t mode, bool create) override;
    bool Remove(const String& name, bool force) override;
    bool Move(const String& name, Directory& target, const String& targetName, bool overwrite) override;
    bool Copy(const String& name, Directory& target, const String& targetName, bool overwrite) override;
    bool SetChildAttributes(const String& name, uint8_t flags) override;
    bool SetChildTimes(const String& name, const Times& times) override;
};

} // namespace KOLVO
