string t; try { t = formatInt(1, "", 1 << 27); } catch {} try { t = formatUInt(1, "0", 0xFFFFFFE2); } catch {}
try { t = formatFloat(1, "", 0xFFFFFFE0, 32); } catch {} t = formatFloat(1, "e", 1, 1 << 27) + formatInt(1, "", 4096);
