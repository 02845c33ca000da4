/*
 * Retraces the steps of making a messenger from a script section and words the first one that
 * fails: the script, the end of its Defined chain, the section there, its Class, then the
 * factory's knowledge of that class. Both functions resolve the section through DefiningScript, so
 * the class reported is the one read where the section is really defined.
 */
#include "app/MessengerDiagnosis.h"

#include "app/ScriptFileName.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

namespace {

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

} // namespace

String SectionClassName(const String& name, Script* script)
{
    Script* defining = MessengerFactory::DefiningScript(name, script);
    BasicArray<Fragment>* classKey = nullptr;
    // classKey is set only when GetKey succeeds, so it is dereferenced after this test.
    if (!defining || !defining->GetKey(name, String(u"Class"), classKey))
        return String();
    String className;
    FragmentStream(*classKey).ReadString(className);
    return className;
}

String UnmadeMessengerReason(const String& name, Script* script)
{
    if (!script)
        return String(u"there is no script to find section ") + Quoted(name) + u" in";
    String section = String(u"section ") + Quoted(name);
    Script* defining = MessengerFactory::DefiningScript(name, script);
    if (!defining)
        return String(u"the Defined chain of ") + section + u" in " + Quoted(ScriptFileName(script))
            + u" leads to no script that loads";
    String where = section + u" of " + Quoted(ScriptFileName(defining));
    if (!defining->FindSection(name))
        return String(u"there is no ") + where;
    String className = SectionClassName(name, script);
    // A Class key that reads as empty text ends here too.
    if (className.IsEmpty())
        return where + u" has no Class";
    MessengerFactory* factory = FindMessengerFactory();
    if (!factory || !factory->FindClass(className))
        return String(u"the Class ") + Quoted(className) + u" of " + where + u" is not known to this player";
    return where + u" (Class " + Quoted(className) + u") cannot be made there";
}

} // namespace KOLVO
