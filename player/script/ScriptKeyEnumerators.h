#pragma once

#include "core/Containers.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

// Collects the fragments of every visited key (copies).
class ScriptKeyFragmentsEnumerator : public Script::KeyEnumerator {
public:
    ScriptKeyFragmentsEnumerator();
    bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;

    BasicArray<BasicArray<Fragment>> fragments;
};

// Collects the raw value text of every visited key.
class ScriptKeyStringEnumerator : public Script::KeyEnumerator {
public:
    bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;

    BasicArray<String> values;
};

// Collects a stream over every visited key's fragments; the streams borrow
// the script's keys, so the script must outlive them.
class ScriptKeyFragmentStreamEnumerator : public Script::KeyEnumerator {
public:
    bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;

    BasicArray<FragmentStream> streams;
};

} // namespace KOLVO
