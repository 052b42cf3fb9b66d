#pragma once

// The script library and the add-ons that skin scripts get. Natively they come from the system's
// package, whose header brings its namespace into scope; cross-built, they have none.
#include <angelscript.h>
#include <scriptany.h>
#include <scriptarray.h>
#include <scriptbuilder.h>
#include <scriptdictionary.h>
#include <scripthandle.h>
#include <scriptmath.h>
#include <scriptstdstring.h>
