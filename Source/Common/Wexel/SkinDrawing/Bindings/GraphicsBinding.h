#pragma once

class asIScriptEngine;

namespace Wexel::AngelScriptEngine {

// The namespace "Wx::Graphics": scripts draw with the framework's drawing interface through a
// context ("Context@ GetCurrentContext()" inside a script canvas's paint, or a bitmap's own), its
// parts (settings, path, transform, source and mask, pattern factory, font), patterns and bitmaps
// they load, create and save. Nothing is registered when the script library was built without
// native calling conventions.
void RegisterGraphicsBinding(asIScriptEngine &engine);
// Every type, enumeration and function, in declaration order; the default namespace is the global
// one afterwards.
void RegisterGraphicsTypes(asIScriptEngine &engine);

// Registers the binding under its name for CASEngine::RequestNamespace; safe to repeat.
void AddGraphicsNamespaceBinding();

} // namespace Wexel::AngelScriptEngine
