#pragma once

// The script library and the add-ons that skin scripts get, natively and cross-built alike built by
// the set-up from Debian's source with the compile deadline's patch (scripts/patches).
#include <angelscript.h>
#include <scriptany.h>
#include <scriptarray.h>
#include <scriptbuilder.h>
#include <scriptdictionary.h>
#include <scripthandle.h>
#include <scriptmath.h>
#include <scriptstdstring.h>
