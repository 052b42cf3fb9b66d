#pragma once

#include "Platform/DXiHost/MfxEvents.h"

namespace WexelExt {
namespace DXPlugin {

// A three-byte MIDI message as the host's event record, by its status: notes (a note-off as a
// note with velocity 0 and the message's release velocity), aftertouch, controllers, program
// changes, pitch wheel centred on 0, anything else as a short message. Port, duration and a
// note-on's release velocity are 0.
MfxEvent ToHostEvent(BYTE status, BYTE data1, BYTE data2, LONG time);

} // namespace DXPlugin
} // namespace WexelExt
