#pragma once

#include "core/String.h"

namespace KOLVO {

class Script;

// Why the messenger of that section name could not be made from the script,
// as a phrase for an error text: the factory itself says nothing, and a
// title's author needs to know which of its steps failed.
String UnmadeMessengerReason(const String& name, Script* script);

// The class a section is made as, following "Defined"; empty when there is
// none to be found.
String SectionClassName(const String& name, Script* script);

} // namespace KOLVO
