/*
 * Gathers the values of a repeated key by giving the script's enumeration a collector that appends
 * to the caller's array.
 */
#include "games/GameKeys.h"

#include "script/Script.h"

namespace KOLVO {

namespace {

class Collector : public Script::KeyEnumerator {
public:
    explicit Collector(BasicArray<BasicArray<Fragment>>& out)
        : m_out(out)
    {
    }
    bool Key(const Script::Key&, const String&, BasicArray<Fragment>& fragments) override
    {
        m_out.push_back(fragments);
        return true;
    }

private:
    BasicArray<BasicArray<Fragment>>& m_out;
};

} // namespace

bool ReadEveryKey(Script& script, const String& section, const String& key, BasicArray<BasicArray<Fragment>>& out)
{
    // Earlier contents are dropped even when the enumeration then fails.
    out.clear();
    Collector collector(out);
    return script.EnumerateKeys(section, key, collector);
}

} // namespace KOLVO
