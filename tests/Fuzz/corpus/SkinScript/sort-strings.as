array<string> s(1 << 16); for (uint i = 0; i < s.length(); ++i) s[i] = formatInt((i * 7919) % 65521); s.sortAsc();
s.sortDesc(3, 1000); s.sortAsc(1 << 16, 2); array<array<int>> a = {{2}, {1}}; a.sortDesc(); s.sortDesc();
