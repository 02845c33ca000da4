#include "app/StartScriptLocation.h"

#include "storage/Folders.h"

namespace KOLVO {

StartScriptLocation LocateStartScript(const String& argument)
{
    StartScriptLocation location;
    location.native = ProgramRelativePath(argument);
    String storage = NativeToStoragePath(location.native);
    if (storage.IsEmpty()) {
        location.outcome = StartScriptLocation::Outcome::NotLocal;
        return location;
    }
    if (!location.path.Navigate(storage)) {
        location.outcome = StartScriptLocation::Outcome::NoFolder;
        return location;
    }
    if (location.path.IsDirectory()) {
        Path inside = location.path;
        String native = location.native;
        while (native.Length() > 1 && native[native.Length() - 1] == u'/')
            native = native.Substring(0, native.Length() - 1);
        location.native = native + u"/" + kStartScriptName;
        if (!inside.Navigate(String(kStartScriptName)) || !inside.IsFile()) {
            location.outcome = StartScriptLocation::Outcome::NoStartScript;
            location.native = native;
            return location;
        }
        location.path = inside;
    }
    location.outcome = StartScriptLocation::Outcome::Found;
    return location;
}

} // namespace KOLVO
