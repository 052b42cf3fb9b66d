#pragma once

#include <map>
#include <string>

namespace QuarvexHost {

// The label under which a plug-in's factory skin shows each of its parameters ("DISTORTION: TRIM"
// for Gain), by the parameter's index, so that a user goes from a control of the editor to the name
// a command takes. Read from the list that the skin's generator writes beside the skin's pictures,
// in the DLL's data folder ("<DLL name> data/Skins/default/parameter-labels.txt": lines of index,
// tab, label); empty for a DLL without one.
std::map<size_t, std::string> ReadEditorLabels(const std::string &module);

} // namespace QuarvexHost
