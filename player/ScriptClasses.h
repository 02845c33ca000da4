#pragma once

namespace KOLVO {

// Adopts a class factory for every script class of the player into the
// messenger factory, in the order of the class table. False when there is
// no messenger factory or a class factory is refused (the later rows are
// still offered).
bool RegisterScriptClasses();

} // namespace KOLVO
