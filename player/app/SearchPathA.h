#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace KOLVO {

class Path;

// A search path: turns the relative file names of a title into storage
// paths. Owned by reference count (the scripted application holds the ones
// it registers); file references select one by its name.
class SearchPathA : public virtual Object {
public:
    virtual String Name() = 0;
    // False when no folder holds the name; result then holds the last
    // candidate tried and must not be used.
    virtual bool Find(const String& name, Path& result) = 0;
};

} // namespace KOLVO
