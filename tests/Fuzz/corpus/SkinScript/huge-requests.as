string s = formatInt(1, "", 1 << 30); array<double> a(400000000);
