// The calculator's application signature: the view archives it as its add-on, and the
// application registers under it.
#pragma once

inline constexpr const char* sAppSig = "application/x-vnd.zentrel-numilo";
