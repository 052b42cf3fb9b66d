#pragma once

class asIScriptEngine;

namespace Wexel::AngelScriptEngine {

// The fixed-function OpenGL 1.1 interface for the scripts of 3-D views ("OpenGL"): the header's
// 14 types, 572 constants and the 183 functions that take no pointer, in the global namespace,
// acting on the calling thread's current context, and four lighting and material calls that take a
// script array, whose length is checked against what the call reads. Nothing is registered when the
// script library was built without native calling conventions.
void RegisterOpenGLBinding(asIScriptEngine &engine);
void RegisterOpenGLFunctions(asIScriptEngine &engine);

// Registers the binding under its name for CASEngine::RequestNamespace; safe to repeat.
void AddOpenGLNamespaceBinding();

} // namespace Wexel::AngelScriptEngine
