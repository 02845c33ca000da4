#pragma once

namespace KOLVO {

class SoftwareControlManager;

// The start-up delegate's calls, in this order among the others: the
// control-manager factory first of all (the manager registers its body,
// bitmap and font factories itself when it is made), the bitmap-mask
// factory after the script class map. Each is false when the root factory
// refuses.
bool RegisterControlManagerFactory();
bool RegisterBitmapMaskFactory();

} // namespace KOLVO
