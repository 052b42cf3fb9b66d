#pragma once

#include "Platform/DirectShowBase/ClassFactory.h"

namespace WexelExt {
namespace DXPlugin {

// Where hosts of the DirectX plug-in and MFX families look for plug-ins: for a filter, a key
// named by its class identifier in braces under "DXPlugins" and under "MfxSoftSynths", each with
// the values "Description", "HelpFilePath" and "HelpFileTopic".

// DllRegisterServer of a plug-in module: the COM server keys and filter-mapper entries of the
// templates, then each filter instance's own setup registration and its host keys. Every failure
// is returned, that of the host keys included.
HRESULT RegisterPluginServers(const DirectShowBase::CFactoryTemplate *templates, int count);
// DllUnregisterServer: removes the server keys and mapper entries, then the host keys with every
// sub-key a host may have added below them; keys already gone are no failure.
HRESULT UnregisterPluginServers(const DirectShowBase::CFactoryTemplate *templates, int count);

// Writes the two host keys of one filter under root (HKEY_CLASSES_ROOT for the module), with the
// name as the description in the system code page; the first failure is returned.
HRESULT WriteHostKeys(HKEY root, REFCLSID clsid, const WCHAR *name);
// Deletes the two host keys of one filter under root with all their sub-keys.
HRESULT DeleteHostKeys(HKEY root, REFCLSID clsid);
// Deletes a key with all its sub-keys; the error of the first step that fails.
LONG DeleteKeyTree(HKEY parent, const char *name);

// True when every filter of the templates is registered under "MfxSoftSynths" (a module without
// templates counts as registered): only then do its filters answer the MIDI-input interfaces.
bool AreSoftSynthKeysRegistered(const DirectShowBase::CFactoryTemplate *templates, int count);

} // namespace DXPlugin
} // namespace WexelExt
