/*
 * Names a script's file for messages: the native path, else the storage path, or nothing for null.
 */
#include "app/ScriptFileName.h"

#include "script/Script.h"
#include "storage/Folders.h"

namespace KOLVO {

String ScriptFileName(const Script* script)
{
    if (!script)
        return String();
    String storage = script->GetPath().FullText(true);
    String native = StorageToNativePath(storage);
    return native.IsEmpty() ? storage : native;
}

} // namespace KOLVO
